#include <gtest/gtest.h>

#include "engine/platform/FrameLimiter.hpp"

namespace pc {
namespace {

// Each case feeds the limiter the times at which frames finished and expects the sleeps.
struct LimiterCase {
  const char* name;
  int rate;
  std::vector<double> finishedAt;  // seconds
  std::vector<double> sleeps;      // seconds
};
void PrintTo(const LimiterCase& c, std::ostream* os) {
  *os << c.name;
}

class FrameLimiterCases : public ::testing::TestWithParam<LimiterCase> {};

TEST_P(FrameLimiterCases, SleepsToTheDeadline) {
  const LimiterCase& c = GetParam();
  FrameLimiter limiter;
  for (std::size_t i = 0; i < c.finishedAt.size(); ++i)
    EXPECT_NEAR(limiter.Delay(c.finishedAt[i], c.rate), c.sleeps[i], 1e-9) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Rates, FrameLimiterCases,
    ::testing::Values(
        LimiterCase{"NoTargetNeverSleeps", -1, {0.0, 0.001, 0.5}, {0.0, 0.0, 0.0}},
        LimiterCase{"ZeroIsNoTarget", 0, {0.0, 0.3}, {0.0, 0.0}},
        // 10 fps with 20 ms of work a frame. The limiter cannot know when the first frame
        // started, so that one waits a whole period; after that each frame sleeps the
        // 80 ms left of its 100.
        LimiterCase{"FastFramesSleepTheRest", 10, {0.02, 0.14, 0.24}, {0.1, 0.08, 0.08}},
        // The first sleep overran by 5 ms (the second frame started at 0.125): the next
        // sleep is 5 ms shorter, so the rate does not drift.
        LimiterCase{"OvershootIsNotCarried", 10, {0.02, 0.145, 0.24}, {0.1, 0.075, 0.08}},
        // A 250 ms frame misses its deadline: no sleep, and no burst of short frames
        // afterwards to catch up.
        LimiterCase{"LateFrameStartsTheNextAtOnce", 10, {0.02, 0.37, 0.39}, {0.1, 0.0, 0.08}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameLimiter, ChangingTheRateStartsAFreshDeadline) {
  FrameLimiter limiter;
  EXPECT_NEAR(limiter.Delay(0.0, 10), 0.1, 1e-9);
  EXPECT_NEAR(limiter.Delay(0.1, 20), 0.05, 1e-9);
  EXPECT_DOUBLE_EQ(limiter.Delay(0.2, -1), 0.0);
  EXPECT_NEAR(limiter.Delay(5.0, 20), 0.05, 1e-9) << "no debt from before the limit was off";
}

}  // namespace
}  // namespace pc
