#pragma once
// The menu scene "Menu" of the kill-count level set: the counter "Coins" the set earns
// (Fps), the start button, a button per level, the way back to the garage and the loading
// overlay. Laid out on the 1920 x 1080 reference canvas so that it fits a 16:9 window and a
// wider, phone-shaped one alike.
#include "engine/core/Scene.hpp"

namespace pc {

void BuildMenuScene(Scene& s);

}  // namespace pc
