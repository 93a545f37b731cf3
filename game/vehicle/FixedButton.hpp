#pragma once
// Whether a HUD widget is held: `Pressed` is true from a pointer's press on the widget to
// that pointer's release (wherever it is released). Put it on the widget's own object.
// Main thread only.
#include "engine/core/Component.hpp"
#include "engine/ui/PointerTargets.hpp"

namespace pc {

class FixedButton final : public Component, public PointerPressTarget, public PointerReleaseTarget {
 public:
  PC_COMPONENT(FixedButton)

  bool Pressed = false;

  void OnPointerPress(const PointerData&) override { Pressed = true; }
  void OnPointerRelease(const PointerData&) override { Pressed = false; }
  void Inspect(Inspection& out) const override { out.Add("Pressed", Pressed); }

 protected:
  // A widget switched off is not held any more: its release would never arrive.
  void OnDisable() override { Pressed = false; }
};

}  // namespace pc
