#pragma once
// Frame timing. All values are seconds. `deltaTime` is the scaled frame time, and inside
// a fixed step it reads as the fixed step. Pause is timeScale 0: the game clock, fixed
// steps and game-time waits stand still while the unscaled values go on.
#include <cstdint>

namespace pc {

struct Time {
  float deltaTime = 0.f;
  float unscaledDeltaTime = 0.f;
  double time = 0.0;          // game clock (scaled), since the engine started
  double unscaledTime = 0.0;  // real time, since the engine started
  double fixedTime = 0.0;     // game time of the last fixed step
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.f;
  float maximumDeltaTime = 1.f / 3.f;  // a longer frame is cut to this (scaled)
  uint64_t frameCount = 0;
  bool inFixedStep = false;
  // Presentation settings, honoured by the window loop (not by headless runs).
  int targetFrameRate = -1;  // -1: as fast as vertical sync allows
  int vSyncCount = 1;        // 0 off, 1 every vertical blank
};

}  // namespace pc
