#pragma once
// The collision test particles need: the first collider on a segment. ParticleSystemsUpdate
// asks the engine service Engine::service<ParticleCollisionQuery>() when one is set (tests,
// special worlds), and otherwise the PhysicsWorld service through PhysicsParticleQuery;
// with neither, particles with collision on fly through everything.
#include <cstdint>

#include "engine/core/Handle.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class SceneObject;
class Component;

struct ParticleSegment {
  Vec3 from{0.f};  // world space
  Vec3 to{0.f};
  // Colliders on this object or below it are passed through (the emitter's own tree);
  // null for none.
  const SceneObject* ignoreTree = nullptr;
  uint32_t layerMask = 0xffffffffu;  // collider layers seen, bit per layer
  bool hitTriggers = false;
};

struct ParticleHit {
  Vec3 point{0.f};             // world space
  Vec3 normal{0.f, 1.f, 0.f};  // unit, world space, facing the segment's start
  float distance = 0.f;        // metres from the segment's start
  Ref<Component> collider;
  Ref<SceneObject> object;  // the object that carries the collider
};

class ParticleCollisionQuery {
 public:
  virtual ~ParticleCollisionQuery() = default;
  // The first collider the segment meets; false when none. Main thread, during the
  // particle step.
  virtual bool Segment(const ParticleSegment& segment, ParticleHit& out) = 0;
};

// True when `o` is `tree` or below it.
bool InTree(const SceneObject* o, const SceneObject* tree);

}  // namespace pc
