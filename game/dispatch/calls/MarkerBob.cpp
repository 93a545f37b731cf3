/*
 * Rebuilds the local pose every frame from the start position and the accumulated time, so errors
 * in the offset do not pile up.
 */
#include "game/dispatch/calls/MarkerBob.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

void MarkerBob::OnStart() {
  base_ = object().localPosition();
}

void MarkerBob::OnFrame() {
  t_ += engine().time().deltaTime;
  object().SetLocalPosition(base_ + Vec3(0.f, std::sin(t_ * speed) * height, 0.f));
  object().SetLocalRotation(AngleAxis(t_ * 90.f, Up()));
}

}  // namespace pc
