#pragma once
// Reading a screen as the player sees it: the boxes of what draws on it now, and presses
// of a game controller's buttons through the input system as SDL would deliver them.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiBox.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc::test {

// Something that draws: an active image that is not fully transparent (a clear full-screen
// hit area, such as the fly-in's tap-to-skip, shows nothing), or an active text with
// something to say.
inline bool Draws(const SceneObject& o) {
  if (!o.activeInHierarchy() || !o.Get<UiRect>()) return false;
  if (const Text* t = o.Get<Text>()) return !t->text().empty();
  const UiImage* image = o.Get<UiImage>();
  return image && image->drawnColor().a > 0.f;
}

// The screen box (pixels) of everything `o` and the objects below it draw; false when
// nothing draws.
inline bool DrawnBox(const SceneObject& o, UiBox& box) {
  bool any = false;
  if (Draws(o)) {
    box = o.Get<UiRect>()->ScreenBox();
    any = true;
  }
  for (const auto& c : o.children()) {
    if (!c->activeInHierarchy()) continue;
    UiBox b;
    if (!DrawnBox(*c, b)) continue;
    if (!any) box = b;
    box.min = glm::min(box.min, b.min);
    box.max = glm::max(box.max, b.max);
    any = true;
  }
  return any;
}

struct Drawn {
  std::string path;
  UiBox box;  // pixels, origin top-left: the widget with all it draws
};

// The widgets that draw under `root` now, each the outermost object that draws and its box
// with everything below it (a button with its caption, the marker with its distance).
inline void CollectDrawn(const SceneObject& root, std::vector<Drawn>& out) {
  for (const auto& c : root.children()) {
    if (!c->activeInHierarchy()) continue;
    UiBox b;
    if (Draws(*c) && DrawnBox(*c, b))
      out.push_back({c->Path(), b});
    else
      CollectDrawn(*c, out);
  }
}

inline bool Apart(const UiBox& a, const UiBox& b) {
  return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
}

inline bool Inside(const UiBox& a, Vec2 screen) {
  return a.min.x >= 0.f && a.min.y >= 0.f && a.max.x <= screen.x && a.max.y <= screen.y;
}

// A game controller, plugged in once, whose buttons are pressed and let go like SDL's.
inline void ControllerEvent(InputSystem& input, uint32_t type, int code) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_CONTROLLERBUTTONDOWN || type == SDL_CONTROLLERBUTTONUP) {
    e.cbutton.which = 0;
    e.cbutton.button = static_cast<uint8_t>(code);
  } else {
    e.cdevice.which = code;
  }
  input.HandleSdlEvent(e);
}

}  // namespace pc::test
