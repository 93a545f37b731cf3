/*
 * Turns props by rate times frame time, so their speed does not hang on the frame rate.
 */
#include "game/city/Spinners.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {
namespace {

// Multiplying on the right applies the axis in the object's already turned space.
void TurnLocal(SceneObject& o, const Vec3& axis, float degrees) {
  o.SetLocalRotation(o.localRotation() * AngleAxis(degrees, axis));
}

}  // namespace

void Donme::OnFrame() {
  TurnLocal(object(), Forward(), -donusHizi * engine().time().deltaTime);
}

void city::Rotate::OnFrame() {
  TurnLocal(object(), Up(), -kDegreesPerSecond * engine().time().deltaTime);
}

}  // namespace pc
