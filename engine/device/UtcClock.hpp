#pragma once
// Wall-clock time in UTC, for daily rewards and time stamps in saved data. Not for
// gameplay timing, which uses the frame clock. Any thread.
#include <chrono>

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

}  // namespace pc
