#pragma once
// The screens of the gameplay scene: the driving and walking interface ("Canvas1"), the
// pause, finish, time-over and failure screens, the dispatch call prompt and report banner,
// the arrest reward label, the loading overlay, the news overlay of the fly-in and the black
// fade. Built before the components that use them; the scene wires the references.
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"

namespace pc {

class Animation;

struct OyunHudTargets {
  SceneObject* genel = nullptr;     // Genel's object: pause, radio, board, leave, retry ...
  SceneObject* soygun = nullptr;    // the dispatch generator: accept and decline
  SceneObject* waterCam = nullptr;  // SuAtCamera's object: the water-cannon view
  SceneObject* carReset = nullptr;  // the car's CarReset: back on the road
};

struct OyunHud {
  SceneObject* canvas1 = nullptr;    // driving and walking interface (tag "Canvas1")
  SceneObject* driving = nullptr;    // controls shown while in the car
  SceneObject* walking = nullptr;    // controls shown while on foot
  Text* missionText = nullptr;
  Text* remainingTimeText = nullptr; // the mission's countdown
  Text* speedText = nullptr;
  Button* pauseButton = nullptr;
  UiImage* telsizImg = nullptr;
  SceneObject* boardButton = nullptr;  // shown by the boarding volume
  Button* leaveButton = nullptr;       // usable only when the car nearly stands
  SceneObject* waterButtons = nullptr;

  SceneObject* pauseEkran = nullptr;
  SceneObject* finishScreen = nullptr;
  SceneObject* targetEkran = nullptr;
  SceneObject* elapsed1 = nullptr;
  SceneObject* elapsed2 = nullptr;
  Text* elapsedText = nullptr;
  Text* finishCoinText = nullptr;
  Text* finishMissionText = nullptr;
  Button* nextMissionButton = nullptr;  // bound by the scene per mode
  SceneObject* timeOverUI = nullptr;
  SceneObject* failedMenu = nullptr;    // the failure panel of a checkpoint run
  Text* failText = nullptr;
  SceneObject* checkpointFinal = nullptr;  // the final screen of a checkpoint run
  Text* checkpointCoinText = nullptr;

  SceneObject* callPrompt = nullptr;  // the dispatch call prompt
  SceneObject* banner = nullptr;      // the report banner
  Text* bannerText = nullptr;
  Text* arrestRewardText = nullptr;   // counts an arrest's reward up

  SceneObject* loading = nullptr;
  SceneObject* breakingNew = nullptr;  // the news overlay of the fly-in
  Animation* blackScreen = nullptr;    // the fade, clip "BlackScreen" (default clip too)
  SceneObject* distancePanel = nullptr;  // way-back guidance of a fire mission
  Text* distanceText = nullptr;
  UiImage* targetMarker = nullptr;       // the on-screen marker of the current target
};

OyunHud BuildOyunHud(Scene& s, const OyunHudTargets& targets);

}  // namespace pc
