#include "engine/core/Math.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pc {
namespace {

// Below this squared length a direction is treated as zero.
constexpr float kTinySq = 1e-12f;

float Wrap360(double deg) {
  return Repeat(static_cast<float>(deg), 360.0f);
}

int SaturatingToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return INT_MAX;
  if (v <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

// ---- Rotations -------------------------------------------------------------------

Quat Euler(float pitchDeg, float yawDeg, float rollDeg) {
  return AngleAxis(yawDeg, Up()) * AngleAxis(pitchDeg, Right()) * AngleAxis(rollDeg, Forward());
}

Vec3 EulerAngles(const Quat& q) {
  // Read the angles off the rotation matrix R = Ry * Rx * Rz, in double so that angles
  // near the poles keep their precision.
  double w = q.w, x = q.x, y = q.y, z = q.z;
  const double n = std::sqrt(w * w + x * x + y * y + z * z);
  if (n == 0.0) return Vec3(0.0f);
  w /= n, x /= n, y /= n, z /= n;
  const double sinPitch = std::clamp(2.0 * (w * x - y * z), -1.0, 1.0);  // -R12
  const double pitch = std::asin(sinPitch);
  double yaw = 0.0, roll = 0.0;
  // Within about 0.08 degrees of straight up or down, yaw and roll turn about the same
  // axis; all of the turn is given to yaw.
  if (std::abs(sinPitch) < 1.0 - 1e-6) {
    yaw = std::atan2(2.0 * (x * z + w * y), 1.0 - 2.0 * (x * x + y * y));   // R02, R22
    roll = std::atan2(2.0 * (x * y + w * z), 1.0 - 2.0 * (x * x + z * z));  // R10, R11
  } else {
    yaw = std::atan2(-2.0 * (x * z - w * y), 1.0 - 2.0 * (y * y + z * z));  // -R20, R00
  }
  const double r2d = 180.0 / 3.14159265358979323846;
  return Vec3(Wrap360(pitch * r2d), Wrap360(yaw * r2d), Wrap360(roll * r2d));
}

Quat AngleAxis(float angleDeg, const Vec3& axis) {
  const float lenSq = glm::dot(axis, axis);
  if (lenSq < kTinySq) return QuatIdentity();
  return glm::angleAxis(angleDeg * kDeg2Rad, axis / std::sqrt(lenSq));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  if (glm::dot(from, from) < kTinySq || glm::dot(to, to) < kTinySq) return QuatIdentity();
  const Vec3 f = glm::normalize(from);
  const Vec3 t = glm::normalize(to);
  const float d = glm::dot(f, t);
  if (d >= 1.0f - 1e-6f) return QuatIdentity();
  if (d <= -1.0f + 1e-6f) {
    // Half a turn about any axis perpendicular to `from`.
    Vec3 axis = glm::cross(Right(), f);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Up(), f);
    return Quat(0.0f, glm::normalize(axis));
  }
  // The quaternion halfway between identity and the full turn is (1 + cos, sin * axis).
  return glm::normalize(Quat(1.0f + d, glm::cross(f, t)));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::dot(forward, forward) < kTinySq) return QuatIdentity();
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < kTinySq) return FromToRotation(Forward(), f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(Mat3(r, u, f)));
}

float Yaw(const Vec3& direction) {
  if (direction.x == 0.0f && direction.z == 0.0f) return 0.0f;
  return Repeat(std::atan2(direction.x, direction.z) * kRad2Deg, 360.0f);
}

// glm::degrees multiplies by 180/pi rounded once to float (57.29578f); kRad2Deg is the
// quotient of two floats, an ulp below. Placements built from headings keep this factor.
float Heading(const Vec3& direction) {
  return glm::degrees(std::atan2(direction.x, direction.z));
}

float Angle(const Quat& a, const Quat& b) {
  const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  // glm::slerp takes the shorter arc and falls back to a plain mix for nearly equal
  // rotations; normalising keeps that fallback a rotation.
  return glm::normalize(glm::slerp(a, b, t));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

// ---- Scalars and vectors ------------------------------------------------------------

float InverseLerp(float a, float b, float value) {
  return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  const float d = target - current;
  if (std::abs(d) <= maxDelta) return target;
  return current + (d > 0.0f ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float r = t - std::floor(t / length) * length;
  // Rounding can land exactly on `length` (or a hair below 0) for t just under a multiple.
  return (r >= length || r < 0.0f) ? 0.0f : r;
}

float DeltaAngle(float currentDeg, float targetDeg) {
  float d = Repeat(targetDeg - currentDeg, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float LerpAngle(float aDeg, float bDeg, float t) {
  return aDeg + DeltaAngle(aDeg, bDeg) * Clamp01(t);
}

float MoveTowardsAngle(float currentDeg, float targetDeg, float maxDeltaDeg) {
  const float d = DeltaAngle(currentDeg, targetDeg);
  if (std::abs(d) <= maxDeltaDeg) return currentDeg + d;
  return MoveTowards(currentDeg, currentDeg + d, maxDeltaDeg);
}

bool Approximately(float a, float b) {
  if (a == b) return true;
  const float scale = std::max(std::abs(a), std::abs(b));
  return std::abs(b - a) <= std::max(1e-6f * scale, 1e-6f);
}

namespace {

struct DampStep {
  float omega;
  float decay;
};

// The decay term is a cubic approximation of exp(-omega * dt), accurate to within 0.1%
// for the small steps of a frame and never negative for large ones.
DampStep MakeDampStep(float& smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  const DampStep s = MakeDampStep(smoothTime, dt);
  const float originalTarget = target;
  const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float t = (velocity + s.omega * change) * dt;
  velocity = (velocity - s.omega * t) * s.decay;
  float out = target + (change + t) * s.decay;
  if ((originalTarget - current > 0.0f) == (out > originalTarget)) {
    out = originalTarget;
    velocity = 0.0f;
  }
  return out;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
  const DampStep s = MakeDampStep(smoothTime, dt);
  const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
  Vec3 change = current - target;
  const float distSq = glm::dot(change, change);
  if (distSq > maxChange * maxChange) change *= maxChange / std::sqrt(distSq);
  const Vec3 clampedTarget = current - change;
  const Vec3 t = (velocity + s.omega * change) * dt;
  velocity = (velocity - s.omega * t) * s.decay;
  Vec3 out = clampedTarget + (change + t) * s.decay;
  if (glm::dot(target - current, out - target) > 0.0f) {
    out = target;
    velocity = Vec3(0.0f);
  }
  return out;
}

float SmoothDampAngle(float currentDeg, float targetDeg, float& velocity, float smoothTime,
                      float dt, float maxSpeed) {
  return SmoothDamp(currentDeg, currentDeg + DeltaAngle(currentDeg, targetDeg), velocity,
                    smoothTime, dt, maxSpeed);
}

// ---- Rounding -----------------------------------------------------------------------

float RoundHalfEven(float v) {
  if (!std::isfinite(v)) return v;
  const float lower = std::floor(v);
  const float frac = v - lower;
  if (frac < 0.5f) return lower;
  if (frac > 0.5f) return lower + 1.0f;
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int RoundToInt(float v) {
  return SaturatingToInt(RoundHalfEven(v));
}
int FloorToInt(float v) {
  return SaturatingToInt(std::floor(v));
}
int CeilToInt(float v) {
  return SaturatingToInt(std::ceil(v));
}

}  // namespace pc
