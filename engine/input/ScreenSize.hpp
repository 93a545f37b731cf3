#pragma once
// The size of the screen that pointer positions and the UI refer to.
#include "engine/core/Types.hpp"

namespace pc {

class Engine;

// Used when no ScreenInfo service is registered (headless runs without a renderer):
// the UI's reference resolution, so that layouts come out at scale 1.
inline constexpr Vec2 kHeadlessScreenSize{1920.f, 1080.f};

// Pixels: the ScreenInfo service's size, or kHeadlessScreenSize without one.
Vec2 CurrentScreenSize(const Engine& engine);

}  // namespace pc
