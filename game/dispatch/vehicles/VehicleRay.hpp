#pragma once
// Forward-looking ray casts of the suspect vehicles. A vehicle's ray starts at its origin
// and can run through its own parts (a bumper, a cab, a trailer collider ahead of the
// origin); a vehicle that saw itself would sidestep or brake for ever. These helpers skip
// every collider of the vehicle's own hierarchy (and of its own body) and return the
// nearest other one.
#include "engine/core/Types.hpp"
#include "engine/physics/PhysicsQuery.hpp"

namespace pc {

class PhysicsWorld;
class SceneObject;

// True when `o` is `self` or one of its descendants.
bool IsPartOf(const SceneObject* o, const SceneObject& self);

// Nearest hit of a solid collider that is not part of `self` within `maxDistance` of
// `origin` along `direction`. False when there is none, or no world.
bool RaycastIgnoringSelf(PhysicsWorld* world, const SceneObject& self, const Vec3& origin,
                         const Vec3& direction, float maxDistance, RaycastHit& hit);

// The horizontal direction of travel of a rotation: its yaw applied to +Z. For a model
// pitched by -90 degrees (whose own forward axis points to the sky) this is still the way
// the vehicle is heading.
Vec3 HeadingOf(const Quat& rotation);

}  // namespace pc
