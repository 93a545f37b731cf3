// The reward table of the numbered missions and the clock texts.
#include <gtest/gtest.h>

#include <limits>

#include "game/gameplay/flow/MissionRules.hpp"

namespace pc {
namespace {

// Checks pure functions against tables of inputs and expected results: the reward range of a
// mission number, the two clock formats and the mission labels. No engine or store is involved, so
// each case stands alone.
struct RewardCase {
  int32_t level;
  int32_t min;
  int32_t max;
};

class NumberedRewardTest : public ::testing::TestWithParam<RewardCase> {};

TEST_P(NumberedRewardTest, RangeFollowsTheMissionNumber) {
  const RewardRange r = NumberedMissionReward(GetParam().level);
  EXPECT_EQ(r.min, GetParam().min);
  EXPECT_EQ(r.max, GetParam().max);
}

// Early missions add 2 each to both ends: mission 10 gives 400 + 9 * 2 = 418 and 518. Up to 199
// the range is 100 wide; from 200 on it is fixed at 600 to 800.
INSTANTIATE_TEST_SUITE_P(
    Levels, NumberedRewardTest,
    ::testing::Values(RewardCase{1, 400, 500}, RewardCase{2, 402, 502}, RewardCase{10, 418, 518},
                      RewardCase{24, 446, 546}, RewardCase{199, 799, 899},
                      RewardCase{200, 600, 800}, RewardCase{100000, 600, 800},
                      // Below 1 the interpolation clamps at its start.
                      RewardCase{0, 400, 500}, RewardCase{-5, 400, 500},
                      RewardCase{std::numeric_limits<int32_t>::min(), 400, 500},
                      RewardCase{std::numeric_limits<int32_t>::max(), 600, 800}));

TEST(NumberedRewardTest, BaseNeverFallsAsTheMissionNumberRises) {
  int32_t last = 0;
  // Stops before 200 on purpose: there the lower end drops from 799 to 600, so the rule holds only
  // below it.
  for (int32_t level = 1; level < 200; ++level) {
    const int32_t base = NumberedMissionReward(level).min;
    EXPECT_GE(base, last) << level;
    last = base;
  }
}

struct ClockCase {
  float seconds;
  const char* text;
};

class CountdownTextTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(CountdownTextTest, ShowsMinutesSecondsAndHundredths) {
  EXPECT_EQ(CountdownText(GetParam().seconds), GetParam().text);
}

// 65.5 s splits into 1 minute, 5 seconds and 50 hundredths. Negative times show zero, and an hour
// reads as 60 minutes because there is no hour field. The fractions .5 and .25 are exact in a
// float.
INSTANTIATE_TEST_SUITE_P(Times, CountdownTextTest,
                         ::testing::Values(ClockCase{65.5f, "01:05:50"}, ClockCase{0.f, "00:00:00"},
                                           ClockCase{-0.37f, "00:00:00"},
                                           ClockCase{-90.f, "00:00:00"},
                                           ClockCase{120.f, "02:00:00"},
                                           ClockCase{59.25f, "00:59:25"},
                                           ClockCase{3600.f, "60:00:00"}));

TEST(ElapsedClockTextTest, TwoDigitFields) {
  EXPECT_EQ(ElapsedClockText(0, 4), "00:04");
  EXPECT_EQ(ElapsedClockText(12, 59), "12:59");
  // Two digits are a minimum width, so larger minute counts are not cut.
  EXPECT_EQ(ElapsedClockText(125, 0), "125:00");
}

TEST(MissionLabelTest, EnglishAndTurkishPrefixes) {
  EXPECT_EQ(MissionLabelEnglish(3), "MISSION 3");
  EXPECT_EQ(MissionLabelTurkish(3), "BÖLÜM 3");
  EXPECT_EQ(MissionLabelEnglish(0), "MISSION 0");
}

}  // namespace
}  // namespace pc
