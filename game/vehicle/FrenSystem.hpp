#pragma once
// The patrol car's brake and reversing lamps. At the start it finds the first active objects
// tagged "SolFren", "SagFren", "SolReverse" and "SagReverse" and switches all four off, so
// the lamps start dark whatever the model says.
//
// The brake lamps light while the brake button is held (the handlers FrenPress / FrenRelease)
// and, with `car` set, while the car's own brake control is pressed — so the keyboard, a
// controller and the HUD pedal light them alike. The brake pedal held at a standstill backs
// the car up: then it is not braking, and the reversing lamps light instead, for as long as
// the car is in reverse and backing (or the pedal held). ReverseON / ReverseOFF switch the
// reversing lamps by hand for a car without a controller.
//
// Per frame it reads the car's controls struct through its handle and switches a lamp only
// when its state changes. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class CarController;

class FrenSystem final : public Component {
 public:
  PC_COMPONENT(FrenSystem)
  FrenSystem();

  // A pedal at or above this counts as pressed (the car itself acts on the same threshold).
  static constexpr float kPedalPressed = 0.05f;
  // Backing up: faster than this backwards along the car (m/s).
  static constexpr float kBackingSpeed = 0.1f;

  Ref<SceneObject> solFren, sagFren;        // brake lamps
  Ref<SceneObject> solReverse, sagReverse;  // reversing lamps
  Ref<CarController> car;                   // optional: the lamps follow its controls

  void FrenPress();    // the brake button went down
  void FrenRelease();  // ... and up
  void ReverseON();
  void ReverseOFF();

  bool brakeLit() const { return brakeLit_; }
  bool reverseLit() const { return reverseLit_; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void ShowBrake(bool on);
  void ShowReverse(bool on);

  bool held_ = false;  // the HUD brake button
  bool manualReverse_ = false;
  bool brakeLit_ = false;
  bool reverseLit_ = false;
};

}  // namespace pc
