#pragma once
// Seeded pseudo-random numbers for gameplay. The sequence depends only on the seed
// (PCG32, with our own mappings to ranges), so a seed gives the same draws on every run,
// compiler and platform. One Random per user; not thread-safe.
#include "engine/core/Assert.hpp"
#include "engine/core/Math.hpp"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace pc {

class Random {
 public:
  // Real ranges are drawn on a grid of this many steps (2^24: every step is a distinct
  // float in [0, 1], and 1 itself is one of them).
  static constexpr std::uint32_t kRealSteps = 1u << 24;
  static constexpr std::uint64_t kDefaultStream = 721347520444481703ULL;

  explicit Random(std::uint64_t seed) : Random(seed, kDefaultStream) {}
  // PCG32 with an explicit stream (sequence selector), as in the reference generator.
  Random(std::uint64_t seed, std::uint64_t stream);

  // Uniform over all 32-bit values.
  std::uint32_t NextU32();
  // Uniform in [a, b); returns a (and draws nothing) when b <= a.
  int Range(int a, int b);
  // Uniform in [min(a, b), max(a, b)]; a and b themselves are both possible results.
  float Range(float a, float b);
  // Uniform in [0, 1], both ends included.
  float Value() { return Range(0.0f, 1.0f); }
  // Uniform in [0, n). n must be positive.
  std::size_t Index(std::size_t n);
  // A uniformly chosen element. The list must not be empty.
  template <class C>
  auto& Choice(C& list) {
    PC_ASSERT(!std::empty(list), "Random::Choice needs a non-empty list");
    return *std::next(std::begin(list), static_cast<std::ptrdiff_t>(Index(std::size(list))));
  }
  // Uniform inside (or on) the unit sphere / circle.
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();

  // The mapping behind Range(float): step 0 gives exactly a, step kRealSteps exactly b.
  static float ScaleStep(std::uint32_t step, float a, float b);

 private:
  std::uint32_t Below(std::uint32_t n);  // uniform in [0, n), n > 0

  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace pc
