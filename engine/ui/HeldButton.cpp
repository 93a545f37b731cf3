/*
 * Reports a hold once when it starts and once when it ends, and feeds a named control while a
 * pointer presses the button. Pointer events, the per-frame SyncControls and disabling each update
 * the state and then call ReportChange, which compares pressed() with what was last reported.
 */
#include "engine/ui/HeldButton.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/ui/EventSystem.hpp"

namespace pc {

void HeldButton::SetControl(std::string control, float value) {
  control_ = std::move(control);
  value_ = value;
  // Makes the next SyncControls declare the new name and fetch its id.
  resolvedIn_ = nullptr;
}

void HeldButton::ReportChange() {
  const bool now = pressed();
  if (now == reported_) return;
  // Stored before the handlers run, so one that leads back here does not report the same change
  // twice.
  reported_ = now;
  RefreshTint();
  if (now) {
    downHandlers.Invoke(engine());
    onDown.Invoke();
  } else {
    upHandlers.Invoke(engine());
    onUp.Invoke();
  }
}

void HeldButton::OnPointerPress(const PointerData& p) {
  Interactable::OnPointerPress(p);
  ReportChange();
}

void HeldButton::OnPointerRelease(const PointerData& p) {
  Interactable::OnPointerRelease(p);
  ReportChange();
}

void HeldButton::SyncControls(ControlMap& controls) {
  if (control_.empty()) {
    deviceHeld_ = false;
  } else {
    if (resolvedIn_ != &controls) {
      controlId_ = controls.Declare(control_);
      resolvedIn_ = &controls;
    }
    if (pointerPressing()) controls.AddScreenValue(controlId_, value_);
    // Held by a device when it pushes the control this button's way, at least halfway;
    // of two buttons for the same control and direction, the topmost shows it.
    const float device = controls.DeviceValue(controlId_);
    // A product above zero means the same direction: value -1 with device -0.7 gives 0.7, with
    // device 0.7 it gives -0.7 and fails. TakeHold comes last so that a button failing the other
    // tests makes no claim.
    deviceHeld_ = IsInteractable() && device * value_ > 0.f &&
                  std::abs(device) >= controls.settings.heldThreshold &&
                  controls.TakeHold(controlId_, value_);
  }
  ReportChange();
}

void HeldButton::BlockControls(ControlMap&) {
  deviceHeld_ = false;
  ReportChange();
}

void HeldButton::OnEnable() {
  Interactable::OnEnable();
  if (EventSystem* events = engine().service<EventSystem>()) events->AddControlWidget(*this);
}

void HeldButton::OnDisable() {
  Interactable::OnDisable();
  // Cleared before ReportChange, so a device hold does not outlast the button being enabled.
  deviceHeld_ = false;
  if (EventSystem* events = engine().service<EventSystem>()) events->RemoveControlWidget(*this);
  ReportChange();
}

void HeldButton::Inspect(Inspection& out) const {
  Interactable::Inspect(out);
  out.Add("pointerHeld", pointerHeld());
  if (!control_.empty()) out.Add("control", control_);
}

}  // namespace pc
