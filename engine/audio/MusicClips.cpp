// The music loop and the short musical stings.
#include <algorithm>
#include <cmath>

#include "engine/audio/ClipRecipes.hpp"

namespace pc::recipes {

using namespace synth;

namespace {

// A brassy note: a sawtooth through a low-pass, with a short swell and a release
// (seconds; by default short enough for quick notes).
Buffer Brass(int note, double seconds, float brightness = 2500.f, double release = -1.0) {
  const double r = release > 0.0 ? release : std::min(0.08, seconds / 3);
  Buffer b = Tone(seconds, NoteHz(note), SawWave,
                  [seconds, r](double t) { return AttackRelease(t, seconds, 0.015, r); });
  Biquad lp = Biquad::LowPass(brightness);
  for (float& s : b) s = lp.Process(s);
  return b;
}

// A bell: three inharmonic partials decaying at their own rates.
Buffer Bell(int note, double seconds) {
  const double f = NoteHz(note);
  Buffer b(Samples(seconds), 0.f);
  const double ratio[] = {1.0, 2.0, 3.01};
  const float level[] = {1.f, 0.4f, 0.2f};
  const double decay[] = {0.2, 0.12, 0.07};
  for (int p = 0; p < 3; ++p)
    MixAt(b,
          Tone(seconds, f * ratio[p], SineWave,
               [d = decay[p]](double t) { return AttackDecay(t, 0.002, d); }),
          0, level[p], false);
  return b;
}

Buffer Kick() {
  Buffer b(Samples(0.25));
  double phase = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = Seconds(i);
    phase += (45.0 + 75.0 * std::exp(-t / 0.03)) / kSampleRate;
    b[i] = Sine(phase) * AttackDecay(t, 0.002, 0.07);
  }
  return b;
}

Buffer Snare(uint64_t seed) {
  Buffer b(Samples(0.18));
  Noise noise(seed);
  Biquad band = Biquad::BandPass(3000.f, 0.6f);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = Seconds(i);
    b[i] = (band.Process(noise.White()) * 1.5f + 0.4f * Sine(180.0 * t)) *
           AttackDecay(t, 0.001, 0.045);
  }
  return b;
}

Buffer Hat(uint64_t seed, double decay) {
  Buffer b(Samples(decay * 6.0));
  Noise noise(seed);
  Biquad hp = Biquad::HighPass(7000.f);
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] = hp.Process(noise.White()) * AttackDecay(Seconds(i), 0.0005, decay);
  return b;
}

// MIDI notes.
constexpr int C2 = 36, F2 = 41, G2 = 43, A2 = 45;
constexpr int C4 = 60, G4 = 67;
constexpr int C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83, C6 = 84;

}  // namespace

Buffer MusicLoop() {
  // 120 beats a minute: a beat is 0.5 s, a bar 2 s; four bars of C - Am - F - G.
  constexpr double kBeat = 0.5;
  const std::size_t n = Samples(16 * kBeat);
  Buffer b(n, 0.f);
  const int roots[4] = {C2, A2 - 12, F2, G2};
  const int chords[4][3] = {{0, 4, 7}, {0, 3, 7}, {0, 4, 7}, {0, 4, 7}};
  const int melody[4][4] = {{E5, G5, C6, G5}, {A5, E5, C5, E5}, {F5, A5, C6, A5}, {G5, B5, D5, B5}};
  auto at = [](double beats) { return Samples(beats * kBeat); };
  for (int bar = 0; bar < 4; ++bar) {
    const double start = bar * 4.0;
    // Bass: eighth notes, root and octave.
    for (int e = 0; e < 8; ++e) {
      const int note = roots[bar] + (e % 4 == 2 ? 12 : 0);
      Buffer bass =
          Tone(0.24, NoteHz(note), SawWave, [](double t) { return AttackDecay(t, 0.005, 0.12); });
      Biquad lp = Biquad::LowPass(600.f);
      for (float& s : bass) s = lp.Process(s);
      MixAt(b, bass, at(start + e * 0.5), 0.5f, true);
    }
    // Arpeggio: sixteenths climbing the chord two octaves up.
    for (int s = 0; s < 16; ++s) {
      const int note = roots[bar] + 24 + chords[bar][s % 3] + (s % 6 >= 3 ? 12 : 0);
      MixAt(b,
            Tone(
                0.12, NoteHz(note), [](double p, double) { return Triangle(p); },
                [](double t) { return AttackDecay(t, 0.003, 0.05); }),
            at(start + s * 0.25), 0.18f, true);
    }
    // Melody: one note a beat.
    for (int q = 0; q < 4; ++q) {
      Buffer lead = Tone(
          0.45, NoteHz(melody[bar][q]), [](double p, double dt) { return Square(p, dt, 0.25f); },
          [](double t) { return AttackRelease(t, 0.45, 0.01, 0.1); });
      Biquad lp = Biquad::LowPass(3000.f);
      for (float& s : lead) s = lp.Process(s);
      MixAt(b, lead, at(start + q), 0.22f, true);
    }
    // Drums: kick on 1 and 3 (and the "and" of 3), snare on 2 and 4, hats on the eighths.
    for (double k : {0.0, 2.0, 2.5}) MixAt(b, Kick(), at(start + k), 0.7f, true);
    for (int s : {1, 3})
      MixAt(b, Snare(0x5A0 + static_cast<uint64_t>(bar * 4 + s)), at(start + s), 0.5f, true);
    for (int h = 0; h < 8; ++h)
      MixAt(b, Hat(0x4A7 + static_cast<uint64_t>(bar * 8 + h), h % 2 ? 0.015 : 0.03),
            at(start + h * 0.5), 0.2f, true);
  }
  Normalize(b, 0.8f);
  return b;
}

