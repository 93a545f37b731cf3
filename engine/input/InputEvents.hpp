#pragma once
// What the input step hands on to the rest of the frame: pointer changes and keyboard
// events in the order they happened, plus the state they leave behind. Positions are
// screen pixels with the origin at the top-left corner, y growing downwards (the
// InputFeed convention); the UI converts to its own y-up canvas space.
#include <cstdint>
#include <string>

#include "engine/core/Types.hpp"

namespace pc {

// The mouse is one pointer with this id. Touches take ids 0, 1, 2 ... : a landing finger
// gets the smallest id no other finger holds, so two fingers are 0 and 1 whatever ids
// the touch device gave them.
inline constexpr int kMousePointerId = -1;

enum class PointerPhase : uint8_t {
  Down,    // pressed (mouse: left button)
  Move,    // moved, pressed or not (a touch moves only while down)
  Up,      // released where it is
  Cancel,  // gone without a release: window lost focus, mouse left the window
};

struct PointerEvent {
  int pointerId = kMousePointerId;
  PointerPhase phase = PointerPhase::Move;
  Vec2 position{0.f};  // pixels, top-left origin
};

struct PointerState {
  int id = kMousePointerId;
  Vec2 position{0.f};       // pixels, top-left origin
  Vec2 pressPosition{0.f};  // where the current or last press began
  bool down = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;  // an Up or a Cancel this frame
};

enum class KeyboardEventKind : uint8_t { KeyDown, KeyUp, Text };

struct KeyboardEvent {
  KeyboardEventKind kind = KeyboardEventKind::KeyDown;
  int32_t key = 0;      // SDL_Keycode, for KeyDown/KeyUp
  bool repeat = false;  // a KeyDown produced by holding the key
  std::string text;     // UTF-8, for Text (validated: no broken sequences, no controls)
};

}  // namespace pc
