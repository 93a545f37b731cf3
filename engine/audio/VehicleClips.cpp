// Sirens, the air horn and the engine hum.
#include <cmath>

#include "engine/audio/ClipRecipes.hpp"

namespace pc::recipes {

using namespace synth;

namespace {

// A siren speaker: a square wave with some sine under it, band-limited to what a horn
// speaker passes (300 Hz - 3.5 kHz). The sweep is periodic over `seconds` and the phase
// is made to close, so the clip loops without a seam.
Buffer Siren(double seconds, const std::function<double(double)>& hz) {
  const std::size_t n = Samples(seconds);
  const std::vector<double> phase = SweepPhase(n, hz, true);
  Buffer b(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double next = i + 1 < n ? phase[i + 1] : phase[i] + (phase[i] - phase[i - 1]);
    const double dt = next - phase[i];
    b[i] = 0.45f * Square(phase[i], dt) + 0.55f * Sine(phase[i]);
  }
  FilterPeriodic(b, [lp = Biquad::LowPass(3500.f), hp = Biquad::HighPass(300.f)](float x) mutable {
    return hp.Process(lp.Process(x));
  });
  Normalize(b, 0.9f);
  return b;
}

}  // namespace

Buffer SirenWail() {
  // Rises over 60 % of the cycle, falls over the rest; raised-cosine ends so the pitch
  // turns smoothly at both extremes.
  return Siren(4.0, [](double t) {
    const double u = t / 4.0;
    const double k = u < 0.6 ? (1.0 - std::cos(M_PI * u / 0.6)) / 2.0
                             : (1.0 + std::cos(M_PI * (u - 0.6) / 0.4)) / 2.0;
    return 600.0 + 800.0 * k;
  });
}

Buffer SirenYelp() {
  // Four sweeps of 0.3 s each.
  return Siren(1.2, [](double t) {
    const double u = std::fmod(t, 0.3) / 0.3;
    return 700.0 + 800.0 * (1.0 - std::cos(2.0 * M_PI * u)) / 2.0;
  });
}

Buffer SirenHiLo() {
  // Half a second of each tone; both make a whole number of cycles in that time.
  return Siren(1.0, [](double t) { return t < 0.5 ? 960.0 : 770.0; });
}

Buffer AirHorn() {
  const double len = 1.2;
  const std::size_t n = Samples(len);
  Buffer b(n, 0.f);
  Noise noise(0xA1B);
  // Three reeds a little out of tune with each other; the pitch settles from 90 % as the
  // air pressure builds up in the first 80 ms.
  const double reeds[] = {220.0, 277.2, 329.6};
  double phase[3] = {0.0, 0.3, 0.6};
  Biquad lp = Biquad::LowPass(2500.f);
  Biquad breath = Biquad::BandPass(1800.f, 0.8f);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = Seconds(i);
    const double bend = t < 0.08 ? 0.9 + 0.1 * (t / 0.08) : 1.0;
    float v = 0.f;
    for (int r = 0; r < 3; ++r) {
      const double dt = reeds[r] * bend / kSampleRate;
      v += Saw(phase[r], dt);
      phase[r] += dt;
    }
    v = lp.Process(v / 3.f) + 0.15f * breath.Process(noise.White());
    b[i] = v * AttackRelease(t, len, 0.02, 0.15);
  }
  Normalize(b, 0.9f);
  FadeOut(b, 0.003);
  return b;
}

Buffer EngineHum() {
  // A four-cylinder four-stroke at idle fires twice a revolution: 1200 rpm gives 40 Hz.
  // Harmonics of the firing rate with fixed random phases, a half-order component for
  // the uneven cylinders, and a bed of low noise; all periodic over the second.
  const std::size_t n = Samples(1.0);
  Buffer b(n, 0.f);
  Noise noise(0xE46);
  const double firing = 40.0;
  double phases[13];
  for (double& p : phases) p = noise.Uniform(0.f, 1.f);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = Seconds(i);
    float v = 0.3f * Sine(20.0 * t + phases[0]);
    for (int k = 1; k <= 12; ++k) v += Sine(firing * k * t + phases[k]) / static_cast<float>(k);
    b[i] = v;
  }
  Buffer rumble(n);
  for (float& s : rumble) s = noise.White();
  FilterPeriodic(rumble, [f = OnePole(300.f), g = OnePole(300.f)](float x) mutable {
    return g.Process(f.Process(x));
  });
  Normalize(rumble, 1.f);
  for (std::size_t i = 0; i < n; ++i) {
    // The noise swells with each firing stroke.
    const float stroke = 0.6f + 0.4f * Sine(firing * Seconds(i));
    b[i] += 0.8f * rumble[i] * stroke;
  }
  FilterPeriodic(b, [lp = Biquad::LowPass(600.f)](float x) mutable { return lp.Process(x); });
  Normalize(b, 0.8f);
  return b;
}

}  // namespace pc::recipes
