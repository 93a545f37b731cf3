#pragma once
// The gameplay scene's settings, connectivity and frame-rate pieces: SETTINGS on the pause
// screen (key O, the controller's Back) with the settings panel it opens in place of the
// pause screen, the no-network warning in the middle of the screen, under the top band's
// banners, and the frame-rate label.
#include "engine/core/Scene.hpp"

namespace pc {

struct OyunHud;

void BuildOyunMenus(Scene& s, const OyunHud& hud);

}  // namespace pc
