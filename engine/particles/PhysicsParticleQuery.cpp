#include "engine/particles/PhysicsParticleQuery.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace pc {

namespace {
// Bullet's default ray caster misses a convex surface that lies within about its collision
// margin (0.04 m) of the ray's origin, so a particle that ended its last step just short of
// a wall would pass through it. Each ray starts this far behind the particle instead, and
// hits behind the particle's real start (a surface it has just bounced off) are passed over.
constexpr float kLeadIn = 0.05f;
constexpr float kBehindTolerance = 1e-4f;
}  // namespace

bool PhysicsParticleQuery::Segment(const ParticleSegment& s, ParticleHit& out) {
  const Vec3 d = s.to - s.from;
  const float len = glm::length(d);
  if (!(len > 0.f)) return false;
  const Vec3 dir = d / len;
  const Vec3 start = s.from - dir * kLeadIn;
  const float reach = len + kLeadIn;
  QueryFilter filter;
  filter.layerMask = s.layerMask;
  filter.triggers = s.hitTriggers ? TriggerQuery::Collide : TriggerQuery::Ignore;

  auto usable = [&](const RaycastHit& h) {
    return h.distance >= kLeadIn - kBehindTolerance && !InTree(h.object.get(), s.ignoreTree);
  };
  auto take = [&](const RaycastHit& h) {
    out.point = h.point;
    out.normal = h.normal;
    out.distance = std::max(0.f, h.distance - kLeadIn);
    out.collider = h.collider.get();
    out.object = h.object;
    return true;
  };
  RaycastHit hit;
  if (!world_->Raycast(start, dir, reach, hit, filter)) return false;
  if (usable(hit)) return take(hit);
  // The nearest hit is our own tree or behind the particle: look past it (rare, so the
  // longer query).
  for (const RaycastHit& h : world_->RaycastAll(start, dir, reach, filter))
    if (usable(h)) return take(h);
  return false;
}

}  // namespace pc
