#pragma once
// The mission clock of the gameplay scene and the patrol car's speed. The scene manager
// (`Genel`) owns the scene's one clock: it sets the speed each physics step and advances the
// clock each frame. The missions hold it as a Ref<MissionClock>, which reads as empty once
// the manager is gone: they read the speed and the elapsed time from it and stop it when
// they are won. Main thread only.
#include <cstdint>

#include "engine/core/Handle.hpp"

namespace pc {

class MissionClock final : public Tracked {
 public:
  float currentSpeed = 0.f;  // miles per hour, of the patrol car's body
  bool baslat = false;       // the clock runs
  float elapsedTime = 0.f;   // seconds of game time the clock has run
  int32_t minutes = 0;       // whole minutes of elapsedTime
  int32_t seconds = 0;       // remaining whole seconds of elapsedTime

  void Start() { baslat = true; }
  // A mission is over: the reading stays as it stands, for the finish screen.
  void Stop() { baslat = false; }
  // Back to 0 s; whether it runs is left as it is.
  void Reset();
  // Adds `scaledDeltaSeconds` (the game's scaled frame time, so a paused game keeps the
  // clock still) while the clock runs, and updates minutes and seconds.
  void Advance(float scaledDeltaSeconds);
};

}  // namespace pc
