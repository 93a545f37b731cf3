#pragma once
// Keeps its object on the position of `target` (rotation untouched), set at each physics
// step before the world steps, so that a volume carried by it meets what `target` meets
// in the same step. For a volume that must go along with a car without being part of the
// car's body: a trigger under the car's body would report its overlaps to the car's own
// components too. An empty or destroyed target leaves the object where it is.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class FollowTarget final : public Component {
 public:
  PC_COMPONENT(FollowTarget)
  FollowTarget();

  Ref<SceneObject> target;

 protected:
  void OnStart() override;
  void OnFixedStep() override;
};

}  // namespace pc
