// Doors, interface sounds, weather and the police radio.
#include <algorithm>
#include <cmath>

#include "engine/audio/ClipRecipes.hpp"

namespace pc::recipes {

using namespace synth;

Buffer DoorOpen() {
  const double len = 0.6;
  Buffer b(Samples(len), 0.f);
  // The handle, then the latch letting go.
  MixAt(b, Ping(2300.0, 0.03, 0.8f, 0xD01), Samples(0.005), 0.7f, false);
  MixAt(b, Ping(1700.0, 0.02, 0.6f, 0xD02), Samples(0.05), 0.5f, false);
  // The door swinging: a breath of air and a faint hinge creak rising in pitch.
  Noise noise(0xD03);
  Biquad air = Biquad::BandPass(600.f, 1.5f);
  const std::size_t from = Samples(0.1);
  double creak = 0.0;
  for (std::size_t i = from; i < b.size(); ++i) {
    const double t = Seconds(i - from);
    const float env = AttackRelease(t, 0.45, 0.15, 0.25);
    const double hz = 300.0 + 120.0 * t / 0.45 + 6.0 * std::sin(2.0 * M_PI * 23.0 * t);
    creak += hz / kSampleRate;
    b[i] += env * (0.5f * air.Process(noise.White()) + 0.08f * Triangle(creak));
  }
  Normalize(b, 0.8f);
  FadeOut(b, 0.005);
  return b;
}

Buffer DoorClose() {
  const double len = 0.5;
  Buffer b(Samples(len), 0.f);
  // The panel hitting the frame: a low thump dropping in pitch, with dull noise on it.
  Noise noise(0xDC1);
  OnePole dull(400.f);
  double phase = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = Seconds(i);
    const double hz = 55.0 + 35.0 * std::exp(-t / 0.03);
    phase += hz / kSampleRate;
    b[i] = Sine(phase) * AttackDecay(t, 0.003, 0.06) +
           2.f * dull.Process(noise.White()) * AttackDecay(t, 0.001, 0.03);
  }
  // The latch catching, twice (striker, then the second stage).
  MixAt(b, Ping(2600.0, 0.015, 0.9f, 0xDC2), Samples(0.03), 0.45f, false);
  MixAt(b, Ping(2400.0, 0.012, 0.9f, 0xDC3), Samples(0.065), 0.3f, false);
  Normalize(b, 0.9f);
  FadeOut(b, 0.005);
  return b;
}

Buffer UiClick() {
  Buffer b = Ping(1800.0, 0.006, 0.3f, 0xC11);
  b.resize(Samples(0.03), 0.f);
  Normalize(b, 0.7f);
  FadeOut(b, 0.004);
  return b;
}

Buffer Indicator() {
  // The relay clicks on ("tick") and off ("tock") at 75 blinks a minute: 0.8 s a cycle.
  Buffer b(Samples(0.8), 0.f);
  Buffer tick = Ping(2600.0, 0.008, 0.5f, 0x1D1);
  Buffer tickHigh =
      Tone(0.05, 5100.0, SineWave, [](double t) { return AttackDecay(t, 0.0005, 0.004); });
  Buffer tock = Ping(1400.0, 0.012, 0.5f, 0x1D2);
  MixAt(b, tick, Samples(0.002), 1.f, true);
  MixAt(b, tickHigh, Samples(0.002), 0.3f, true);
  MixAt(b, tock, Samples(0.402), 0.8f, true);
  Normalize(b, 0.6f);
  return b;
}

Buffer Thunder() {
  const double len = 5.0;
  const std::size_t n = Samples(len);
  Noise noise(0x7A1);
  // Two bands of the same noise: a deep rumble and the high crack of a near strike.
  Buffer rumble(n), crack(n);
  OnePole r1(90.f), r2(180.f);
  Biquad hp = Biquad::HighPass(1500.f);
  for (std::size_t i = 0; i < n; ++i) {
    const float w = noise.White();
    rumble[i] = r2.Process(r1.Process(w));
    crack[i] = hp.Process(w);
  }
  Normalize(rumble, 1.f);
  Normalize(crack, 1.f);
  // The rumble rolls in swells as the sound arrives from farther parts of the bolt.
  struct Swell {
    double at, width;
    float level;
  };
  Swell swells[6];
  float level = 1.f;
  for (Swell& s : swells) {
    s = {noise.Uniform(0.1f, 3.0f), noise.Uniform(0.3f, 0.8f), level};
    level *= 0.75f;
  }
  // A slow random flutter on top.
  OnePole flutterLp(3.f);
  Buffer b(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = Seconds(i);
    float env = 0.35f * AttackDecay(t, 0.02, 1.2);
    for (const Swell& s : swells) {
      const double x = (t - s.at) / s.width;
      env += s.level * static_cast<float>(std::exp(-x * x));
    }
    env *= static_cast<float>(std::exp(-t / 1.8));
    const float flutter = 1.f + 4.f * flutterLp.Process(noise.White());
    b[i] = env * flutter * rumble[i] + 0.6f * AttackDecay(t, 0.004, 0.08) * crack[i];
  }
  Normalize(b, 0.95f);
  FadeOut(b, 0.3);
  return b;
}

