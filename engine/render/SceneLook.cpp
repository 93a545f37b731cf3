#include "engine/render/SceneLook.hpp"

#include "engine/core/Engine.hpp"

namespace pc {

void SceneLook::OnLateFrame() {
  RenderSettings* target = engine().service<RenderSettings>();
  if (!target || target == applied_) return;
  *target = look;
  applied_ = target;
}

}  // namespace pc
