#pragma once
// Slides its own object along the object's own x axis at 1 m per second of game time, for
// ever. `target` is kept for the scene file and not used.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

class GarageTarget final : public Component {
 public:
  PC_COMPONENT(GarageTarget)
  GarageTarget() { UseSteps(kFrameStep); }
  Ref<SceneObject> target;
  static constexpr float kMetresPerSecond = 1.f;

 protected:
  void OnFrame() override;
};

}  // namespace pc
