#pragma once
// Shared internals of the physics module: how Bullet objects name their components, and
// which kinds of object may touch. Not for use outside engine/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace pc {

class Collider;
class Rigidbody;

// btCollisionObject::getUserIndex() tells what its user pointer is. Objects created by
// other code (0) are ignored by events and queries.
enum ObjectTag : int { kTagNone = 0, kTagBody = 1, kTagCollider = 2 };

// Broadphase groups. Only pairs that can matter are ever tested:
//   dynamic  - with everything
//   kinematic (kinematic bodies, static colliders that have moved) - dynamic, triggers
//   static   - dynamic
//   trigger on a body - dynamic, kinematic, triggers: never static geometry, which no
//            component listens for and which a car's volume would otherwise touch all the
//            way round its loop (the road slab, kerbs, walls beside the lane)
//   trigger without a body - dynamic, kinematic, triggers on a body
namespace group {
inline constexpr int kDynamic = 1 << 0;
inline constexpr int kKinematic = 1 << 1;
inline constexpr int kStatic = 1 << 2;
inline constexpr int kBodyTrigger = 1 << 3;
inline constexpr int kFreeTrigger = 1 << 4;
inline constexpr int kAll = kDynamic | kKinematic | kStatic | kBodyTrigger | kFreeTrigger;

inline constexpr int MaskOf(int g) {
  switch (g) {
    case kDynamic: return kAll;
    case kKinematic: return kDynamic | kBodyTrigger | kFreeTrigger;
    case kStatic: return kDynamic;
    case kBodyTrigger: return kAll & ~kStatic;
    case kFreeTrigger: return kDynamic | kKinematic | kBodyTrigger;
    default: return 0;
  }
}
}  // namespace group

// The collider a contact or ray names on `object`; `index` is Bullet's child index for a
// compound. Null for objects that are not ours.
Collider* ColliderOf(const btCollisionObject* object, int index);
// The body an object belongs to (its own, or the one its trigger follows).
Rigidbody* BodyOf(const btCollisionObject* object);

// Keeps a trigger that follows a body from reporting that same body.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

}  // namespace pc
