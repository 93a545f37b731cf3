#pragma once
// An object that turns each frame so that its forward (+Z) points at `target`, keeping
// its up as close to the world's up as it can. With no target, or the target at the
// object's own position, the rotation is left as it is. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

class TargetArrow : public Component {
 public:
  PC_COMPONENT(TargetArrow)
  TargetArrow();

  Ref<SceneObject> target;  // the position to face

 protected:
  void OnFrame() override;
};

}  // namespace pc
