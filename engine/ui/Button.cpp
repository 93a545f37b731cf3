/*
 * Brings pointer taps, the named control and calls from code together in Click, so one
 * interactable check and one calling order serve them. A button with a control joins the event
 * system's widgets while enabled, and SyncControls then turns a press of that control into a
 * click.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/EventSystem.hpp"

namespace pc {

bool Button::Click() {
  if (!IsInteractable()) return false;
  handlers.Invoke(engine());
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(const PointerData&) {
  Click();
}

void Button::SetControl(std::string control) {
  control_ = std::move(control);
  // The cached id belongs to the old name, so the next SyncControls must declare the new one.
  resolvedIn_ = nullptr;
  // A disabled button only stores the name; OnEnable registers it.
  if (!isActiveAndEnabled()) return;
  if (EventSystem* events = engine().service<EventSystem>()) {
    if (control_.empty())
      events->RemoveControlWidget(*this);
    else
      events->AddControlWidget(*this);
  }
}

void Button::SyncControls(ControlMap& controls) {
  if (control_.empty()) return;
  if (resolvedIn_ != &controls) {
    controlId_ = controls.Declare(control_);
    resolvedIn_ = &controls;
  }
  // A greyed-out button leaves the press to another widget of the control.
  if (IsInteractable() && controls.TakePress(controlId_)) Click();
}

void Button::OnEnable() {
  Interactable::OnEnable();
  if (control_.empty()) return;
  if (EventSystem* events = engine().service<EventSystem>()) events->AddControlWidget(*this);
}

void Button::OnDisable() {
  Interactable::OnDisable();
  if (EventSystem* events = engine().service<EventSystem>()) events->RemoveControlWidget(*this);
}

void Button::Inspect(Inspection& out) const {
  Interactable::Inspect(out);
  if (!control_.empty()) out.Add("control", control_);
}

}  // namespace pc
