#include "game/gameplay/missions/TargetArrow.hpp"

#include "engine/core/Math.hpp"

namespace pc {

TargetArrow::TargetArrow() {
  UseSteps(kFrameStep);
}

void TargetArrow::OnFrame() {
  const SceneObject* t = target.get();
  if (!t) return;
  const Vec3 direction = t->position() - object().position();
  if (glm::dot(direction, direction) < 1e-10f) return;
  object().SetRotation(LookRotation(direction, Up()));
}

}  // namespace pc
