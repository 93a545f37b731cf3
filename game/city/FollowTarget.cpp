#include "game/city/FollowTarget.hpp"

#include "engine/core/SceneObject.hpp"

namespace pc {

FollowTarget::FollowTarget() {
  UseSteps(kFixedStep);
}

void FollowTarget::OnStart() {
  OnFixedStep();
}

void FollowTarget::OnFixedStep() {
  // Followed only while the target is in the scene: a car put away leaves its volume
  // where it stood, and its volume is switched off with it by the scene.
  if (const SceneObject* t = target.get(); t && t->activeInHierarchy())
    object().SetPosition(t->position());
}

}  // namespace pc
