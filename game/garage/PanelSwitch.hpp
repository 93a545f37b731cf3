#pragma once
// A button's way to a panel of the garage's screen (the extras, the notices, the quit
// question, the credits).
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

// Shows, hides or flips one panel from a button ("Show", "Hide", "Toggle"), with the click
// sound. It lives on an object of its own that stays active, so a button reaches it while
// its panel is hidden.
class PanelSwitch final : public Component {
 public:
  PC_COMPONENT(PanelSwitch)
  PanelSwitch();
  Ref<SceneObject> panel;
  Ref<AudioSource> click;
  void Inspect(Inspection& out) const override;

 private:
  void Set(bool on);
};

}  // namespace pc
