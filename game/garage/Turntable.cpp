/*
 * Adds a small turn to the object's local rotation each frame, in proportion to the time passed.
 */
#include "game/garage/Turntable.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

void Turntable::OnFrame() {
  if (stopped_) return;
  // Multiplying on the right turns about the object's own axis; at 12 degrees per second, a 0.5 s
  // frame adds 6 degrees.
  object().SetLocalRotation(object().localRotation() *
                            AngleAxis(degreesPerSecond * engine().time().deltaTime, Up()));
}

void Turntable::Inspect(Inspection& out) const {
  out.Add("degreesPerSecond", double(degreesPerSecond));
  out.Add("stopped", stopped_);
}

}  // namespace pc
