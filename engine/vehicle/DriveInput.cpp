/*
 * Turns pedal and steering input into force, brake impulse and wheel angle without keeping state:
 * the caller passes the last reversing flag and steering angle back in on the next step.
 */
#include "engine/vehicle/DriveInput.hpp"

#include <algorithm>
#include <cmath>

namespace pc {
namespace {
constexpr float kStandstillKmh = 1.f;
constexpr float kPedalDeadZone = 0.05f;
}  // namespace

PedalOutput Pedals(const CarSettings& s, const CarControls& c, float kmh, bool wasReversing) {
  const float throttle = std::clamp(c.throttle, 0.f, 1.f);
  const float brake = std::clamp(c.brake, 0.f, 1.f);
  PedalOutput out;
  out.reversing = wasReversing;
  // Throttle wins over brake. The speed is signed, so rolling backwards also counts as below
  // standstill; with neither pedal pressed the previous direction stays.
  if (throttle > kPedalDeadZone)
    out.reversing = false;
  else if (brake > kPedalDeadZone && kmh < kStandstillKmh)
    out.reversing = true;

  if (out.reversing) {
    const float fade = std::max(0.f, 1.f - std::max(0.f, -kmh) / std::max(s.maxReverseKmh, 0.1f));
    out.force = -s.reverseForce * brake * fade;
    if (brake <= kPedalDeadZone) out.brakeImpulse = s.rollingBrake;
  } else {
    // At 90 of 180 km/h half the engine force is left.
    const float fade = std::max(0.f, 1.f - std::max(0.f, kmh) / s.maxSpeedKmh);
    out.force = s.engineForce * throttle * fade;
    out.brakeImpulse = brake > kPedalDeadZone ? s.brakeForce * brake
                                              : (throttle > kPedalDeadZone ? 0.f : s.rollingBrake);
  }
  return out;
}

float SteerTowards(const CarSettings& s, float steer, float kmh, float current, float dt) {
  const float speedShare = std::clamp(std::fabs(kmh) / s.maxSpeedKmh, 0.f, 1.f);
  const float lock = s.maxSteerDegrees * (1.f + (s.steerAtTopSpeed - 1.f) * speedShare);
  const float target = std::clamp(steer, -1.f, 1.f) * lock;
  // Based on the full lock, so the turning rate does not drop as the lock narrows.
  const float maxMove = s.steerRate * s.maxSteerDegrees * dt;
  return current + std::clamp(target - current, -maxMove, maxMove);
}

}  // namespace pc
