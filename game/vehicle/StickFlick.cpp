/*
 * Turns a held axis into single clicks by remembering whether the stick was already out at the
 * last sync; being enabled registers the widget and being disabled removes it.
 */
#include "game/vehicle/StickFlick.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"

namespace pc {

void StickFlick::SyncControls(ControlMap& controls) {
  if (control.empty()) return;
  // The id belongs to one map, so another map needs a fresh declaration.
  if (resolvedIn_ != &controls) {
    id_ = controls.Declare(control);
    resolvedIn_ = &controls;
  }
  // With direction -1, an axis value of -0.7 counts as 0.7.
  const bool out = controls.DeviceValue(id_) * direction >= controls.settings.heldThreshold;
  if (out && !armed_)
    if (Button* b = button.get()) b->Click();
  armed_ = out;
}

void StickFlick::OnEnable() {
  armed_ = false;
  if (EventSystem* events = engine().service<EventSystem>()) events->AddControlWidget(*this);
}

void StickFlick::OnDisable() {
  if (EventSystem* events = engine().service<EventSystem>()) events->RemoveControlWidget(*this);
}

}  // namespace pc
