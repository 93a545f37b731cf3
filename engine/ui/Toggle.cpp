/*
 * A change stores the value and refreshes the checkmark first, then runs handlers, then listeners,
 * so both find isOn() already updated.
 */
#include "engine/ui/Toggle.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/Graphic.hpp"

namespace pc {

void Toggle::SetIsOn(bool on) {
  // Setting the current value again notifies nobody.
  if (on == on_) return;
  SetIsOnWithoutNotify(on);
  handlers.Invoke(engine(), HandlerArg{on_});
  onValueChanged.Invoke(on_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  on_ = on;
  UpdateVisuals();
}

void Toggle::UpdateVisuals() {
  if (Graphic* g = checkmark.get()) g->SetEnabled(on_);
}

void Toggle::OnPointerClick(const PointerData&) {
  if (IsInteractable()) SetIsOn(!on_);
}

void Toggle::Inspect(Inspection& out) const {
  Interactable::Inspect(out);
  out.Add("value", on_);
}

}  // namespace pc
