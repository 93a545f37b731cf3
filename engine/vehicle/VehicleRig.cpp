/*
 * Owns a raycast vehicle and its ray caster, and keeps them in step with the body, the physics
 * world and the owner's enabled state. Ensure builds both on first use and attaches them; LiveBody
 * drops them when the body no longer matches. The world holds only a plain pointer to the vehicle,
 * so Drop detaches before it frees anything.
 */
#include "engine/vehicle/VehicleRig.hpp"

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/GroundRaycaster.hpp"
#include "engine/vehicle/RestingVehicle.hpp"

namespace pc {

VehicleRig::VehicleRig(const Component& owner) : owner_(owner) {}

VehicleRig::~VehicleRig() {
  Detach();
}

Rigidbody* VehicleRig::LiveBody() {
  Rigidbody* b = body.get();
  // Bullet's vehicle keeps the chassis it was built on: once that body is gone (or has
  // been rebuilt), the vehicle must leave the world before the world steps it again.
  if (vehicle_ && (!b || vehicle_->getRigidBody() != b->bulletBody())) Drop();
  return b;
}

// An existing vehicle is kept and `settings` is ignored, so changed settings take effect only
// after Drop.
bool VehicleRig::Ensure(const CarSettings& settings) {
  Rigidbody* b = LiveBody();
  if (vehicle_) {
    Attach();
    return true;
  }
  if (!b || !b->bulletBody()) return false;
  world_ = owner_.engine().service<PhysicsWorld>();
  if (!world_) return false;
  btRigidBody* chassis = b->bulletBody();
  // The vehicle keeps a raw pointer to this ray caster, which must therefore outlive it: Drop
  // resets the vehicle first, and the member order does the same on destruction.
  raycaster_ = std::make_unique<SolidGroundRaycaster>(world_->bulletWorld(), chassis);
  // Bullet's chassis frame sits at the centre of mass; wheels are given from the object.
  vehicle_ = BuildRaycastVehicle(settings, chassis, raycaster_.get(), world_, b->centerOfMass(),
                                 glm::length(world_->gravity()));
  vehicle_->restWhenAsleep = restWhenAsleep_;
  Attach();
  return true;
}

void VehicleRig::Attach() {
  // LiveBody may drop the vehicle, so `vehicle_` is tested after it. The `attached_` test keeps
  // the same action from being added twice.
  if (attached_ || !LiveBody() || !vehicle_ || !WorldAlive() || !owner_.enabled()) return;
  world_->bulletWorld()->addAction(vehicle_.get());
  attached_ = true;
}

void VehicleRig::Detach() {
  if (!attached_) return;
  // When the world is no longer the registered service there is nothing to remove from, and only
  // the flag is cleared.
  if (WorldAlive()) world_->bulletWorld()->removeAction(vehicle_.get());
  attached_ = false;
}

void VehicleRig::Drop() {
  Detach();
  vehicle_.reset();
  raycaster_.reset();
}

btRaycastVehicle* VehicleRig::vehicle() const {
  return vehicle_.get();
}

uint64_t VehicleRig::raysCast() const {
  return raycaster_ ? raycaster_->raysCast() : 0;
}

void VehicleRig::SetRestWhenAsleep(bool on) {
  restWhenAsleep_ = on;
  if (vehicle_) vehicle_->restWhenAsleep = on;
}

bool VehicleRig::resting() const {
  return vehicle_ && vehicle_->resting();
}

int VehicleRig::WheelsOnGround() const {
  if (!vehicle_ || !body) return 0;
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  return n;
}

bool VehicleRig::WorldAlive() const {
  // The stored pointer is only compared here, not followed, so the test works even after that
  // world is destroyed.
  return world_ && owner_.engine().service<PhysicsWorld>() == world_;
}

}  // namespace pc
