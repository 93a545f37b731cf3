#include "engine/platform/FrameLimiter.hpp"

#include <chrono>
#include <thread>

namespace pc {

double FrameLimiter::Delay(double now, int targetFrameRate) {
  if (targetFrameRate <= 0) {
    rate_ = 0;
    return 0.0;
  }
  const double period = 1.0 / targetFrameRate;
  if (rate_ != targetFrameRate) {
    // A new (or changed) target: this frame counts as having started now.
    rate_ = targetFrameRate;
    next_ = now;
  }
  next_ += period;
  if (next_ <= now) {
    next_ = now;
    return 0.0;
  }
  return next_ - now;
}

void SleepSeconds(double seconds) {
  if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace pc
