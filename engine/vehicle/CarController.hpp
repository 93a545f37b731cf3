#pragma once
// A drivable car on Bullet's raycast vehicle: one rigid body (the Rigidbody on the same
// object, with its colliders) carried by suspension rays at each wheel.
//
// Each physics step, before the world steps, the car turns `controls` into engine force,
// brakes and a steering angle: the engine force fades to nothing at the top speed, the
// steering lock narrows with speed (so the car is nimble when slow and calm when fast) and
// the wheels turn at a limited rate. The brake pedal held at a standstill reverses.
// A kinematic body (a car frozen by a mission) simply does not move.
//
// Needs: a Rigidbody on the object, and a PhysicsWorld installed before the car starts.
// Without a body it logs an error and does nothing. The body is held as a handle: a car
// whose body is destroyed later takes its vehicle out of the world at its next step and
// then does nothing (no forces, speeds of zero), as if it had none. Main thread only.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/vehicle/CarControls.hpp"
#include "engine/vehicle/CarSettings.hpp"
#include "engine/vehicle/VehicleRig.hpp"

namespace pc {

class Rigidbody;
class SceneObject;

class CarController final : public Component {
 public:
  PC_COMPONENT(CarController)
  CarController();
  ~CarController() override;

  CarSettings settings;  // read when the car starts; call ApplySettings() after a change
  CarControls controls;  // written by whoever drives, every frame
  // Optional wheel models, one per wheel in settings order; each is posed every frame to its
  // wheel's place, steering and spin on the body as it is shown (interpolated or not).
  std::vector<Ref<SceneObject>> wheelVisuals;

  void ApplySettings();

  // Speed along the car's forward axis, signed (backwards is negative).
  float speedKmh() const;
  float forwardSpeed() const;  // m/s
  float steerAngleDegrees() const { return steerDegrees_; }
  int wheelsOnGround() const;
  bool reversing() const { return reversing_; }
  // With SetRestWhenAsleep(true): at rest with no input the body falls asleep and the car
  // casts no suspension rays until input, a hit, or something moving under or near it
  // wakes it (RestingVehicle.hpp). Off by default: the screen-driven campaign's free drive
  // plays differently with it, which is not yet understood.
  bool resting() const { return rig_.resting(); }
  uint64_t groundRaysCast() const { return rig_.raysCast(); }  // since the vehicle was built
  void SetRestWhenAsleep(bool on) { rig_.SetRestWhenAsleep(on); }

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnFixedStep() override;
  void OnLateFrame() override;

 private:
  VehicleRig rig_{*this};
  bool started_ = false;
  bool reversing_ = false;
  float steerDegrees_ = 0.f;
};

}  // namespace pc
