#pragma once
// The patrol car's water cannon as the player works it from the water view.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/input/ControlMap.hpp"

namespace pc {

class ParticleSystem;
class SceneObject;

// The car's water cannon: while its view camera is on and the "spray" control is held the
// jet sprays; "steer" turns the turret and "throttle"/"brake" raise and lower it. The
// driver's input is off meanwhile (the same controls would drive the car), and comes back
// as it was when the view closes. Pitch is the jet's elevation in degrees, up positive:
// at the resting 2 degrees the jet (see scenes/cars/WaterCannon.hpp) comes down on a
// wreck 17 to 29 m ahead, the distance a driver stops short of a fire.
class WaterCannon final : public Component {
 public:
  PC_COMPONENT(WaterCannon)
  WaterCannon() { UseSteps(kFrameStep); }
  Ref<SceneObject> view;    // the cannon's camera object: the cannon works while it is on
  Ref<SceneObject> turret;  // turned by the controls
  Ref<ParticleSystem> jet;
  Ref<SceneObject> driver;  // the car's input object, off while the cannon is in use
  float rate = 120.f;       // particles per second while spraying: an unbroken jet
  float turnSpeed = 45.f;   // degrees of yaw per second: 0.8 m a second at 25 m ...
  float pitchSpeed = 12.f;  // ... and of pitch: the aim point walks about 10 m a second
  float yaw = 0.f, pitch = 2.f;
  static constexpr float kMinPitch = -20.f, kMaxPitch = 25.f, kMaxYaw = 120.f;
  bool spraying() const { return spraying_; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  const ControlMap* controls_ = nullptr;  // looked up once, with the ids of its controls
  ControlId steer_ = kNoControl, throttle_ = kNoControl, brake_ = kNoControl, spray_ = kNoControl;
  bool spraying_ = false;
  bool viewOn_ = false;
  bool driverWasOn_ = false;
};

}  // namespace pc
