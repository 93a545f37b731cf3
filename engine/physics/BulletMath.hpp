#pragma once
// Conversions between the engine's glm types and Bullet's. Both use the same vector
// algebra (q * v * q^-1, column vectors), so no axis flips are needed.
// Internal to the physics module; game code that drives Bullet directly may use it too.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Types.hpp"

namespace pc {

inline btVector3 ToBt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

inline Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace pc
