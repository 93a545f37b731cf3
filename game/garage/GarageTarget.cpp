/*
 * Rotates a one-axis step into the object's current heading each frame, so turning the object
 * bends its path.
 */
#include "game/garage/GarageTarget.hpp"

#include "engine/core/Engine.hpp"

namespace pc {

void GarageTarget::OnFrame() {
  SceneObject& o = object();
  const float step = kMetresPerSecond * engine().time().deltaTime;
  o.SetPosition(o.position() + o.rotation() * Vec3(step, 0.f, 0.f));
}

}  // namespace pc
