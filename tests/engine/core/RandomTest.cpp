/*
 * Checks a seeded random generator in two ways: exactly, against a known sequence and fixed end
 * points, and statistically, over many draws. Seeds are fixed, so a run repeats the same draws and
 * a failure can be reproduced. Integer ranges leave out their upper end while real ranges include
 * it, and the tests on bounds and binning depend on that difference. Choices and indices from an
 * empty list are expected to fail an assertion.
 */
#include "engine/core/Random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace pc {
namespace {

// Pearson's statistic for counts that should all equal `expected`.
double ChiSquare(const std::vector<int>& counts, double expected) {
  // The sum grows with any unevenness: each count adds its squared distance from the expected one,
  // divided by the expected one.
  double chi = 0.0;
  for (int c : counts) chi += (c - expected) * (c - expected) / expected;
  return chi;
}

TEST(Random, MatchesTheReferencePcg32Sequence) {
  // Published output of the reference generator seeded with (42, 54).
  Random rng(42, 54);
  const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                    0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t e : expected) EXPECT_EQ(rng.NextU32(), e);
}

TEST(Random, SameSeedGivesTheSameSequence) {
  Random a(2024), b(2024), c(2025);
  int differences = 0;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    EXPECT_EQ(a.Value(), b.Value());
    if (x != c.Range(0, 1000)) ++differences;
    // The result is dropped on purpose: c has to make as many draws per round as a and b to stay
    // level with them.
    c.Value();
  }
  // Unrelated draws from 1000 values agree about once in 1000 rounds, so 900 leaves ample room.
  EXPECT_GT(differences, 900);
}

