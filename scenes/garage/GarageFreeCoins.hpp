#pragma once
// The garage's free-coin tasks: the GET FREE COINS side button (with a badge while the
// first two tasks are open) and its modal panel, "GarageCanvas/FreeCoins": five rows, each
// a task's title, what to do, its coins and its button (keys 1 to 5; the controller's X, Y,
// B and the shoulders), which opens the task's page and shows DONE once paid; CLOSE
// (Escape or Start) closes it. The panel's root carries FreeCoins and stays active while
// the window ("GarageCanvas/FreeCoins/Panel") is closed.
#include <array>
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/garage/FreeCoins.hpp"
#include "scenes/garage/GarageSideButtons.hpp"

namespace pc {

// Every text of the panel in one place, for a translation to replace.
struct FreeCoinsTexts {
  struct Task {
    std::string title, description, button;
  };
  std::string open = "GET FREE COINS", title = "GET FREE COINS";
  std::array<Task, kFreeCoinTaskCount> tasks{{
      {"SUGGESTION", "Suggest game & earn coins", "Suggest"},
      {"INSTAGRAM", "Follow us and earn coins", "Follow Us"},
      {"DOWNLOAD", "Download a game from our store", "Download"},
      {"INSTAGRAM", "Like our latest post", "LIKE"},
      {"INSTAGRAM", "Comment our latest post", "Comment"},
  }};
  std::string done = "DONE", close = "CLOSE", badge = "!";
};

// The panel's root ("GarageCanvas/FreeCoins").
SceneObject& BuildGarageFreeCoins(Scene& scene, const GarageSideTargets& targets,
                                  const FreeCoinsTexts& texts = {});

}  // namespace pc
