#pragma once
// A scene's light and sky (ambient light, sky and haze), given to the renderer when there is
// one (a headless run may start drawing only at its first screenshot). `look` is copied to
// the renderer after every frame, so a change made during a frame (the weather's flash of
// ambient light, a storm's sky) shows in that frame's picture.
#include "engine/core/Component.hpp"
#include "engine/render/RenderSettings.hpp"

namespace pc {

class SceneLook final : public Component {
 public:
  PC_COMPONENT(SceneLook)
  SceneLook() { UseSteps(kLateFrameStep); }
  RenderSettings look;

  void Inspect(Inspection& out) const override;

 protected:
  void OnLateFrame() override;
};

}  // namespace pc
