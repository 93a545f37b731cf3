/*
 * Looks the screen service up on every call; nothing is cached between calls here.
 */
#include "engine/input/ScreenSize.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Platform.hpp"

namespace pc {

Vec2 CurrentScreenSize(const Engine& engine) {
  if (const ScreenInfo* info = engine.service<ScreenInfo>()) return info->ScreenSize();
  return kHeadlessScreenSize;
}

}  // namespace pc