Buffer Rain() {
  const std::size_t n = Samples(4.0);
  Noise noise(0x4A1);
  // A steady hiss and a soft low wash, filtered around the loop so the seam is invisible.
  Buffer hiss(n), wash(n);
  for (float& s : hiss) s = noise.White();
  for (float& s : wash) s = noise.White();
  FilterPeriodic(hiss,
                 [f = Biquad::BandPass(5000.f, 0.5f)](float x) mutable { return f.Process(x); });
  FilterPeriodic(wash, [f = Biquad::LowPass(800.f)](float x) mutable { return f.Process(x); });
  Normalize(hiss, 1.f);
  Normalize(wash, 1.f);
  Buffer b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = 0.35f * hiss[i] + 0.25f * wash[i];
  // Drops hitting near surfaces, about 60 a second; tails fold round the loop.
  const int drops = 240;
  for (int d = 0; d < drops; ++d) {
    const std::size_t at = static_cast<std::size_t>(noise.Int(0, static_cast<int>(n)));
    const double hz = noise.Uniform(2000.f, 5000.f);
    const float gain = noise.Uniform(0.1f, 0.4f);
    MixAt(b, Tone(0.03, hz, SineWave, [](double t) { return AttackDecay(t, 0.0005, 0.005); }), at,
          gain, true);
  }
  Normalize(b, 0.7f);
  return b;
}

namespace {

// One transmission: the squelch opening, syllables of band-limited noise with a voiced
// buzz under them, and the squelch tail when the key is released.
Buffer Transmission(double speech, uint64_t seed) {
  Noise noise(seed);
  const double tail = 0.15;
  const std::size_t n = Samples(speech + tail);
  Buffer b(n, 0.f);
  // Syllables: 80-220 ms of sound, 20-120 ms apart, each at its own level and pitch.
  Buffer env(n, 0.f), pitch(n, 0.f);
  double t = 0.05;
  while (t < speech - 0.1) {
    const double len = std::min<double>(noise.Uniform(0.08f, 0.22f), speech - 0.05 - t);
    const float level = noise.Uniform(0.5f, 1.f);
    const float hz = noise.Uniform(95.f, 140.f);
    for (std::size_t i = Samples(t); i < Samples(t + len) && i < n; ++i) {
      env[i] = level * AttackRelease(Seconds(i) - t, len, 0.02, 0.04);
      pitch[i] = hz;
    }
    t += len + noise.Uniform(0.02f, 0.12f);
  }
  Biquad hp = Biquad::HighPass(300.f), lp = Biquad::LowPass(3000.f);
  Biquad formant1 = Biquad::BandPass(800.f, 2.f), formant2 = Biquad::BandPass(1800.f, 2.f);
  double voice = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double dt = (pitch[i] > 0.f ? pitch[i] : 110.f) / kSampleRate;
    const float buzz = Saw(voice, dt);
    voice += dt;
    const float src = noise.White() + 0.6f * buzz;
    const float shaped = 0.5f * src + formant1.Process(src) + 0.7f * formant2.Process(src);
    b[i] = env[i] * lp.Process(hp.Process(shaped));
  }
  // Squelch: a click and a short burst of static on opening; a longer "kssh" on release.
  MixAt(b, Ping(3000.0, 0.001, 1.f, seed + 1), 0, 0.9f, false);
  Biquad staticBand = Biquad::BandPass(2500.f, 0.4f);
  const std::size_t open = Samples(0.04);
  for (std::size_t i = 0; i < open; ++i) b[i] += 0.5f * staticBand.Process(noise.White());
  const std::size_t close = Samples(speech);
  for (std::size_t i = close; i < n; ++i) {
    const double u = Seconds(i - close);
    b[i] += 0.6f * staticBand.Process(noise.White()) * AttackRelease(u, tail, 0.005, 0.05);
  }
  MixAt(b, Ping(2800.0, 0.001, 1.f, seed + 2), n - Samples(0.01), 0.6f, false);
  return b;
}

}  // namespace

Buffer RadioChatter() {
  const std::size_t n = Samples(6.0);
  Noise noise(0x4AD);
  // The open channel's faint hiss, periodic over the loop.
  Buffer b(n);
  for (float& s : b) s = noise.White();
  FilterPeriodic(b, [f = Biquad::BandPass(2000.f, 0.7f)](float x) mutable { return f.Process(x); });
  Normalize(b, 0.03f);
  MixAt(b, Transmission(2.2, 0x4AE), Samples(0.4), 1.f, true);
  MixAt(b, Transmission(1.8, 0x4AF), Samples(3.5), 1.f, true);
  Normalize(b, 0.8f);
  return b;
}

Buffer CoinTick() {
  // Two quick notes, B6 then E7, the classic shape of a coin.
  const double len = 0.04;
  Buffer b(Samples(len), 0.f);
  MixAt(b,
        Tone(0.012, 1975.5, SquareWave,
             [](double t) { return AttackRelease(t, 0.012, 0.001, 0.002); }),
        0, 0.5f, false);
  MixAt(b, Tone(0.028, 2637.0, SquareWave, [](double t) { return AttackDecay(t, 0.001, 0.01); }),
        Samples(0.012), 0.5f, false);
  Normalize(b, 0.6f);
  FadeOut(b, 0.003);
  return b;
}

}  // namespace pc::recipes
