#pragma once
// The on-screen pedals' look: the accelerator and brake pedal images play a clip when their
// button goes down ("GasAnim", "FrenAnim") and another when it comes up ("GasAnim2",
// "FrenAnim2"). The pedal buttons call GasPress / FrenPress when pressed and GasPress2 /
// FrenPress2 when released; the driving itself reads the pedals' controls, not this.
// A missing player is skipped. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class Animation;

class GasFrenScript final : public Component {
 public:
  PC_COMPONENT(GasFrenScript)
  GasFrenScript();

  Ref<Animation> gasA;   // the accelerator pedal image's player
  Ref<Animation> frenA;  // the brake pedal image's player

  void GasPress();
  void GasPress2();
  void FrenPress();
  void FrenPress2();
};

}  // namespace pc
