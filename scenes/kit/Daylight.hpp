#pragma once
// A fair day over the city: the sun, ambient light, sky and haze, given to the renderer when
// there is one (a headless run may start drawing only at its first screenshot).
#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"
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

namespace kit {
// "Environment" with the SceneLook and "Environment/Sun".
SceneObject& BuildDaylight(Scene& s);
}  // namespace kit

}  // namespace pc
