#include "engine/render/SceneLook.hpp"

#include "engine/core/Engine.hpp"

namespace pc {

void SceneLook::OnLateFrame() {
  // A copy of a few dozen floats a frame: cheaper than tracking who changed what.
  if (RenderSettings* target = engine().service<RenderSettings>()) *target = look;
}

void SceneLook::Inspect(Inspection& out) const {
  out.Add("ambient", look.ambient);
  out.Add("skyTop", look.sky.top);
  out.Add("skyHorizon", look.sky.horizon);
}

}  // namespace pc
