#pragma once
// An on/off switch: a click flips it. The checkmark graphic is shown while it is on. A
// change runs the bound handlers with the new state (a bool) and the listeners.
#include "engine/ui/HandlerBindings.hpp"
#include "engine/ui/Interactable.hpp"
#include "engine/ui/UiEvent.hpp"

namespace pc {

class Toggle : public Interactable, public ClickTarget {
 public:
  PC_COMPONENT(Toggle)

  bool isOn() const { return on_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  UiEvent<bool> onValueChanged;
  HandlerBindings handlers;
  Ref<Graphic> checkmark;

  void OnPointerClick(const PointerData& p) override;
  void Inspect(Inspection& out) const override;

 private:
  void UpdateVisuals();
  bool on_ = false;
};

}  // namespace pc
