#pragma once
// The garage's credits panel gives way to the loading screen when a mode starts behind it.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class SceneObject;

// On the panel: hides it once `loading` shows. Runs only while the panel is open.
class CreditsPanel final : public Component {
 public:
  PC_COMPONENT(CreditsPanel)
  CreditsPanel() { UseSteps(kFrameStep); }
  Ref<SceneObject> loading;

 protected:
  void OnFrame() override;
};

}  // namespace pc
