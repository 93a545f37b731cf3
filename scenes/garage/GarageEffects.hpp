#pragma once
// The garage's menu effects: a light stripe sweeping over the three mode buttons and BUY,
// and a band of tips scrolling along the bottom of the screen, under the mode buttons.
#include <string>

#include "engine/core/Scene.hpp"
#include "scenes/garage/GarageUi.hpp"

namespace pc {

// The band's line, in one place so that a translation can replace it.
struct GarageEffectsTexts {
  std::string tips =
      "PATROL CITY  \u2022  FREE DRIVE: accept the calls and ram the fleeing suspects  \u2022  "
      "MISSIONS: reach the green beacon before the countdown ends  \u2022  PARKING: stop "
      "inside the green bay  \u2022  UPGRADES make every car faster and safer  \u2022  A new "
      "DAILY REWARD every 24 hours";
};

void BuildGarageEffects(Scene& s, const GarageUi& ui, const GarageEffectsTexts& texts = {});

}  // namespace pc
