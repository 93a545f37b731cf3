// Ray casts and overlap tests of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsInternal.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace pc {

namespace {

// Whether a query with `f` may see the object at all (per collider checks come later).
bool ObjectVisible(const btCollisionObject* o, const QueryFilter& f) {
  switch (o->getUserIndex()) {
    case kTagBody: return true;  // a body's compound holds solid colliders only
    case kTagCollider:
      return f.triggers == TriggerQuery::Collide ||
             !static_cast<const Collider*>(o->getUserPointer())->isTrigger();
    default: return false;
  }
}

bool ColliderVisible(const Collider* c, const QueryFilter& f) {
  // The null test comes first because ColliderOf may find nothing. Layer 3 is seen when bit 3
  // (value 8) of the mask is set.
  return c && (f.layerMask & (1u << c->layer())) &&
         (f.triggers == TriggerQuery::Collide || !c->isTrigger());
}

struct RayHitRecord {
  // Share of the ray's length, 0 at the origin and 1 at its end.
  float fraction;
  Vec3 normal;
  Collider* collider;
  int triangle;
};

// Gathers hits from Bullet's ray test: just the nearest one, or every one when all_ is set.
class RayCollector final : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const QueryFilter& f, bool all) : filter_(f), all_(all) {}

  // Replaces Bullet's group and mask test, so broadphase groups do not limit what a query sees.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectVisible(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // Bullet puts the child index of a compound or the triangle of a mesh in the same field, and
    // sends no info for a plain shape.
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOf(r.m_collisionObject, index);
    // Returning the fraction unchanged ignores this hit without shortening the ray, so colliders
    // behind a filtered one are still found.
    if (!ColliderVisible(c, filter_)) return m_closestHitFraction;
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0.f) n.normalize();
    // Only for a static-only collider is the index a triangle; for a body's part it is the child
    // number.
    const int triangle = c->staticOnly() ? index : -1;
    if (all_) {
      hits.push_back({r.m_hitFraction, FromBt(n), c, triangle});
      return m_closestHitFraction;  // stays 1: every hit is reported
    }
    if (hits.empty())
      hits.push_back({r.m_hitFraction, FromBt(n), c, triangle});
    else
      hits[0] = {r.m_hitFraction, FromBt(n), c, triangle};
    // Shortens the ray to this hit. Bullet then reports only nearer ones, which is why hits[0] is
    // replaced above without a comparison.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }

  std::vector<RayHitRecord> hits;

 private:
  QueryFilter filter_;
  bool all_;
};

// Collects the colliders that touch the probe, each once however many contact points it has.
class SphereCollector final : public btCollisionWorld::ContactResultCallback {
 public:
  SphereCollector(const btCollisionObject& probe, const QueryFilter& f)
      : probe_(probe), filter_(f) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectVisible(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are close but still apart: a distance of 0.01 is skipped, 0
    // or -0.02 counts.
    if (cp.getDistance() > 0.f) return 0.f;
    // Bullet may pass the pair in either order, and the child index must come from the same side
    // as the other object.
    const bool probeFirst = w0->getCollisionObject() == &probe_;
    const btCollisionObject* other =
        probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = ColliderOf(other, probeFirst ? index1 : index0);
    if (ColliderVisible(c, filter_) && std::find(found.begin(), found.end(), c) == found.end())
      found.push_back(c);
    return 0.f;
  }

  std::vector<Collider*> found;

 private:
  const btCollisionObject& probe_;
  QueryFilter filter_;
};

// Checks a ray and works out its two ends. False means there is nothing to test, and the outputs
// are then not to be used.
bool RayEnds(const Vec3& origin, const Vec3& direction, float maxDistance, btVector3& from,
             btVector3& to, float& length) {
  const float dl = glm::length(direction);
  // The negated comparison also catches a NaN length.
  if (!(dl > 1e-8f) || !std::isfinite(dl) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
      !std::isfinite(origin.z)) {
    log::Warning("Raycast: the origin and direction must be finite and the direction non-zero");
    return false;
  }
  if (!(maxDistance > 0.f)) return false;  // an empty ray hits nothing
  length = std::min(maxDistance, kMaxRayDistance);
  from = ToBt(origin);
  // Dividing by dl makes the direction's length irrelevant: (0, 0, 2) with a distance of 10 is
  // scaled by 5 and ends 10 away.
  to = ToBt(origin + direction * (length / dl));
  return true;
}

// The collider is never null here, as the collector drops hits that name none.
RaycastHit MakeHit(const RayHitRecord& h, const btVector3& from, const btVector3& to,
                   float length) {
  RaycastHit out;
  out.point = FromBt(from.lerp(to, h.fraction));
  out.normal = h.normal;
  // A fraction of 0.25 on a ray 40 long is a distance of 10.
  out.distance = h.fraction * length;
  out.triangleIndex = h.triangle;
  out.collider = h.collider;
  out.body = h.collider->attachedRigidbody();
  out.object = &h.collider->object();
  return out;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit& hit, const QueryFilter& filter) {
  btVector3 from, to;
  float length = 0.f;
  if (!RayEnds(origin, direction, maxDistance, from, to, length)) return false;
  // Brings in colliders and bodies added or changed since the last step. SyncPoses is not run, so
  // an object that has only moved may still be tested at its old pose.
  SyncStructure();
  RayCollector rc(filter, false);
  world_->rayTest(from, to, rc);
  if (rc.hits.empty()) return false;
  hit = MakeHit(rc.hits[0], from, to, length);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, const QueryFilter& filter) {
  std::vector<RaycastHit> out;
  btVector3 from, to;
  float length = 0.f;
  if (!RayEnds(origin, direction, maxDistance, from, to, length)) return out;
  SyncStructure();
  RayCollector rc(filter, true);
  world_->rayTest(from, to, rc);
  // The collector's hits come in no useful order; nearest first is what lets the loop below keep
  // the first hit of each collider.
  std::stable_sort(
      rc.hits.begin(), rc.hits.end(),
      [](const RayHitRecord& a, const RayHitRecord& b) { return a.fraction < b.fraction; });
  // One hit per collider, its nearest (a mesh reports every triangle the ray crosses).
  std::vector<const Collider*> seen;
  // For a mesh crossed at 0.2 and 0.6 with a box at 0.4, the result is the mesh at 0.2, then the
  // box.
  for (const RayHitRecord& h : rc.hits) {
    if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
    seen.push_back(h.collider);
    out.push_back(MakeHit(h, from, to, length));
  }
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   const QueryFilter& filter) {
  // Written so that a NaN radius fails as well.
  if (!(radius >= 0.f) || !std::isfinite(radius) || !std::isfinite(center.x) ||
      !std::isfinite(center.y) || !std::isfinite(center.z)) {
    log::Warningf("OverlapSphere: radius {} must be finite and not negative", radius);
    return {};
  }
  SyncStructure();
  // A radius of 0 is allowed and tested as a tiny sphere, so it acts as a point query.
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe is never added to the world: it lives on the stack for this one test, and other
  // queries cannot see it.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  SphereCollector sc(probe, filter);
  world_->contactTest(&probe, sc);
  // A member of a local is not moved on return by itself, so without std::move the vector would be
  // copied.
  return std::move(sc.found);
}

}  // namespace pc
