#pragma once
// The garage's screen on the 1920 x 1080 reference canvas ("GarageCanvas", match 0.5): the
// coin balance, the car's name and price with its lock overlay, the Next and Back arrows,
// the buy button, the owned car's badge, extras button and extras panel, the three mode
// buttons with the parking blocker, the exit, rate and privacy buttons, the not-enough-coins
// notice, the quit question and the loading screen. Every corner group is pinned to its
// corner, so a wider (phone-shaped) screen spreads them apart and a narrower one keeps them
// clear of each other. The notice and the quit question are modal and answer keys and
// controller buttons as well as the pointer.
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/garage/PanelSwitch.hpp"

namespace pc {

// Every text the garage's screen shows by itself, in one place so that a translation can
// replace them (the car's name, price and the balance come from the components).
struct GarageTexts {
  std::string exit = "EXIT", rate = "RATE US", privacy = "PRIVACY";
  std::string locked = "LOCKED", coin = "$";
  std::string buy = "BUY", selected = "SELECTED", extras = "EXTRAS";
  // What the patrol car on show offers today.
  std::string extrasList =
      "• Drives in every mode\n• WATER cannon, SPRAY\n• RADIO: police chatter\n• GET OUT to walk";
  std::string freeDrive = "FREE DRIVE", missions = "MISSIONS", parking = "PARKING";
  std::string parkingDone = "ALL PARKING MISSIONS DONE";
  std::string levelSet = "LEVEL SET";
  std::string notEnoughTitle = "NOT ENOUGH COINS";
  std::string notEnoughBody = "Win missions and arrest suspects to earn more coins.";
  std::string ok = "OK";
  std::string quitTitle = "QUIT THE GAME?";
  std::string quitBody = "Your coins and cars are saved.";
  std::string quit = "QUIT", stay = "STAY";
  std::string gameTitle = "PATROL CITY", loading = "LOADING...";
};

struct GarageUiTargets {
  SceneObject* garage = nullptr;    // carries the Garage
  SceneObject* showroom = nullptr;  // carries the Showroom
  AudioSource* click = nullptr;     // for the panel switches
};

struct GarageUi {
  SceneObject* canvas = nullptr;
  Text* coinText = nullptr;
  Text* nameText = nullptr;
  Text* priceText = nullptr;
  SceneObject* locked = nullptr;  // "LOCKED" badge and the price's coin icon
  Button* backButton = nullptr;
  Button* nextButton = nullptr;
  Button* buyButton = nullptr;
  SceneObject* buton1 = nullptr;      // the "SELECTED" badge of an owned car
  Button* buton4 = nullptr;           // shows and hides the extras panel
  SceneObject* eklentiler = nullptr;  // the extras panel
  Button* freeDrive = nullptr;
  Button* checkpoint = nullptr;
  Button* park = nullptr;
  SceneObject* blockPark = nullptr;     // over the parking button, starts hidden
  Button* exitButton = nullptr;         // asks first
  SceneObject* quitQuestion = nullptr;  // starts hidden
  Button* quitYes = nullptr;
  Button* quitNo = nullptr;
  Button* rateButton = nullptr;
  Button* privacyButton = nullptr;
  SceneObject* notEnough = nullptr;  // starts hidden
  Button* notEnoughClose = nullptr;
  SceneObject* loading = nullptr;  // starts hidden
};

GarageUi BuildGarageUi(Scene& scene, const GarageUiTargets& targets, const GarageTexts& texts = {});

// Pieces the garage's screens share: a panel that only shows (clicks go through it to what
// lies below), and a switch that opens `panel` with a click sound.
SceneObject& Decoration(Scene& s, SceneObject& parent, std::string name, Vec2 anchor, Vec2 position,
                        Vec2 size, Color color);
PanelSwitch& Switch(Scene& s, SceneObject& parent, std::string name, SceneObject& panel,
                    AudioSource* click);

}  // namespace pc
