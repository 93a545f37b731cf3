#pragma once
// The Bullet raycast vehicle that a controller (the car's, the motorbike's) drives: built on
// the Rigidbody of the controller's object with the suspension, friction and wheels of a
// CarSettings, and put in the physics world while the controller is enabled. The body is
// held as a handle: once it is destroyed (or rebuilt), the vehicle leaves the world at the
// next LiveBody() or Ensure(), before the world steps it again. Internal to the vehicle
// kit. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/core/Handle.hpp"

class btRaycastVehicle;

namespace pc {

class Component;
class PhysicsWorld;
class Rigidbody;
class RestingRaycastVehicle;
class SolidGroundRaycaster;
struct CarSettings;

class VehicleRig {
 public:
  explicit VehicleRig(const Component& owner);
  ~VehicleRig();
  VehicleRig(const VehicleRig&) = delete;
  VehicleRig& operator=(const VehicleRig&) = delete;

  Ref<Rigidbody> body;  // set by the controller when it starts

  // The body while it lives; a vehicle built on a body that is gone is dropped first.
  Rigidbody* LiveBody();
  // Builds the vehicle from `settings` when there is none, and attaches it. False without
  // a live body or a physics world.
  bool Ensure(const CarSettings& settings);
  // Into the world while the owner is enabled; out of it.
  void Attach();
  void Detach();
  // Out of the world and gone; the next Ensure builds it anew (after a settings change).
  void Drop();

  btRaycastVehicle* vehicle() const;
  bool attached() const { return attached_; }
  int WheelsOnGround() const;
  // Suspension rays cast since the vehicle was built (none while it rests), and whether it
  // rests now: its chassis asleep, its rays not cast.
  uint64_t raysCast() const;
  bool resting() const;
  // True: the vehicle rests while its chassis sleeps (RestingVehicle.hpp); false, the
  // default: its rays are cast every step, asleep or not. Kept across rebuilds.
  void SetRestWhenAsleep(bool on);

 private:
  bool WorldAlive() const;

  const Component& owner_;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<SolidGroundRaycaster> raycaster_;
  std::unique_ptr<RestingRaycastVehicle> vehicle_;
  bool attached_ = false;
  bool restWhenAsleep_ = false;
};

}  // namespace pc
