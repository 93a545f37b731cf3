#pragma once
// The garage's statistics and upgrade screen: an UPGRADES button at the bottom left of the
// garage's screen (key U, a controller's d-pad up) opens a window over the left of the
// screen, leaving the car on show in sight at the right. The window shows that car's name
// with the arrows that step the showroom and the screen together (Left / Right, the d-pad),
// the balance, and a row per statistic: the slider with its percentage, the level out of 5,
// the price of the next level, the upgrade button (keys 1 to 4, a controller's X, Y, B and
// right shoulder) and what the level does on the road. CLOSE (Escape, Start) hides it; with
// too few coins a notice opens in front (OK, Enter, A).
// Self-contained: it adds its own objects to the garage's canvas, over the other buttons
// and under the notice-free loading screen's way of starting a mode (the window is modal).
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"

namespace pc {

// Every text of the window that the builder writes, in one place for a translation (the
// component's own texts, "Max", "3/5", "%57" and the effect lines, are in CarStatsTexts).
struct GarageStatsTexts {
  std::string open = "UPGRADES";
  std::string title = "UPGRADES";
  std::string motor = "ENGINE", brake = "BRAKES", maxSpeed = "TOP SPEED", handling = "HANDLING";
  std::string upgrade = "UPGRADE";
  std::string close = "CLOSE";
  std::string coin = "$";
  std::string notEnoughTitle = "NOT ENOUGH COINS";
  std::string notEnoughBody = "Win missions and arrest suspects to earn more coins.";
  std::string ok = "OK";
};

struct GarageStatsTargets {
  SceneObject* garage = nullptr;    // carries the Garage (its Next and Back)
  SceneObject* showroom = nullptr;  // carries the Showroom: the car on show
  AudioSource* click = nullptr;
  AudioSource* upgradeSound = nullptr;
  AudioSource* badSound = nullptr;
  Text* garageCoinText = nullptr;  // the garage screen's balance, kept in step
};

class PanelSwitch;

// The UPGRADES button ("GarageCanvas/Upgrades") and the switch it works on: one of the
// garage's own buttons, built with them, under every panel that opens over it.
PanelSwitch& BuildUpgradesButton(Scene& scene, SceneObject& canvas,
                                 const GarageStatsTargets& targets,
                                 const GarageStatsTexts& texts = {});

// Builds the window ("GarageCanvas/StatsPanel", hidden at first) on `canvas`, opened by
// `open` (from BuildUpgradesButton); returns the window.
SceneObject& BuildGarageStats(Scene& scene, SceneObject& canvas, PanelSwitch& open,
                              const GarageStatsTargets& targets,
                              const GarageStatsTexts& texts = {});

}  // namespace pc
