#pragma once
// Wall-clock time in UTC, for daily rewards and time stamps in saved data. Not for
// gameplay timing, which uses the frame clock. Any thread.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

class UtcClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~UtcClock() = default;
  virtual TimePoint Now() const = 0;
};

class SystemUtcClock final : public UtcClock {
 public:
  TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

// Stands still until set or advanced.
class FakeUtcClock final : public UtcClock {
 public:
  explicit FakeUtcClock(TimePoint start = TimePoint{}) : now_(start) {}
  void Set(TimePoint t) { now_ = t; }
  void Advance(std::chrono::system_clock::duration d) { now_ += d; }
  TimePoint Now() const override { return now_; }

 private:
  TimePoint now_;
};

// Runs on a seconds counter instead of the wall: a headless run gives it the engine's
// real (unscaled) time, so the clock moves by exactly the frame time each frame, goes on
// while the game is paused, and reads the same in every run of a script. Set and Advance
// move it as a player changing the device's clock would. Main thread (the counter is
// read on each Now()). The time run on the counter is rounded to the microsecond.
class SteppedUtcClock final : public UtcClock {
 public:
  // `seconds`: a counter that never goes back, in seconds; the clock reads `start` now.
  SteppedUtcClock(TimePoint start, std::function<double()> seconds);
  void Set(TimePoint t);
  void Advance(std::chrono::system_clock::duration d) { anchor_ += d; }
  TimePoint Now() const override;

 private:
  std::function<double()> seconds_;
  TimePoint anchor_;          // the time at anchorSeconds_
  double anchorSeconds_ = 0;  // the counter when the clock was last set
};

// The span of times the clock text below reads and writes: years 1900 to 2199, well
// inside what system_clock holds in nanoseconds.
inline constexpr int kFirstClockYear = 1900;
inline constexpr int kLastClockYear = 2199;

// "2026-12-25T10:00:00Z" (ISO 8601 in UTC, to the second, optionally with a fraction of up
// to nine digits: "10:00:00.5Z"). Nothing when the text is not that form, names no real
// date or time of day (no 24:00, no leap second), or lies outside the years above.
std::optional<UtcClock::TimePoint> ParseUtcTime(std::string_view text);
// The same form; the fraction, to the millisecond, only when it is not zero
// ("2026-12-25T10:00:00.020Z"). Times before the first year are written as that year's
// start and after the last one as its end.
std::string FormatUtcTime(UtcClock::TimePoint t);

}  // namespace pc
