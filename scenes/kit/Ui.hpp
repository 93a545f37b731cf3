#pragma once
// Builders for screen widgets on the 1920 x 1080 reference canvas. Positions are canvas
// units from the anchor point of the parent (anchors as fractions: (0,0) bottom-left,
// (1,1) top-right), y up.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/HeldButton.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/core/Palette.hpp"

namespace pc::kit {

// The game's palette (game/core/Palette.hpp), by the name the builders use.
namespace colors {
using namespace pc::palette;
}  // namespace colors

// A canvas filling the screen; a higher order draws on top.
SceneObject& ScreenCanvas(Scene& s, std::string name, int sortOrder = 0);
// A coloured box (a panel, a backdrop, an icon).
SceneObject& Panel(Scene& s, SceneObject& parent, std::string name, Vec2 anchor, Vec2 position,
                   Vec2 size, Color color = colors::kPanel);
// A panel stretched over its whole parent.
SceneObject& Backdrop(Scene& s, SceneObject& parent, std::string name,
                      Color color = colors::kShade);
// A text label; its box is `size`, the text aligned inside it.
Text& Label(Scene& s, SceneObject& parent, std::string name, std::string_view text, Vec2 anchor,
            Vec2 position, Vec2 size, float fontSize = 40.f,
            TextAlign align = TextAlign::MiddleCenter, Color color = colors::kText);
// A push button with a caption, bound to `handler` on `target` (skipped when null), clicked
// too by the named control's key or controller button when `control` is given.
Button& PushButton(Scene& s, SceneObject& parent, std::string name, std::string_view caption,
                   Vec2 anchor, Vec2 position, Vec2 size, SceneObject* target, std::string handler,
                   Color color = colors::kButton, std::string control = {});
// A button held down to drive a named control (pedals, steering arrows).
HeldButton& HoldButton(Scene& s, SceneObject& parent, std::string name, std::string_view caption,
                       Vec2 anchor, Vec2 position, Vec2 size, std::string control,
                       float value = 1.f, Color color = colors::kButtonGrey);

// The widgets that may draw something under `root`: the outermost objects with a UiRect
// and an image or a text, shown now or not (nothing below one of them is listed, the root
// itself neither). For a widget that keeps clear of the others while they show.
std::vector<UiRect*> DrawnWidgets(SceneObject& root);

}  // namespace pc::kit
