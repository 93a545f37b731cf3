#pragma once
// The player at the wheel: at each physics step it copies the named controls "steer",
// "throttle", "brake" and "handbrake" of the ControlMap service into its car's controls.
// The keyboard, a game controller and the on-screen pedals and wheel all arrive through those
// controls, so this is the only place the player's driving is read.
//
// Put it on an object of its own below the car (the scene's "Driver"): the boarding logic
// switches whole objects, and while the officer is on foot this object is off. Switched off,
// it lets go of the wheel and the pedals and pulls the handbrake, so a car left standing
// stays where it was left.
//
// It rides the motorbike the same way (`bike` instead of `car`): the bike reads the same
// controls struct. Switched on and off, it tells the bike that it is ridden or left, so that
// a bike left standing goes back on its stand.
//
// With no ControlMap service when it starts (a headless scene without input) it does
// nothing. The ControlMap must outlive the scene. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/input/ControlMap.hpp"
#include "engine/vehicle/CarControls.hpp"

namespace pc {

class CarController;
class MotorbikeController;

class PlayerCarInput final : public Component {
 public:
  PC_COMPONENT(PlayerCarInput)
  PlayerCarInput();

  // The car driven; when empty at the start, the CarController on this object or the
  // nearest one above it.
  Ref<CarController> car;
  // The motorbike ridden, when set (then `car` is not looked up).
  Ref<MotorbikeController> bike;

  bool hasControls() const { return map_ != nullptr; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFixedStep() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  CarControls* Controls() const;

  ControlMap* map_ = nullptr;
  ControlId steer_ = kNoControl;
  ControlId throttle_ = kNoControl;
  ControlId brake_ = kNoControl;
  ControlId handbrake_ = kNoControl;
};

}  // namespace pc
