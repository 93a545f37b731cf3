#pragma once
// The screens of the gameplay scene: the driving and walking interface ("Canvas1"), the
// pause, finish, time-over and failure screens, the dispatch call prompt and report banner,
// the fire banner and the target marker, the arrest reward label, the loading overlay, the
// news overlay of the fly-in and the black fade. Built before the components that use them;
// the scene wires the references.
//
// Layout, on the 1920 x 1080 reference canvas (which is about 1660 units wide on a 4:3
// screen and 980 high on a phone-shaped one): the top band holds the mission plate (left),
// the countdown (middle), the radio and pause (right); in free drive, which has neither
// plate nor countdown, the report banner takes the band's middle and the call prompt hangs
// under it; in a mission the fire banner or the way back sit just under the countdown. All
// of it stays above the arrow over the car as the chase camera shows it. The arrest reward
// counts up in the middle of the screen; the driving and walking controls keep to the
// bottom corners; the target marker keeps off all of them. Every dialog and the loading
// overlay are modal (ModalPanel); a dialog answers keys and controller buttons: its first
// button the key of its kind, GARAGE the "decline" control.
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/HeldButton.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"

namespace pc {

class Animation;
class FollowSettings;
class Joystick;

// Every text the interface shows by itself, in one place so that a translation can replace
// them (the components write the mission numbers and messages themselves).
struct OyunTexts {
  std::string mission = "MISSION 1";
  std::string radio = "RADIO", pause = "II";
  std::string getIn = "GET IN", getOut = "GET OUT";
  std::string steerLeft = "<", steerRight = ">", brake = "BRAKE", gas = "GAS", handbrake = "P";
  std::string speed = "0 km/h";
  std::string water = "WATER", waterView = "VIEW", spray = "SPRAY";
  std::string aimLeft = "<", aimRight = ">", aimUp = "^", aimDown = "v";  // the water view's arrows
  std::string jump = "JUMP";                                              // on foot
  std::string reset = "RESET";  // the car back on the road
  std::string camera = "CAM";   // the next of the car's views
  // The motorbike: get on and off, and its equipment.
  std::string ride = "RIDE", getOff = "GET OFF";
  std::string policeLights = "LIGHTS", siren = "SIREN", headlights = "BEAM";
  std::string leftSignal = "<<", rightSignal = ">>";
  std::string backToStation = "BACK TO THE STATION";
  std::string fire = "FIRE";
  std::string fireHint = "Follow the marker, then WATER and hold SPRAY";
  std::string metres = "m";  // after the distance under the target marker
  std::string callTitle = "EMERGENCY CALL",
              callQuestion = "A suspect is on the run. Take the call?";
  std::string accept = "ACCEPT", decline = "DECLINE";
  std::string paused = "PAUSED", resume = "RESUME", retry = "RETRY", garage = "GARAGE";
  // The follow camera's settings panel.
  std::string cameraSettings = "CAMERA", followDistance = "DISTANCE", followHeight = "HEIGHT",
              followFov = "VIEW", back = "BACK";
  std::string missionComplete = "MISSION COMPLETE", time = "TIME", reward = "REWARD";
  std::string nextMission = "NEXT MISSION", targetReached = "TARGET REACHED";
  std::string timeIsUp = "TIME IS UP";
  std::string runComplete = "CHECKPOINT RUN COMPLETE", nextRun = "NEXT RUN";
  std::string breakingNews = "BREAKING NEWS  -  POLICE ON PATROL IN THE CITY";
  std::string loading = "LOADING...";
};

struct OyunHudTargets {
  SceneObject* genel = nullptr;         // Genel's object: pause, radio, board, leave, retry ...
  SceneObject* soygun = nullptr;        // the dispatch generator: accept and decline
  SceneObject* waterCam = nullptr;      // SuAtCamera's object: the water-cannon view
  SceneObject* carReset = nullptr;      // the car's CarReset: back on the road
  SceneObject* cameraSwitch = nullptr;  // the car's CameraChange: the view button
  SceneObject* bikeBoarding = nullptr;  // the motorbike's KarakterTrigger: get on and off
  SceneObject* bikePanel = nullptr;     // its MotorScript: the equipment
};

// The motorbike's interface: the riding controls (the same steering and pedal controls as
// the car's), the get-off button, the equipment buttons with their marks and the
// indicator arrows. "Canvas1/Riding" is shown while the officer rides; "Canvas1/RideButton"
// by the bike's boarding volume.
struct RidingHud {
  SceneObject* riding = nullptr;        // shown while riding
  SceneObject* rideButton = nullptr;    // get on
  SceneObject* getOffButton = nullptr;  // shown only while the bike is slow
  UiImage* policeLightsImage = nullptr;
  UiImage* sirenImage = nullptr;
  UiImage* farImage = nullptr;
  UiImage* leftSignalImage = nullptr;
  UiImage* rightSignalImage = nullptr;
  SceneObject* leftArrow = nullptr;  // shown while an indicator runs
  SceneObject* rightArrow = nullptr;
  Text* speedText = nullptr;
};

// The water view's aiming arrows ("Canvas1/Driving/WaterCannon/Aim"), shown while the view
// is open; each held button turns the turret one way.
struct WaterAimHud {
  SceneObject* panel = nullptr;
  HeldButton* left = nullptr;
  HeldButton* right = nullptr;
  HeldButton* up = nullptr;
  HeldButton* down = nullptr;
};

struct OyunHud {
  SceneObject* canvas1 = nullptr;     // driving and walking interface (tag "Canvas1")
  SceneObject* driving = nullptr;     // controls shown while in the car
  SceneObject* walking = nullptr;     // controls shown while on foot
  Joystick* walkStick = nullptr;      // "Walking/Joystick": walks the officer
  HeldButton* jumpButton = nullptr;   // "Walking/JumpButton"
  Joystick* lookStick = nullptr;      // "Walking/LookStick": turns the view round him
  SceneObject* touchPanel = nullptr;  // "TouchPanel": a drag begun on it orbits the view
  Text* missionText = nullptr;
  Text* remainingTimeText = nullptr;  // the mission's countdown
  Text* speedText = nullptr;
  Button* pauseButton = nullptr;
  UiImage* telsizImg = nullptr;
  SceneObject* boardButton = nullptr;  // shown by the boarding volume
  Button* leaveButton = nullptr;       // usable only when the car nearly stands
  SceneObject* waterButtons = nullptr;
  WaterAimHud waterAim;
  Button* waterOn = nullptr;   // opens the water view ("V")
  Button* waterOff = nullptr;  // closes it

