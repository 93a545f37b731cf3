#pragma once
// Vector and rotation helpers for the game world.
//
// World axes: +Y up, +Z forward, +X right (left-handed). Angles at this API are in
// degrees; a positive angle about an axis turns +Z towards +X about Y, +Y towards +Z
// about X (so a positive pitch tips the nose down) and +X towards +Y about Z.
// Euler angles are applied roll (Z) first, then pitch (X), then yaw (Y):
//   Euler(pitch, yaw, roll) == AngleAxis(yaw, Up()) * AngleAxis(pitch, Right()) *
//                              AngleAxis(roll, Forward())
// All functions are pure and safe from any thread.
#include "engine/core/Types.hpp"  // Vec2, Vec3, Vec4, Quat, Mat4 (glm)

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace pc {

using Mat3 = glm::mat3;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr Vec3 Forward() {
  return {0.0f, 0.0f, 1.0f};
}
constexpr Vec3 Back() {
  return {0.0f, 0.0f, -1.0f};
}
constexpr Vec3 Up() {
  return {0.0f, 1.0f, 0.0f};
}
constexpr Vec3 Down() {
  return {0.0f, -1.0f, 0.0f};
}
constexpr Vec3 Right() {
  return {1.0f, 0.0f, 0.0f};
}
constexpr Vec3 Left() {
  return {-1.0f, 0.0f, 0.0f};
}
inline Quat QuatIdentity() {
  return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// ---- Rotations -------------------------------------------------------------------
Quat Euler(float pitchDeg, float yawDeg, float rollDeg);
inline Quat Euler(const Vec3& pitchYawRollDeg) {
  return Euler(pitchYawRollDeg.x, pitchYawRollDeg.y, pitchYawRollDeg.z);
}
// (pitch, yaw, roll) in degrees, each in [0, 360), such that Euler() of the result gives
// the same rotation. At a pitch of ±90 (gimbal lock) the roll is reported as 0.
Vec3 EulerAngles(const Quat& q);
// Identity for a zero axis.
Quat AngleAxis(float angleDeg, const Vec3& axis);
// Rotation that turns Forward() onto `forward` with its up as close to `up` as possible.
// Identity for a zero forward; when `forward` is parallel to `up`, the shortest turn from
// Forward() onto `forward`.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up());
// Shortest rotation that turns direction `from` onto `to` (identity when either is zero).
Quat FromToRotation(const Vec3& from, const Vec3& to);
inline Vec3 Rotate(const Quat& q, const Vec3& v) {
  return q * v;
}
// Heading of a direction about Y in degrees, in [0, 360): 0 along +Z, 90 along +X.
// The Y component is ignored; 0 for a vertical or zero direction.
float Yaw(const Vec3& direction);
// Heading of a direction about Y in degrees, in [-180, 180]: 0 along +Z, 90 along +X,
// -90 along -X (the angle AngleAxis(heading, Up()) turns Forward() by). The Y component
// is ignored; 0 for a vertical or zero direction. Yaw() gives the heading in [0, 360).
float Heading(const Vec3& direction);
// Angle between two rotations in degrees, in [0, 180].
float Angle(const Quat& a, const Quat& b);

// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);

// ---- Scalars and vectors ------------------------------------------------------------
inline float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}

inline float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t) {
  return a + (b - a) * t;
}
inline Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}
inline Vec2 Lerp(const Vec2& a, const Vec2& b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}
// The vector on the ground plane: its Y set to 0.
inline Vec3 Flatten(Vec3 v) {
  v.y = 0.0f;
  return v;
}
// Distance between two points measured on the ground plane (X and Z only).
inline float FlatDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);

// Steps `current` towards `target` by at most maxDelta (a negative maxDelta moves away).
float MoveTowards(float current, float target, float maxDelta);
inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len == 0.0f || len <= maxDelta) return target;
  return current + d / len * maxDelta;
}

// t wrapped into [0, length) for a positive length.
float Repeat(float t, float length);
// Shortest signed turn from `current` to `target` in degrees, in [-180, 180].
float DeltaAngle(float currentDeg, float targetDeg);
// Interpolates angles along the shorter turn; t clamped to [0, 1]. The result is not wrapped.
float LerpAngle(float aDeg, float bDeg, float t);
float MoveTowardsAngle(float currentDeg, float targetDeg, float maxDeltaDeg);
// Equal within 1e-6 relative to the larger magnitude (about 8 float ulps), or within
// 1e-6 absolute near zero.
bool Approximately(float a, float b);

// Critically damped spring towards `target`, reaching it in about `smoothTime` seconds.
// `velocity` is the caller's state (units per second) and is updated. dt in seconds.
// The change per call is limited so that the speed stays at most maxSpeed.
// Never overshoots: on passing the target it lands on it with zero velocity.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = kInfinity);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = kInfinity);
// SmoothDamp for angles in degrees, following the shorter turn. The result is not wrapped.
float SmoothDampAngle(float currentDeg, float targetDeg, float& velocity, float smoothTime,
                      float dt, float maxSpeed = kInfinity);

// ---- Quaternion blend ----------------------------------------------------------------
// Normalised linear interpolation along the shorter arc; t is clamped to [0, 1]. Inline:
// a traffic car blends its heading each frame.
inline Quat Lerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  const Quat end = glm::dot(a, b) < 0.0f ? -b : b;
  const Quat mixed(a.w + (end.w - a.w) * t, a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t,
                   a.z + (end.z - a.z) * t);
  return glm::normalize(mixed);
}

// ---- Rounding -----------------------------------------------------------------------
// Nearest integer with halves going to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
// Independent of the floating-point rounding mode. NaN and infinities are returned as-is.
float RoundHalfEven(float v);
// The *ToInt functions saturate at the int range; NaN gives 0.
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);

}  // namespace pc
