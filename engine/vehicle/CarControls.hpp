#pragma once
// What a driver asks of a car this frame. The player's input and AI drivers write it; the
// car reads it and never reads an input device itself.
namespace pc {

struct CarControls {
  float steer = 0.f;     // -1 full left .. +1 full right
  float throttle = 0.f;  // 0 .. 1
  float brake = 0.f;     // 0 .. 1; held at a standstill (or while rolling back) it reverses
  bool handbrake = false;
};

}  // namespace pc
