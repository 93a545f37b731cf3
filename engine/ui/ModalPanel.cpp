/*
 * Registers the panel as a modal with the event system when enabled and removes it when disabled.
 */
#include "engine/ui/ModalPanel.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/EventSystem.hpp"

namespace pc {

void ModalPanel::OnEnable() {
  if (EventSystem* events = engine().service<EventSystem>()) events->AddModal(*this);
}

void ModalPanel::OnDisable() {
  if (EventSystem* events = engine().service<EventSystem>()) events->RemoveModal(*this);
}

}  // namespace pc
