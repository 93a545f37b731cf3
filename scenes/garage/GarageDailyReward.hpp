#pragma once
// The garage's daily rewards: the DAILY REWARDS side button (with a badge while a reward
// waits) and its modal panel, "GarageCanvas/DailyReward": the fourteen days in two rows of
// seven, each a button with its coins that claims the day while it can be claimed (Enter
// or the controller's A press the one that can), its collected mark, the countdown to the
// next claim, the pop-up after a claim (OK: Enter or A) and CLOSE (Escape or Start). The
// panel's root carries the DailyRewardManager and stays active while the window is
// closed; it hides for good, with its button, once all fourteen days are done.
#include <array>
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/garage/DailyRewardManager.hpp"
#include "scenes/garage/GarageSideButtons.hpp"

namespace pc {

// Every text of the panel in one place, for a translation to replace.
struct DailyRewardTexts {
  std::string open = "DAILY REWARDS", title = "DAILY REWARDS";
  std::array<std::string, kRewardDays> days = [] {
    std::array<std::string, kRewardDays> d;
    for (int i = 0; i < kRewardDays; ++i)
      d[static_cast<std::size_t>(i)] = "DAY " + std::to_string(i + 1);
    return d;
  }();
  std::string collected = "COLLECTED";
  std::string popup = "Good job, come back tomorrow and get your reward!";
  std::string ok = "OK", close = "CLOSE", badge = "!";
};

// The panel's root ("GarageCanvas/DailyReward").
SceneObject& BuildGarageDailyReward(Scene& scene, const GarageSideTargets& targets,
                                    const DailyRewardTexts& texts = {});

}  // namespace pc