Buffer IntroJingle() {
  // 150 beats a minute: eighths of 0.2 s up the chord, then the full chord rings out.
  const double len = 2.4;
  Buffer b(Samples(len), 0.f);
  const int run[4] = {G4, C5, E5, G5};
  for (int i = 0; i < 4; ++i) MixAt(b, Brass(run[i], 0.2), Samples(0.2 * i), 0.5f, false);
  for (int note : {C5, E5, G5, C6})
    MixAt(b, Brass(note, 1.5, 3000.f, 0.7), Samples(0.8), 0.3f, false);
  MixAt(b, Brass(C4 - 12, 1.5, 800.f, 0.7), Samples(0.8), 0.5f, false);
  MixAt(b, Snare(0x1A7), Samples(0.8), 0.6f, false);
  MixAt(b, Hat(0x1A8, 0.25), Samples(0.8), 0.15f, false);  // cymbal
  Normalize(b, 0.9f);
  FadeOut(b, 0.1);
  return b;
}

Buffer Arrest() {
  const double len = 1.0;
  Buffer b(Samples(len), 0.f);
  // The cuffs ratcheting shut: six teeth 20 ms apart.
  for (int k = 0; k < 6; ++k)
    MixAt(b, Ping(3500.0 - 100.0 * k, 0.004, 1.f, 0xA77 + static_cast<uint64_t>(k)),
          Samples(0.02 * k), 0.5f, false);
  // A two-note sting: the fifth falling to the root over a low octave.
  MixAt(b, Brass(G4, 0.22), Samples(0.2), 0.5f, false);
  MixAt(b, Brass(C5, 0.5), Samples(0.45), 0.5f, false);
  MixAt(b, Brass(C4 - 12, 0.5, 900.f), Samples(0.45), 0.5f, false);
  Normalize(b, 0.9f);
  FadeOut(b, 0.02);
  return b;
}

Buffer MissionComplete() {
  const double len = 2.2;
  Buffer b(Samples(len), 0.f);
  // Da-da-da daaa, da-da, DAAA.
  const struct {
    int note;
    double at, seconds;
  } notes[] = {{C5, 0.0, 0.09}, {C5, 0.1, 0.09}, {C5, 0.2, 0.09},
               {G5, 0.3, 0.28}, {E5, 0.6, 0.14}, {G5, 0.75, 0.14}};
  for (const auto& n : notes) MixAt(b, Brass(n.note, n.seconds), Samples(n.at), 0.5f, false);
  for (int note : {C5, E5, G5, C6})
    MixAt(b, Brass(note, 1.25, 3200.f, 0.6), Samples(0.9), 0.3f, false);
  MixAt(b, Brass(C4 - 12, 1.25, 800.f, 0.6), Samples(0.9), 0.5f, false);
  MixAt(b, Hat(0xC0C, 0.3), Samples(0.9), 0.2f, false);  // cymbal
  Normalize(b, 0.9f);
  FadeOut(b, 0.05);
  return b;
}

Buffer Checkpoint() {
  Buffer b(Samples(0.5), 0.f);
  MixAt(b, Bell(88, 0.38), 0, 0.6f, false);              // E6
  MixAt(b, Bell(95, 0.38), Samples(0.12), 0.6f, false);  // B6
  Normalize(b, 0.8f);
  FadeOut(b, 0.02);
  return b;
}

Buffer TimeUp() {
  const double len = 1.5;
  Buffer b(Samples(len), 0.f);
  const double beeps[3] = {880.0, 740.0, 587.3};
  for (int i = 0; i < 3; ++i)
    MixAt(b,
          Tone(0.15, beeps[i], SquareWave,
               [](double t) { return AttackRelease(t, 0.15, 0.005, 0.02); }),
          Samples(0.25 * i), 0.4f, false);
  // The buzzer: two low saws beating 6 times a second.
  const double from = 0.8, buzz = 0.65;
  Buffer low(Samples(buzz));
  Biquad lp = Biquad::LowPass(1200.f);
  for (std::size_t i = 0; i < low.size(); ++i) {
    const double t = Seconds(i);
    const float v = Saw(110.0 * t, 110.0 / kSampleRate) + Saw(116.0 * t, 116.0 / kSampleRate);
    low[i] = lp.Process(v) * AttackRelease(t, buzz, 0.01, 0.08);
  }
  MixAt(b, low, Samples(from), 0.5f, false);
  Normalize(b, 0.9f);
  FadeOut(b, 0.01);
  return b;
}

}  // namespace pc::recipes
