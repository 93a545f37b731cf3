/*
 * Draws are built on NextU32, which advances a 64-bit state and scrambles the value it had before.
 * Below narrows that to an unbiased bounded integer by rejection, and the ranges, indices and
 * points go through it or repeat its scheme. One call may therefore consume several outputs, so
 * adding or reordering calls shifts what follows for the same seed.
 */
#include "engine/core/Random.hpp"

#include <algorithm>
#include <limits>

namespace pc {
namespace {
// PCG32 (XSH-RR): 64-bit LCG state, 32-bit permuted output.
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
}  // namespace

// The increment is forced odd because the generator reaches its full period only with an odd one.
// The seed goes in between two steps, so the first real draw already depends on it.
Random::Random(std::uint64_t seed, std::uint64_t stream) : inc_((stream << 1u) | 1u) {
  NextU32();
  state_ += seed;
  NextU32();
}

std::uint32_t Random::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // With rot 0 the mask turns a shift by 32, which is undefined, into a shift by 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint32_t Random::Below(std::uint32_t n) {
  // Rejects the few lowest values that would make `r % n` favour small results.
  const std::uint32_t threshold = (0u - n) % n;
  // For n = 10 the threshold is 2^32 % 10 = 6: values 0 to 5 are redrawn and the rest split evenly
  // into ten.
  for (;;) {
    const std::uint32_t r = NextU32();
    if (r >= threshold) return r % n;
  }
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Widened first, since b - a can exceed the int range.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(static_cast<std::int64_t>(a) + Below(span));
}

float Random::ScaleStep(std::uint32_t step, float a, float b) {
  if (step == 0) return a;
  if (step >= kRealSteps) return b;
  const float u = static_cast<float>(step) / static_cast<float>(kRealSteps);  // exact
  // Rounding could step just past an end; min and max also allow a > b.
  return std::clamp(a + (b - a) * u, std::min(a, b), std::max(a, b));
}

float Random::Range(float a, float b) {
  return ScaleStep(Below(kRealSteps + 1), a, b);
}

std::size_t Random::Index(std::size_t n) {
  PC_ASSERT(n > 0, "Random::Index needs a positive count");
  if (n == 0) return 0;
  if (n <= std::numeric_limits<std::uint32_t>::max()) {
    return Below(static_cast<std::uint32_t>(n));
  }
  const std::uint64_t n64 = n;
  const std::uint64_t threshold = (0u - n64) % n64;
  for (;;) {
    const std::uint64_t high = NextU32();  // two statements: operand order is unspecified
    const std::uint64_t r = (high << 32u) | NextU32();
    if (r >= threshold) return static_cast<std::size_t>(r % n64);
  }
}

Vec3 Random::InsideUnitSphere() {
  // Rejection from the cube keeps the density uniform; about half the tries succeed.
  for (;;) {
    const Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    const Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace pc
