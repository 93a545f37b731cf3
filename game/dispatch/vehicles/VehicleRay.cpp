/*
 * Casts rays that pass through the casting vehicle, telling its own parts by walking up their
 * parents, and reduces a rotation to its level heading.
 */
#include "game/dispatch/vehicles/VehicleRay.hpp"

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace pc {

bool IsPartOf(const SceneObject* o, const SceneObject& self) {
  for (; o; o = o->parent())
    if (o == &self) return true;
  return false;
}

bool RaycastIgnoringSelf(PhysicsWorld* world, const SceneObject& self, const Vec3& origin,
                         const Vec3& direction, float maxDistance, RaycastHit& hit) {
  if (!world) return false;
  // Taking the first foreign hit as the nearest relies on RaycastAll returning hits in order of
  // distance.
  for (RaycastHit& h : world->RaycastAll(origin, direction, maxDistance)) {
    if (IsPartOf(h.object.get(), self)) continue;
    // Catches a collider outside the hierarchy whose body is inside it.
    if (const Rigidbody* b = h.body.get(); b && IsPartOf(&b->object(), self)) continue;
    hit = h;
    return true;
  }
  return false;
}

Vec3 HeadingOf(const Quat& rotation) {
  return Rotate(AngleAxis(EulerAngles(rotation).y, Up()), Forward());
}

}  // namespace pc
