/*
 * Lets a raycast vehicle skip its update while its chassis sleeps, and decides when it must
 * resume. On the first sleeping step Watch records a box around the chassis and wheels; on that
 * step and each later one SomethingChanged tests the box for vacated space, moving ground and
 * moving neighbours. A hit wakes the chassis and the normal update runs in the same step.
 */
#include "engine/vehicle/RestingVehicle.hpp"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace pc {

namespace {

// Boxes that merely touch count as overlapping.
bool Overlap(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin,
             const btVector3& bMax) {
  return aMin.x() <= bMax.x() && bMin.x() <= aMax.x() && aMin.y() <= bMax.y() &&
         bMin.y() <= aMax.y() && aMin.z() <= bMax.z() && bMin.z() <= aMax.z();
}

// Compares squared speeds, which spares the square roots: the limit of 0.05 becomes 0.0025. Either
// linear or angular speed is enough.
bool Moving(const btCollisionObject& o) {
  const btRigidBody* rb = btRigidBody::upcast(&o);
  if (!rb) return false;  // a bare collision object moves only through its transform
  const btScalar limit = RestingRaycastVehicle::kMovingSpeed;
  return rb->getLinearVelocity().length2() > limit * limit ||
         rb->getAngularVelocity().length2() > limit * limit;
}

// Finds a solid, moving object other than `self` among the broad phase's leaves.
struct MovingNearby final : btDbvt::ICollide {
  const btCollisionObject* self;
  bool found = false;
  explicit MovingNearby(const btCollisionObject* s) : self(s) {}
  void Process(const btDbvtNode* leaf) override {
    const auto* proxy = static_cast<const btDbvtProxy*>(leaf->data);
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o != self && o->hasContactResponse() && Moving(*o)) found = true;
  }
};

}  // namespace

// The cast leaves `broadphase_` null for any other kind of broad phase, and SomethingChanged then
// reports a change each time, so the vehicle does not stay at rest.
RestingRaycastVehicle::RestingRaycastVehicle(const btVehicleTuning& tuning, btRigidBody* chassis,
                                             btVehicleRaycaster* rays, const PhysicsWorld* world)
    : btRaycastVehicle(tuning, chassis, rays),
      world_(world),
      broadphase_(world && world->bulletWorld()
                      ? dynamic_cast<btDbvtBroadphase*>(world->bulletWorld()->getBroadphase())
                      : nullptr) {}

void RestingRaycastVehicle::updateAction(btCollisionWorld* collisionWorld, btScalar step) {
  btRigidBody* chassis = getRigidBody();
  if (!chassis->isActive() && collisionWorld && restWhenAsleep) {
    // The box is taken once per rest, since neither chassis nor wheels are updated until the
    // vehicle wakes.
    if (!resting_) {
      Watch();
      resting_ = true;
    }
    if (!SomethingChanged()) return;
    // Falls through to the update below, so the wheel contacts are fresh before this step's forces
    // are applied.
    chassis->activate(true);
  }
  resting_ = false;
  updateVehicle(step);
}

void RestingRaycastVehicle::Watch() {
  getRigidBody()->getAabb(watchMin_, watchMax_);
  for (int i = 0; i < getNumWheels(); ++i) {
    const btWheelInfo& w = getWheelInfo(i);
    // Longest reach of a wheel below its mount, with travel converted from cm to m: rest length
    // 0.22, travel 18 cm and radius 0.32 give 0.22 + 0.18 + 0.32 = 0.72 m.
    const btScalar reach =
        w.m_suspensionRestLength1 + w.m_maxSuspensionTravelCm * btScalar(0.01) + w.m_wheelsRadius;
    const btVector3& top = w.m_raycastInfo.m_hardPointWS;
    const btVector3 bottom = top + w.m_raycastInfo.m_wheelDirectionWS * reach;
    watchMin_.setMin(top);
    watchMin_.setMin(bottom);
    watchMax_.setMax(top);
    watchMax_.setMax(bottom);
  }
  const btVector3 margin(kWatchMargin, kWatchMargin, kWatchMargin);
  watchMin_ -= margin;
  watchMax_ += margin;
}

bool RestingRaycastVehicle::SomethingChanged() const {
  // First what left: a ground object that is gone must not be looked at below.
  if (world_)
    for (const PhysicsWorld::Bounds& b : world_->vacated())
      if (Overlap(watchMin_, watchMax_, ToBt(b.min), ToBt(b.max))) return true;
  // A wheel in the air has no ground object and is passed over.
  for (int i = 0; i < getNumWheels(); ++i)
    if (const auto* ground =
            static_cast<const btRigidBody*>(getWheelInfo(i).m_raycastInfo.m_groundObject);
        ground && Moving(*ground))
      return true;
  // Bodies that moved lately are in the broad phase's dynamic set; resting ones leave it
  // after two steps, so this looks at few leaves.
  if (!broadphase_) return true;  // cannot tell: stay awake
  // The chassis is excluded, or it could find itself inside its own box.
  MovingNearby probe(getRigidBody());
  const btDbvtVolume space = btDbvtVolume::FromMM(watchMin_, watchMax_);
  broadphase_->m_sets[0].collideTV(broadphase_->m_sets[0].m_root, space, probe);
  return probe.found;
}

}  // namespace pc
