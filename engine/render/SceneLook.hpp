#pragma once
// A scene's light and sky (ambient light, sky and haze), given to the renderer when there is
// one (a headless run may start drawing only at its first screenshot).
#include "engine/core/Component.hpp"
#include "engine/render/RenderSettings.hpp"

namespace pc {

class SceneLook final : public Component {
 public:
  PC_COMPONENT(SceneLook)
  SceneLook() { UseSteps(kLateFrameStep); }
  RenderSettings look;

 protected:
  void OnLateFrame() override;

 private:
  RenderSettings* applied_ = nullptr;
};

}  // namespace pc
