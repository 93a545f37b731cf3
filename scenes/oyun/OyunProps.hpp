#pragma once
// Small components of the gameplay scene's content: the look of things the game's own
// components drive (the water cannon's jet, the speed readout).
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/input/ControlMap.hpp"

namespace pc {

class CarController;
class ParticleSystem;
class SceneObject;
class Slider;
class Text;

// The car's water cannon: while its view camera is on and the "spray" control is held the
// jet sprays; "steer" turns the turret and "throttle"/"brake" raise and lower it. The
// driver's input is off meanwhile (the same controls would drive the car), and comes back
// as it was when the view closes.
class WaterCannon final : public Component {
 public:
  PC_COMPONENT(WaterCannon)
  WaterCannon() { UseSteps(kFrameStep); }
  Ref<SceneObject> view;      // the cannon's camera object: the cannon works while it is on
  Ref<SceneObject> turret;    // turned by the controls
  Ref<ParticleSystem> jet;
  Ref<SceneObject> driver;    // the car's input object, off while the cannon is in use
  float rate = 90.f;          // particles per second while spraying
  float turnSpeed = 70.f;     // degrees per second
  float yaw = 0.f, pitch = -8.f;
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

// Shows a car's speed in km/h.
class SpeedReadout final : public Component {
 public:
  PC_COMPONENT(SpeedReadout)
  SpeedReadout() { UseSteps(kFrameStep); }
  Ref<CarController> car;
  Ref<Text> text;

 protected:
  void OnFrame() override;

 private:
  int shown_ = -1;
};

}  // namespace pc
