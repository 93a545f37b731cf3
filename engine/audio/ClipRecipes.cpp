// Helpers shared by the clip recipes.
#include "engine/audio/ClipRecipes.hpp"

#include <algorithm>

namespace pc::recipes {

using namespace synth;

// The second parameter is unused; it is there so the signature fits Wave.
float SineWave(double phase, double) {
  return Sine(phase);
}
float SawWave(double phase, double dt) {
  return Saw(phase, dt);
}
float SquareWave(double phase, double dt) {
  return Square(phase, dt);
}

Buffer Tone(double seconds, double hz, const Wave& wave, const Envelope& env) {
  Buffer b(Samples(seconds));
  // Cycles per sample: 441 Hz at 44100 samples a second gives 0.01, or 100 samples a cycle. The
  // phase is dt times the index, so rounding errors do not pile up.
  const double dt = hz / kSampleRate;
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] = wave(dt * static_cast<double>(i), dt) * env(Seconds(i));
  return b;
}

Buffer Ping(double hz, double decay, float noiseLevel, uint64_t seed) {
  // Long enough for the ring to fall by about 70 dB.
  Buffer b(Samples(decay * 8.0 + 0.002));
  Noise noise(seed);
  Biquad hp = Biquad::HighPass(2000.f);
  const double dt = hz / kSampleRate;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = Seconds(i);
    const float ring = Sine(dt * static_cast<double>(i)) * AttackDecay(t, 0.0003, decay);
    // The tick keeps its own 1.5 ms decay however long the ring lasts.
    const float tick = hp.Process(noise.White()) * AttackDecay(t, 0.0002, 0.0015);
    b[i] = ring + noiseLevel * tick;
  }
  return b;
}

void FadeOut(Buffer& b, double seconds) {
  // A buffer shorter than the fade is faded over its whole length; an empty one skips the loop,
  // and with it the division by n.
  const std::size_t n = std::min(b.size(), Samples(seconds));
  for (std::size_t k = 0; k < n; ++k) {
    // With n = 4 the gains, from the last sample backwards, are 0, 0.25, 0.5 and 0.75.
    const float g = static_cast<float>(k) / static_cast<float>(n);  // 0 at the last sample
    b[b.size() - 1 - k] *= g;
  }
}

}  // namespace pc::recipes
