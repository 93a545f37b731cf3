/*
 * Sets the engine's shared frame-rate target once, when the component is created.
 */
#include "game/menu/FpsBelirt.hpp"

#include "engine/core/Engine.hpp"

namespace pc {

void FpsBelirt::OnCreate() {
  engine().time().targetFrameRate = kTargetFrameRate;
}

}  // namespace pc
