#pragma once
// Seams between the engine core and the platform layers (window, renderer, input), so
// that the headless runner and tests reach them without depending on SDL or OpenGL.
// Implementations register themselves as engine services (Engine::SetService).
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Types.hpp"

namespace pc {

// Writes what the player sees (the last drawn frame, overlay included) as a PNG.
class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // False (with a log line) when nothing can be drawn or the file cannot be written.
  virtual bool SaveScreenshot(const std::filesystem::path& png) = 0;
};

// Synthetic input, as if from a finger, the mouse or the keyboard. Positions are screen
// pixels with the origin at the top-left corner, y growing downwards. Key names are SDL
// key names ("Space", "Left", "W", "F12" ...). Takes effect at the next frame's input step.
class InputFeed {
 public:
  virtual ~InputFeed() = default;
  virtual void PointerDown(int pointerId, Vec2 position) = 0;
  virtual void PointerMove(int pointerId, Vec2 position) = 0;
  virtual void PointerUp(int pointerId, Vec2 position) = 0;
  virtual void KeyDown(std::string_view key) = 0;
  virtual void KeyUp(std::string_view key) = 0;
  // Typed text (UTF-8) for the focused text field, as the platform's text input gives it.
  // Feeds without text entry ignore it.
  virtual void TextInput(std::string_view utf8) { (void)utf8; }
  // A game controller's button by SDL's name ("x", "leftshoulder", "dpup" ...), pressed
  // on a controller of its own. False for a name that is no button (or a feed without
  // controllers).
  virtual bool PadButton(std::string_view button, bool down) {
    (void)button, (void)down;
    return false;
  }
};

// The size of the screen the game draws to (the window, or the off-screen target).
class ScreenInfo {
 public:
  virtual ~ScreenInfo() = default;
  virtual Vec2 ScreenSize() const = 0;  // pixels
};

}  // namespace pc