TEST(Random, IntRangeStaysInHalfOpenBoundsAndHitsEveryValue) {
  Random rng(7);
  std::array<int, 7> seen{};
  for (int i = 0; i < 100000; ++i) {
    const int v = rng.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    // Shifts -3..3 to the indices 0..6.
    ++seen[static_cast<std::size_t>(v + 3)];
  }
  for (int n : seen) EXPECT_GT(n, 0);
  for (int i = 0; i < 1000; ++i) {
    // The width of this range is 2^32 - 1, which overflows if it is computed in int.
    const int v = rng.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(Random, EmptyIntRangeReturnsItsStart) {
  Random rng(1);
  EXPECT_EQ(rng.Range(5, 5), 5);
  // A reversed range counts as empty too and returns its first argument.
  EXPECT_EQ(rng.Range(5, 2), 5);
  EXPECT_EQ(rng.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, RealRangeIncludesBothEnds) {
  struct Case {
    float a, b;
  };
  const Case cases[] = {{0, 1}, {0.1f, 0.7f}, {-1e6f, 3.3f}, {5, -5}, {2, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(Random::ScaleStep(0, c.a, c.b), c.a);
    // Exact equality matters: start plus width, rounded in float, can miss the upper end for pairs
    // such as 0.1 and 0.7.
    EXPECT_EQ(Random::ScaleStep(Random::kRealSteps, c.a, c.b), c.b);
    const float mid = Random::ScaleStep(Random::kRealSteps / 2, c.a, c.b);
    EXPECT_NEAR(mid, (c.a + c.b) / 2, 1e-6f * (std::abs(c.a) + std::abs(c.b)) + 1e-6f);
  }
  // And the generator does produce both ends: each has odds 1 in 2^24 + 1 per draw.
  Random rng(99);
  bool zero = false, one = false;
  // About twelve hits are expected for each end within the limit, and the loop stops once both
  // have been seen.
  for (long i = 0; i < 200'000'000 && !(zero && one); ++i) {
    const float v = rng.Value();
    zero |= v == 0.0f;
    one |= v == 1.0f;
  }
  EXPECT_TRUE(zero);
  EXPECT_TRUE(one);
}

TEST(Random, RealRangeStaysInBoundsEitherWayRound) {
  Random rng(3);
  for (int i = 0; i < 100000; ++i) {
    const float v = rng.Range(-2.5f, 7.0f);
    ASSERT_GE(v, -2.5f);
    ASSERT_LE(v, 7.0f);
    // With the ends swapped the values must still lie between the same two bounds.
    const float w = rng.Range(7.0f, -2.5f);
    ASSERT_GE(w, -2.5f);
    ASSERT_LE(w, 7.0f);
  }
}

TEST(Random, DrawsAreRoughlyUniform) {
  // 9 and 19 degrees of freedom; the bounds are far in the tail (p < 1e-5), so only a
  // real bias fails them.
  Random rng(12345);
  std::vector<int> ints(10), reals(20), indices(10);
  const int n = 200000;
  for (int i = 0; i < n; ++i) {
    ++ints[static_cast<std::size_t>(rng.Range(0, 10))];
    // Value can return exactly 1, which would give index 20, one past the last bin, so it is
    // counted in bin 19.
    ++reals[std::min<std::size_t>(static_cast<std::size_t>(rng.Value() * 20), 19)];
    ++indices[rng.Index(10)];
  }
  EXPECT_LT(ChiSquare(ints, n / 10.0), 40.0);
  EXPECT_LT(ChiSquare(reals, n / 20.0), 60.0);
  EXPECT_LT(ChiSquare(indices, n / 10.0), 40.0);
}

TEST(Random, ChoicePicksEveryElementByReference) {
  Random rng(8);
  std::vector<std::string> names = {"a", "b", "c", "d"};
  std::vector<int> counts(4);
  // The names are single letters, so the first character less 'a' is the element's index.
  for (int i = 0; i < 40000; ++i) ++counts[static_cast<std::size_t>(rng.Choice(names)[0] - 'a')];
  EXPECT_LT(ChiSquare(counts, 10000.0), 30.0);
  // Writes through the returned reference. A copy would leave the list unchanged and the count
  // below at 0.
  rng.Choice(names) = "changed";
  EXPECT_EQ(std::count(names.begin(), names.end(), "changed"), 1);
  const std::array<int, 1> single = {42};
  EXPECT_EQ(rng.Choice(single), 42);
  EXPECT_EQ(rng.Index(1), 0u);
}

TEST(Random, ChoiceOfAnEmptyListAsserts) {
  // The handler throws so that a failed assertion leaves the call as an exception the test can
  // catch.
  const AssertHandler previous =
      SetAssertHandler([](std::string_view, std::string_view msg, std::string_view, int) {
        throw std::runtime_error(std::string(msg));
      });
  Random rng(1);
  std::vector<int> empty;
  EXPECT_THROW(rng.Choice(empty), std::runtime_error);
  EXPECT_THROW(rng.Index(0), std::runtime_error);
  // Put back for the tests that run later in the same process.
  SetAssertHandler(previous);
}

TEST(Random, PointsFillTheUnitSphereAndCircleEvenly) {
  Random rng(77);
  const int n = 100000;
  int innerSphere = 0, innerCircle = 0;
  float farthest = 0.0f;
  Vec3 sum(0);
  for (int i = 0; i < n; ++i) {
    const Vec3 p = rng.InsideUnitSphere();
    const float len = glm::length(p);
    ASSERT_LE(len, 1.0f + 1e-6f);
    farthest = std::max(farthest, len);
    innerSphere += len < 0.5f;
    sum += p;
    const Vec2 q = rng.InsideUnitCircle();
    ASSERT_LE(glm::length(q), 1.0f + 1e-6f);
    innerCircle += glm::length(q) < 0.5f;
  }
  // Uniform by volume and area: a half-radius ball holds 1/8, a half-radius disc 1/4.
  EXPECT_NEAR(innerSphere / double(n), 0.125, 0.01);
  EXPECT_NEAR(innerCircle / double(n), 0.25, 0.01);
  EXPECT_GT(farthest, 0.99f);
  // Points spread evenly in all directions cancel out, so their mean must lie close to the centre.
  EXPECT_LT(glm::length(sum / float(n)), 0.02f);
}

}  // namespace
}  // namespace pc
