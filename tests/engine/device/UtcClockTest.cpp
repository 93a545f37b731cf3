#include "engine/device/UtcClock.hpp"

#include <gtest/gtest.h>

namespace pc {
namespace {

using namespace std::chrono_literals;

TEST(UtcClock, FakeStandsStillUntilSetOrAdvanced) {
  const UtcClock::TimePoint start = std::chrono::sys_days{std::chrono::year{2025} / 3 / 1};
  FakeUtcClock clock(start);
  EXPECT_EQ(clock.Now(), start);
  EXPECT_EQ(clock.Now(), start);
  clock.Advance(24h);
  EXPECT_EQ(clock.Now(), start + 24h);
  clock.Advance(-1500ms);
  EXPECT_EQ(clock.Now(), start + 24h - 1500ms);
  clock.Set(start);
  EXPECT_EQ(clock.Now(), start);
}

TEST(UtcClock, SystemClockIsTheWallClock) {
  SystemUtcClock clock;
  const auto before = std::chrono::system_clock::now();
  const auto now = clock.Now();
  EXPECT_GE(now, before);
  EXPECT_LT(now - before, 60s);
}

}  // namespace
}  // namespace pc
