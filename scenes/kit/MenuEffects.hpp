#pragma once
// Builders for the menus' effects (game/menu): a light stripe that sweeps over a button, and
// a band of text that scrolls across the whole width of a canvas. Canvas units, 1920 x 1080
// reference, y up.
#include <string_view>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"

namespace pc {

class ButtonStripeEffect;
class KayanYazi;

namespace kit {

// A pale stripe over `button` (its full height, less a margin), sweeping from its left
// edge to its right edge and hidden between sweeps; it takes no pointer hits.
ButtonStripeEffect& ButtonStripe(Scene& s, Button& button);

// A dark band `height` units high along the bottom of the screen, its full width, with
// `text` scrolling through it from right to left at `speed` units a second. The band has a
// canvas of its own (`canvasName`, drawn at `sortOrder`), as the line it scrolls crosses
// the screen's edges, which no widget of a menu's own canvas does; the band itself is
// "<canvasName>/Tips".
KayanYazi& ScrollingBand(Scene& s, std::string canvasName, int sortOrder, std::string_view text,
                         float height = 34.f, float speed = 90.f);

}  // namespace kit
}  // namespace pc
