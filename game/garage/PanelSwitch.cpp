/*
 * Routes three button handlers into one setter that plays the click and switches the panel; either
 * reference may be unset.
 */
#include "game/garage/PanelSwitch.hpp"

namespace pc {

PanelSwitch::PanelSwitch() {
  Handler("Show", [this] { Set(true); });
  Handler("Hide", [this] { Set(false); });
  // With no panel this asks for true, and Set then only plays the click.
  Handler("Toggle", [this] { Set(!(panel && panel->activeSelf())); });
}

void PanelSwitch::Set(bool on) {
  if (AudioSource* c = click.get()) c->Play();
  if (SceneObject* p = panel.get()) p->SetActive(on);
}

void PanelSwitch::Inspect(Inspection& out) const {
  out.Add("shown", panel && panel->activeSelf());
}

}  // namespace pc
