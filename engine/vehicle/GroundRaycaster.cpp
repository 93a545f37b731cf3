/*
 * Connects Bullet's raycast vehicle to the engine's settings and world. The builder converts the
 * settings into a vehicle with its wheels, and during each vehicle update the raycaster answers
 * that vehicle's suspension rays. The vehicle keeps plain pointers to the chassis and the
 * raycaster, so both must outlive it.
 */
#include "engine/vehicle/GroundRaycaster.hpp"

#include <algorithm>

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.hpp"
#include "engine/vehicle/CarSettings.hpp"
#include "engine/vehicle/RestingVehicle.hpp"

namespace pc {

void* SolidGroundRaycaster::castRay(const btVector3& from, const btVector3& to,
                                    btVehicleRaycasterResult& result) {
  ++rays_;
  struct Callback final : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* self;
    Callback(const btVector3& a, const btVector3& b, const btCollisionObject* s)
        : ClosestRayResultCallback(a, b), self(s) {}
    // Filtering before the hit test lets the ray go on to the road behind a trigger volume,
    // instead of ending at the volume.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o == self || !o->hasContactResponse()) return false;
      return ClosestRayResultCallback::needsCollision(proxy);
    }
  } cb(from, to, self_);
  world_->rayTest(from, to, cb);
  // Null tells the vehicle that this wheel is in the air.
  if (!cb.hasHit()) return nullptr;
  const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
  result.m_hitPointInWorld = cb.m_hitPointWorld;
  result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
  result.m_distFraction = cb.m_closestHitFraction;
  // The vehicle needs a rigid body to push against; static colliders without one use
  // Bullet's shared fixed body.
  return const_cast<btRigidBody*>(body ? body : &btTypedConstraint::getFixedBody());
}

std::unique_ptr<RestingRaycastVehicle> BuildRaycastVehicle(
    const CarSettings& settings, btRigidBody* chassis, btVehicleRaycaster* rays,
    const PhysicsWorld* world, const Vec3& centerOfMass, float gravity) {
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = settings.suspensionStiffness;
  tuning.m_suspensionCompression = settings.suspensionCompression;
  tuning.m_suspensionDamping = settings.suspensionDamping;
  tuning.m_maxSuspensionTravelCm = settings.maxSuspensionTravelCm;
  tuning.m_frictionSlip = settings.frictionSlip;
  const float weight = settings.mass * gravity;
  // For 1400 kg on four wheels at 9.81 m/s^2 the share is 3433.5 N, so a limit of 3 allows about
  // 10300 N. The max avoids dividing by zero when there are no wheels.
  const float share = weight / static_cast<float>(std::max<std::size_t>(settings.wheels.size(), 1));
  tuning.m_maxSuspensionForce = settings.suspensionForceLimit * share;
  auto vehicle = std::make_unique<RestingRaycastVehicle>(tuning, chassis, rays, world);
  vehicle->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
  for (const WheelSettings& w : settings.wheels) {
    // Bullet measures from the centre of mass: with that at y -0.35, a wheel mounted at y 0 is
    // added at 0.35.
    btWheelInfo& info = vehicle->addWheel(ToBt(w.connection - centerOfMass), btVector3(0, -1, 0),
                                          btVector3(-1, 0, 0), settings.suspensionRest,
                                          settings.wheelRadius, tuning, w.steered);
    // The tuning struct has no such field, so it is set on each wheel.
    info.m_rollInfluence = settings.rollInfluence;
  }
  return vehicle;
}

}  // namespace pc
