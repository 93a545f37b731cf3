#pragma once
// The level-set menu's effects: one of a few night skies behind it, picked at random at
// each start; a light stripe sweeping over PLAY; a band of tips scrolling along the bottom.
#include <string>

#include "engine/core/Scene.hpp"

namespace pc {

struct MenuEffectsTexts {
  std::string tips =
      "SPECIAL MISSIONS  \u2022  Arrest the suspects of each level before they get away  "
      "\u2022  Every level won pays 400 coins  \u2022  Press a level's number to play it again";
};

// Finds the menu's "MenuCanvas" with its "Background" and "PlayButton"; a missing one is
// skipped.
void BuildMenuEffects(Scene& s, const MenuEffectsTexts& texts = {});

}  // namespace pc
