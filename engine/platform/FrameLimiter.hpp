#pragma once
// Paces frames to a target rate by sleeping. Works on a deadline so that the small
// overshoot of each sleep does not add up; a frame that runs late starts the next one at
// once and does not try to catch up with a burst of short frames. Pure arithmetic on the
// times it is given (seconds, any monotonic clock), so it can be checked without sleeping.
namespace pc {

class FrameLimiter {
 public:
  // Called when a frame's work is done, at time `now`. Returns how long to sleep before
  // the next frame starts; 0 when `targetFrameRate` is not positive (no limit).
  double Delay(double now, int targetFrameRate);

 private:
  double next_ = 0.0;  // when the next frame should start
  int rate_ = 0;       // the rate `next_` was computed for; 0: no deadline yet
};

// Sleeps for `seconds` (nothing for zero or less).
void SleepSeconds(double seconds);

}  // namespace pc
