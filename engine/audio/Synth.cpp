/*
 * Supplies the building blocks for synthesized clips: oscillators, filters, envelopes and buffer
 * operations. Oscillators take a phase in cycles, not radians, and the band-limited ones also need
 * the phase step per sample. Filters keep their state between calls, so each sound needs its own,
 * fed sample by sample in order.
 */
#include "engine/audio/Synth.hpp"

#include <algorithm>
#include <cmath>

namespace pc::synth {

std::size_t Samples(double seconds) {
  return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

double Seconds(std::size_t samples) {
  return static_cast<double>(samples) / kSampleRate;
}

float NoteHz(int midiNote) {
  // Twelve notes double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
  return 440.f * std::pow(2.f, static_cast<float>(midiNote - 69) / 12.f);
}

float Sine(double phase) {
  return static_cast<float>(std::sin(kTwoPi * phase));
}

// Starts at -1, crosses 0 at a quarter cycle and peaks at 1 halfway.
float Triangle(double phase) {
  const double p = phase - std::floor(phase);
  return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

namespace {
// Correction for a unit step at phase 0, spread over one sample either side.
double PolyBlep(double p, double dt) {
  if (p < dt) {
    const double x = p / dt;
    return x + x - x * x - 1.0;
  }
  if (p > 1.0 - dt) {
    const double x = (p - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}
double Wrap(double p) {
  return p - std::floor(p);
}
}  // namespace

// The correction rounds off the jump where the cycle wraps: at phase 0 the raw -1 becomes 0, the
// middle of the jump.
float Saw(double phase, double dt) {
  const double p = Wrap(phase);
  return static_cast<float>(2.0 * p - 1.0 - PolyBlep(p, dt));
}

float Square(double phase, double dt, float duty) {
  const double p = Wrap(phase);
  double v = p < duty ? 1.0 : -1.0;
  v += PolyBlep(p, dt);
  // The fall at `duty` is a step down, so its correction is subtracted, with the phase shifted to
  // put that edge at 0.
  v -= PolyBlep(Wrap(p - duty), dt);
  return static_cast<float>(v);
}

std::vector<double> SweepPhase(std::size_t count, const std::function<double(double)>& hz,
                               bool wholeCycles) {
  std::vector<double> step(count);
  double total = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    step[i] = hz(Seconds(i)) / kSampleRate;
    total += step[i];
  }
  // A sweep of 99.6 cycles is stretched by 100 / 99.6, so a loop of it ends where it began. The
  // floor of 1 keeps a very slow sweep from rounding to no cycles.
  const double scale = wholeCycles && total > 0.0 ? std::max(1.0, std::round(total)) / total : 1.0;
  std::vector<double> phase(count);
  double p = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    phase[i] = p;
    p += step[i] * scale;
  }
  return phase;
}

OnePole::OnePole(float cutoffHz) {
  a = 1.f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(kSampleRate));
}

float OnePole::Process(float x) {
  z += a * (x - z);
  return z;
}

namespace {
struct Coeffs {
  float w, cosw, alpha;
};
Coeffs Prepare(float hz, float q) {
  const float w = kTwoPi * hz / static_cast<float>(kSampleRate);
  return {w, std::cos(w), std::sin(w) / (2.f * q)};
}
// Dividing by a0 here spares Process that term.
Biquad Make(float b0, float b1, float b2, float a0, float a1, float a2) {
  Biquad f;
  f.b0 = b0 / a0;
  f.b1 = b1 / a0;
  f.b2 = b2 / a0;
  f.a1 = a1 / a0;
  f.a2 = a2 / a0;
  return f;
}
}  // namespace

Biquad Biquad::LowPass(float hz, float q) {
  const Coeffs c = Prepare(hz, q);
  return Make((1.f - c.cosw) / 2.f, 1.f - c.cosw, (1.f - c.cosw) / 2.f, 1.f + c.alpha,
              -2.f * c.cosw, 1.f - c.alpha);
}

Biquad Biquad::HighPass(float hz, float q) {
  const Coeffs c = Prepare(hz, q);
  return Make((1.f + c.cosw) / 2.f, -(1.f + c.cosw), (1.f + c.cosw) / 2.f, 1.f + c.alpha,
              -2.f * c.cosw, 1.f - c.alpha);
}

Biquad Biquad::BandPass(float hz, float q) {
  const Coeffs c = Prepare(hz, q);
  // b0 and b2 cancel, so a constant input fades to silence.
  return Make(c.alpha, 0.f, -c.alpha, 1.f + c.alpha, -2.f * c.cosw, 1.f - c.alpha);
}

float Biquad::Process(float x) {
  // Transposed direct form II.
  const float y = b0 * x + z1;
  // Uses the previous z2, so it must run before z2 is updated.
  z1 = b1 * x - a1 * y + z2;
  z2 = b2 * x - a2 * y;
  return y;
}

float AttackDecay(double t, double attack, double decay) {
  if (t < 0.0) return 0.f;
  if (t < attack) return static_cast<float>(t / attack);
  // Falls to about 0.37 after one `decay` and never quite reaches 0; the buffer's length ends the
  // sound.
  return static_cast<float>(std::exp(-(t - attack) / decay));
}

float AttackRelease(double t, double length, double attack, double release) {
  if (t < 0.0 || t >= length) return 0.f;
  double g = 1.0;
  if (t < attack) g = t / attack;
  // Where the two ramps overlap the lower one wins, so a short note never jumps.
  if (t > length - release) g = std::min(g, (length - t) / release);
  return static_cast<float>(g);
}

void MixAt(Buffer& dst, const Buffer& src, std::size_t at, float gain, bool wrap) {
  if (dst.empty()) return;
  for (std::size_t i = 0; i < src.size(); ++i) {
    std::size_t j = at + i;
    if (j >= dst.size()) {
      if (!wrap) break;
      // The tail folds back to the start: in a buffer of 100, sample 15 of a sound placed at 90
      // lands on 5.
      j %= dst.size();
    }
    dst[j] += gain * src[i];
  }
}

void Normalize(Buffer& b, float peak) {
  float m = 0.f;
  for (float s : b) m = std::max(m, std::fabs(s));
  // A silent buffer stays as it is; scaling it would divide by zero.
  if (m <= 0.f) return;
  const float k = peak / m;
  for (float& s : b) s *= k;
}

// `filter` must carry its state from the first pass into the second, so that the loop's start
// follows on from its end.
void FilterPeriodic(Buffer& b, const std::function<float(float)>& filter) {
  for (float s : b) filter(s);  // first pass: settles the filter on the loop
  for (float& s : b) s = filter(s);
}

}  // namespace pc::synth
