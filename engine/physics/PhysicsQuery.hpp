#pragma once
// Types of the physics queries (ray casts, overlaps) answered by PhysicsWorld.
#include <cstdint>

#include "engine/core/Handle.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class Collider;
class Rigidbody;
class SceneObject;

// Collider layers are 0..31; a query's mask has bit `layer` set for each layer it sees.
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr int kLayerCount = 32;

enum class TriggerQuery : uint8_t {
  Ignore,   // trigger colliders are invisible to the query (the default)
  Collide,  // trigger colliders are reported like solid ones
};

struct QueryFilter {
  uint32_t layerMask = kAllLayers;
  TriggerQuery triggers = TriggerQuery::Ignore;
};

// Rays longer than this (metres) are cut to it; an infinite maxDistance means this.
inline constexpr float kMaxRayDistance = 100000.f;

struct RaycastHit {
  Vec3 point{0.f};             // world space
  Vec3 normal{0.f, 1.f, 0.f};  // surface normal at the point, facing the ray's origin
  float distance = 0.f;        // metres from the ray's origin
  int triangleIndex = -1;      // for a MeshCollider hit, else -1
  Ref<Collider> collider;
  Ref<Rigidbody> body;      // the body the collider is part of; empty when static
  Ref<SceneObject> object;  // the object that carries the collider
};

}  // namespace pc
