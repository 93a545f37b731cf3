/*
 * Computes the turn once for all wheels and accumulates it on each one's current local rotation;
 * null pointers in the list are passed over too.
 */
#include "game/core/WheelSpin.hpp"

#include "engine/core/SceneObject.hpp"

namespace pc {

void SpinWheels(std::initializer_list<const Ref<SceneObject>*> wheels, float degrees,
                const Vec3& axle) {
  const Quat turn = AngleAxis(degrees, axle);
  for (const Ref<SceneObject>* w : wheels) {
    if (!w) continue;
    if (SceneObject* wheel = w->get()) wheel->SetLocalRotation(wheel->localRotation() * turn);
  }
}

}  // namespace pc
