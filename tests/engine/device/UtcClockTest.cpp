/*
 * Tests the sources of UTC time and the text form in which times are written and read. The fake
 * moves only when told to, the stepped clock follows a counter supplied by the caller, and the
 * system clock is compared with the standard library's. The text tests cover parsing, formatting
 * and the way from one to the other and back.
 */
#include "engine/device/UtcClock.hpp"

#include <gtest/gtest.h>

#include <optional>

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
  // A negative duration is allowed and moves the clock back, here by a second and a half.
  clock.Advance(-1500ms);
  EXPECT_EQ(clock.Now(), start + 24h - 1500ms);
  clock.Set(start);
  EXPECT_EQ(clock.Now(), start);
}

TEST(UtcClock, SteppedClockRunsOnItsCounterAndIsSetAndAdvanced) {
  const UtcClock::TimePoint start = std::chrono::sys_days{std::chrono::year{2026} / 12 / 25} + 10h;
  double seconds = 5.0;  // the counter need not start at 0
  // The counter's value at construction, 5.0, is taken as the zero point, so the clock reads
  // exactly `start` and not five seconds later.
  SteppedUtcClock clock(start, [&] { return seconds; });
  EXPECT_EQ(clock.Now(), start);
  seconds += 0.02 * 50;  // fifty frames of 0.02 s
  // Rounded because the counter is a double, and adding up fractions of a second can miss the
  // exact tick.
  EXPECT_EQ(std::chrono::round<std::chrono::milliseconds>(clock.Now() - start), 1000ms);
  clock.Advance(24h);
  EXPECT_EQ(std::chrono::round<std::chrono::milliseconds>(clock.Now() - start), 24h + 1000ms);
  // Setting the time also makes the current counter value, 6.0, the new zero point. When the
  // counter reaches 8.5, the clock is therefore 2.5 s past `start`.
  clock.Set(start);
  EXPECT_EQ(clock.Now(), start) << "set to a time, it reads that time at once";
  seconds += 2.5;
  EXPECT_EQ(clock.Now(), start + 2500ms) << "and runs on from there";
}

TEST(UtcClock, TextFormReadsBackToTheSameTime) {
  using namespace std::chrono;
  const UtcClock::TimePoint christmas = sys_days{year{2026} / 12 / 25} + 10h;
  struct Case {
    const char* text;
    std::optional<UtcClock::TimePoint> time;
  };
  // A fraction has one to nine digits, down to a nanosecond; a bare dot or a tenth digit is
  // refused. The year 1900 is still accepted, while 1899 and 2200 are out of range.
  const Case cases[] = {
      {"2026-12-25T10:00:00Z", christmas},
      {"2026-12-25T10:00:00.5Z", christmas + 500ms},
      {"2026-12-25T10:00:00.000000001Z", christmas + 1ns},
      {"1970-01-01T00:00:00Z", UtcClock::TimePoint{}},
      {"2028-02-29T23:59:59Z", sys_days{year{2028} / 2 / 29} + 23h + 59min + 59s},
      {"1900-01-01T00:00:00Z", sys_days{year{1900} / 1 / 1}},
      {"2027-02-29T00:00:00Z", std::nullopt},  // not a leap year
      {"2026-13-01T00:00:00Z", std::nullopt},
      {"2026-12-25T24:00:00Z", std::nullopt},
      {"2026-12-25T10:00:60Z", std::nullopt},  // no leap seconds
      {"2026-12-25T10:00:00", std::nullopt},   // UTC only, said with Z
      {"2026-12-25T10:00:00+03:00", std::nullopt},
      {"2026-12-25 10:00:00Z", std::nullopt},
      {"2026-12-25T10:00:00.Z", std::nullopt},
      {"2026-12-25T10:00:00.1234567890Z", std::nullopt},
      {"2026-12-25T10:00:00Zjunk", std::nullopt},
      {"1899-12-31T23:59:59Z", std::nullopt},
      {"2200-01-01T00:00:00Z", std::nullopt},
      {"", std::nullopt},
      {"tomorrow", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseUtcTime(c.text), c.time) << c.text;

  EXPECT_EQ(FormatUtcTime(christmas), "2026-12-25T10:00:00Z");
  // Whole seconds are written without a fraction, and milliseconds with three digits, so 20 ms is
  // .020 and not .20.
  EXPECT_EQ(FormatUtcTime(christmas + 20ms), "2026-12-25T10:00:00.020Z");
  EXPECT_EQ(FormatUtcTime(christmas - 1ms), "2026-12-25T09:59:59.999Z");
  // An hour before the epoch the count is negative. The day has to be rounded down, since rounding
  // towards zero would give 1970-01-01 and a negative hour.
  EXPECT_EQ(FormatUtcTime(sys_days{year{1969} / 12 / 31} + 23h), "1969-12-31T23:00:00Z");
  for (const UtcClock::TimePoint t : {christmas, christmas + 250ms, UtcClock::TimePoint{}})
    EXPECT_EQ(ParseUtcTime(FormatUtcTime(t)), t) << FormatUtcTime(t);
}

TEST(UtcClock, SystemClockIsTheWallClock) {
  SystemUtcClock clock;
  const auto before = std::chrono::system_clock::now();
  const auto now = clock.Now();
  EXPECT_GE(now, before);
  // The margin is wide so that a slow or busy machine does not fail the test.
  EXPECT_LT(now - before, 60s);
}

}  // namespace
}  // namespace pc
