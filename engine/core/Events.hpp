#pragma once
// Data of the physics callbacks. Collected during a fixed step and delivered after it on
// the main thread; every field is a copy or a handle, safe to keep.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class SceneObject;
class Component;

struct TriggerEvent {
  Ref<SceneObject> other;  // the object that carries the other collider
  Ref<Component> otherCollider;
  // Copies taken when the event was raised: readable after the other side is destroyed.
  std::string otherTag;   // the other object's tag
  std::string otherName;  // the other object's name
  bool otherIsTrigger = false;
  // An exit raised because the overlap was cut off rather than left: a collider of the
  // pair was disabled (itself, or its object or an ancestor deactivated), destroyed, or
  // changed between trigger and solid. `other` and `otherCollider` may read as empty.
  bool ended = false;
};

struct ContactEvent {
  Ref<SceneObject> other;
  Ref<Component> otherCollider;
  Ref<Component> otherBody;  // the other rigid body, empty for static geometry
  Vec3 point{0.f};           // first contact point, world space
  Vec3 normal{0.f, 1.f, 0.f};
  Vec3 relativeVelocity{0.f};
  float impulse = 0.f;  // total impulse of the contact (N*s)
};

struct ParticleContactEvent {
  Ref<SceneObject> other;  // the object hit by the particles
  Ref<Component> emitter;
  Vec3 point{0.f};
  int count = 1;  // particles that hit during the step
};

}  // namespace pc
