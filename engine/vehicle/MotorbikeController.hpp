#pragma once
// A rideable motorbike on Bullet's raycast vehicle: one rigid body (the Rigidbody on the same
// object, with its colliders) on two suspension rays in line, the front wheel steered and
// the rear one driven.
//
// It reads the same controls struct as the cars and turns it into force, brakes and a
// steering angle by the same rules (DriveInput.hpp): whoever drives a car (the player's
// input, an AI) rides the bike alike. Two wheels in line cannot hold a body up, so at each
// physics step, before the world steps, the body's roll is pulled back to the vertical by a
// damped spring on its roll rate (settings.uprightStiffness and uprightDamping): a knock or a
// ram rocks it and it stands again; it cannot fall over. The lean into a turn is shown, not
// simulated: `leanVisual` (the model) is rolled about the ground line by an angle that grows
// with the steering and the speed.
//
// The origin is on the ground between the wheels at rest: give the wheels their connection
// height from RestRideHeight (MotorbikeSettings::TwoWheels with that height).
// A kinematic body does not move; see SetRidden for the stand. Needs: a Rigidbody on the object,
// and a PhysicsWorld installed before it starts; without a body it logs an error and does nothing.
// Main thread only.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/vehicle/CarControls.hpp"
#include "engine/vehicle/MotorbikeSettings.hpp"
#include "engine/vehicle/VehicleRig.hpp"

namespace pc {

class Rigidbody;
class SceneObject;

class MotorbikeController final : public Component {
 public:
  PC_COMPONENT(MotorbikeController)
  MotorbikeController();
  ~MotorbikeController() override;

  MotorbikeSettings settings;   // read when the bike starts; call ApplySettings() after a change
  CarControls controls;         // written by whoever rides, every frame
  Ref<SceneObject> leanVisual;  // rolled by leanDegrees() about the object's forward axis
  // Wheel models, front then rear, children of the object or of `leanVisual`: posed every
  // frame at their suspension's height, the front one turned by the steering, both spun.
  std::vector<Ref<SceneObject>> wheelVisuals;

  void ApplySettings();

  // Whether someone rides it. Ridden, its body is dynamic. Left, it holds its rear brake and
  // goes on its stand once at rest on both wheels: the body turns kinematic and stays where
  // it is until ridden again. It starts as built (a builder may make the body kinematic: a
  // bike parked on its stand).
  void SetRidden(bool ridden);
  bool ridden() const { return ridden_; }

  float speedKmh() const;      // along the forward axis, signed (backwards is negative)
  float currentSpeed() const;  // km/h, unsigned: what the equipment panel compares
  float forwardSpeed() const;  // m/s, signed
  float steerAngleDegrees() const { return steerDegrees_; }
  float leanDegrees() const { return leanDegrees_; }  // shown lean, + to the right
  float rollDegrees() const;  // the body's roll off the vertical, + to the right
  int wheelsOnGround() const;
  bool reversing() const { return reversing_; }

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnFixedStep() override;
  void OnLateFrame() override;

 private:
  void HoldUpright(float dt);

  VehicleRig rig_{*this};
  bool started_ = false;
  bool reversing_ = false;
  bool ridden_ = false;
  float steerDegrees_ = 0.f;
  float leanDegrees_ = 0.f;
  float settled_ = 0.f;  // s at rest while left standing
};

}  // namespace pc
