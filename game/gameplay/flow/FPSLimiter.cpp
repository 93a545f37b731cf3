/*
 * Sets the engine's frame pacing once, when the component starts.
 */
#include "game/gameplay/flow/FPSLimiter.hpp"

#include "engine/core/Engine.hpp"

namespace pc {

void FPSLimiter::OnStart() {
  Time& t = engine().time();
  t.vSyncCount = 0;
  t.targetFrameRate = kTargetFrameRate;
}

}  // namespace pc
