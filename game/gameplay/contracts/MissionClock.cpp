/*
 * Adds up the time it is given while running and splits it: 125.7 s reads as 2 minutes and 5
 * seconds.
 */
#include "game/gameplay/contracts/MissionClock.hpp"

#include <cmath>

#include "engine/core/Math.hpp"

namespace pc {

void MissionClock::Reset() {
  elapsedTime = 0.f;
  minutes = 0;
  seconds = 0;
}

void MissionClock::Advance(float scaledDeltaSeconds) {
  if (!baslat) return;
  elapsedTime += scaledDeltaSeconds;
  minutes = FloorToInt(elapsedTime / 60.f);
  seconds = FloorToInt(std::fmod(elapsedTime, 60.f));
}

}  // namespace pc
