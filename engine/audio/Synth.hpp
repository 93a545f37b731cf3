#pragma once
// Building blocks for the sounds the game makes for itself: oscillators, noise, filters,
// envelopes and the two ways a clip is made to loop without a click. Everything is
// deterministic: noise comes from a seeded Random, so a recipe gives the same samples on
// every run. Pure functions and small value types; safe from any thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Random.hpp"

namespace pc::synth {

inline constexpr int kSampleRate = 44100;  // Hz, every generated clip
inline constexpr float kTwoPi = 6.28318530717958647692f;

using Buffer = std::vector<float>;

// Samples in `seconds`, rounded to the nearest sample.
std::size_t Samples(double seconds);
double Seconds(std::size_t samples);

// Equal-tempered pitch: MIDI note 69 is A4 = 440 Hz.
float NoteHz(int midiNote);

// ---- Oscillators (phase in cycles, [0, 1)) -------------------------------------------
float Sine(double phase);
float Triangle(double phase);
// Band-limited with a polynomial step correction; `dt` is the phase step per sample
// (frequency / sample rate).
float Saw(double phase, double dt);
float Square(double phase, double dt, float duty = 0.5f);

// Phase of an oscillator whose frequency changes over time: the running sum of
// hz(t) / rate, sample by sample. With `wholeCycles`, the frequency is scaled (by well
// under a percent for the clips here) so the total comes out at a whole number of cycles
// and the phase meets itself at the end of a loop.
std::vector<double> SweepPhase(std::size_t count, const std::function<double(double t)>& hz,
                               bool wholeCycles);

// ---- Noise ------------------------------------------------------------------------
class Noise {
 public:
  explicit Noise(uint64_t seed) : random_(seed) {}
  float White() { return random_.Range(-1.f, 1.f); }
  float Uniform(float a, float b) { return random_.Range(a, b); }
  int Int(int a, int b) { return random_.Range(a, b); }  // [a, b)

 private:
  Random random_;
};

// ---- Filters --------------------------------------------------------------------------
// One-pole low-pass, 6 dB per octave above `cutoffHz`.
struct OnePole {
  explicit OnePole(float cutoffHz);
  float Process(float x);
  float a = 0.f, z = 0.f;
};

// Second-order section with the usual cookbook responses.
struct Biquad {
  static Biquad LowPass(float hz, float q = 0.7071f);
  static Biquad HighPass(float hz, float q = 0.7071f);
  static Biquad BandPass(float hz, float q);  // 0 dB at the centre
  float Process(float x);
  float b0 = 1.f, b1 = 0.f, b2 = 0.f, a1 = 0.f, a2 = 0.f;
  float z1 = 0.f, z2 = 0.f;
};

// ---- Envelopes ---------------------------------------------------------------------
// Linear attack to 1, exponential decay with `decay` seconds per 1/e.
float AttackDecay(double t, double attack, double decay);
// Rises over `attack`, holds, falls over `release` before `length`; 0 outside.
float AttackRelease(double t, double length, double attack, double release);

// ---- Mixing and level ----------------------------------------------------------------
// Adds `src` into `dst` from sample `at`; with `wrap`, what runs past the end continues
// at the start (tails of a looping clip fold back into its beginning).
void MixAt(Buffer& dst, const Buffer& src, std::size_t at, float gain, bool wrap);
// Scales the buffer so its largest magnitude is `peak` (a silent buffer is left alone).
void Normalize(Buffer& b, float peak);

// Runs `filter` over a periodic signal twice and keeps the second pass, so the filter's
// state at the end of the loop is the state it starts with and the wrap has no click.
// The filter's memory must be shorter than the buffer.
void FilterPeriodic(Buffer& b, const std::function<float(float)>& filter);

}  // namespace pc::synth
