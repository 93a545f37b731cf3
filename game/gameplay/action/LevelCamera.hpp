#pragma once
// The fly-in that opens the gameplay scene. For 10 seconds the driving interface is
// hidden, the main camera draws nothing and the news overlay is shown while the object
// carrying this component rises `targetY` metres over `duration` seconds; then the fade
// covers the cut back to the driving view (the interface, a 300 m far clip) and the level
// camera `levelCam` is hidden. With the default 25-second rise the cut comes at 4 metres;
// the rise goes on unseen as long as this component's object stays active (keep
// `levelCam` a child of it, or the object itself, which then stops rising at the cut).
//
// The player may cut the fly-in short: Skip (a tap or click on `skipButton`, or its key)
// makes the same cut at once, and the 10-second cut then no longer comes. Either way the
// cut hides `skipButton` and starts the mission's `countdown` once, so the scene is left in one
// state whichever way the fly-in ended.
//
// Scene lookups by tag when the component starts: "MainCamera" (a Camera), "Canvas1",
// "BlackScreen" (an Animation) and "BreakingNew"; each must be active then. A missing one
// leaves its steps undone. Main thread only.
#include "engine/anim/Animation.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "game/gameplay/contracts/ContractRef.hpp"
#include "game/gameplay/contracts/MissionCountdown.hpp"

namespace pc {

class ControlMap;

// The control that skips the fly-in and its keys (Return, Keypad Enter, Space) and
// controller button (a), added to `controls` once; false when they are there already.
inline constexpr const char* kSkipIntroControl = "skipIntro";
bool AddSkipIntroBindings(ControlMap& controls);

class LevelCamera : public Component {
 public:
  PC_COMPONENT(LevelCamera)
  LevelCamera();

  Ref<Camera> mainCam;           // found by the tag "MainCamera"
  Ref<SceneObject> canvasUI;     // the driving interface, found by the tag "Canvas1"
  Ref<Animation> blackScreen;    // the fade, found by the tag "BlackScreen"
  Ref<SceneObject> BreakingNew;  // the news overlay, found by the tag "BreakingNew"
  Ref<SceneObject> levelCam;     // the fly-in camera object (scene)
  Ref<SceneObject> skipButton;   // the scene's full-screen skip button; hidden at the cut
  ContractRef<MissionCountdown> countdown;  // started once at the cut, after the view is back
  float duration = 25.f;                    // seconds of the rise

  // Cuts the fly-in now; does nothing once it is over (button handler "Skip").
  void Skip();

  float targetY() const { return targetY_; }
  bool introOver() const { return introOver_; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;

 private:
  Sequence Rise();
  Sequence EndOfIntro();
  void Cut();

  float targetY_ = 10.f;  // metres of the rise
  bool introOver_ = false;
  bool started_ = false;
  bool skipAsked_ = false;  // Skip came before the start
  SequenceHandle endOfIntro_;
};

}  // namespace pc