  SceneObject* pauseEkran = nullptr;
  FollowSettings* followSettings =
      nullptr;  // the pause screen's camera panel; the scene sets its camera
  SceneObject* finishScreen = nullptr;
  SceneObject* targetEkran = nullptr;
  SceneObject* elapsed1 = nullptr;
  SceneObject* elapsed2 = nullptr;
  Text* elapsedText = nullptr;
  Text* finishCoinText = nullptr;
  Text* finishMissionText = nullptr;
  Button* nextMissionButton = nullptr;  // bound by the scene per mode
  SceneObject* timeOverUI = nullptr;
  SceneObject* failedMenu = nullptr;  // the failure panel of a checkpoint run
  Text* failText = nullptr;
  SceneObject* checkpointFinal = nullptr;  // the final screen of a checkpoint run
  Text* checkpointCoinText = nullptr;

  SceneObject* callPrompt = nullptr;  // the dispatch call prompt
  SceneObject* banner = nullptr;      // the report banner
  Text* bannerText = nullptr;
  Text* arrestRewardText = nullptr;  // counts an arrest's reward up

  SceneObject* loading = nullptr;
  SceneObject* breakingNew = nullptr;    // the news overlay of the fly-in
  Animation* blackScreen = nullptr;      // the fade, clip "BlackScreen" (default clip too)
  SceneObject* distancePanel = nullptr;  // way-back guidance of a fire mission
  Text* distanceText = nullptr;
  UiImage* targetMarker = nullptr;    // the on-screen marker of the current target
  Text* targetMeters = nullptr;       // the distance under it
  SceneObject* fireBanner = nullptr;  // says that a fire burns, while it does
  SceneObject* dispatchCanvas = nullptr;
  RidingHud bike;
};

OyunHud BuildOyunHud(Scene& s, const OyunHudTargets& targets, const OyunTexts& texts = {});

}  // namespace pc
