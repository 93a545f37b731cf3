#include "engine/vehicle/GroundRaycaster.hpp"

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

namespace pc {

void* SolidGroundRaycaster::castRay(const btVector3& from, const btVector3& to,
                                    btVehicleRaycasterResult& result) {
  struct Callback final : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* self;
    Callback(const btVector3& a, const btVector3& b, const btCollisionObject* s)
        : ClosestRayResultCallback(a, b), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o == self || !o->hasContactResponse()) return false;
      return ClosestRayResultCallback::needsCollision(proxy);
    }
  } cb(from, to, self_);
  world_->rayTest(from, to, cb);
  if (!cb.hasHit()) return nullptr;
  const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
  result.m_hitPointInWorld = cb.m_hitPointWorld;
  result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
  result.m_distFraction = cb.m_closestHitFraction;
  // The vehicle needs a rigid body to push against; static colliders without one use
  // Bullet's shared fixed body.
  return const_cast<btRigidBody*>(body ? body : &btTypedConstraint::getFixedBody());
}

}  // namespace pc
