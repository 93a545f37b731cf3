#pragma once
// The finish of a numbered mission ("Levels"). It sits on the mission's finish object
// (tag "Target") inside the level object. At creation it draws the mission's reward once
// and keeps it in the store until the win ("SavedReward"); at its start it sets a
// countdown from the distance between the car and the finish (a third of the metres,
// 20 to 120 s). The mission is completed when a collider tagged "Player" enters the
// finish's trigger volume (the car is frozen too) or when another component calls
// GorevBitti (the fire mission). Completion shows the finish screen with the elapsed time,
// books "Levels" + 1, the coins and the deletion of the reward at once, and counts the
// reward up on screen from 1 s later. When the countdown runs out first, the car is frozen
// and the time-over screen shows; nothing is written, so a retry replays the same mission
// for the same reward.
//
// A scene that opens with a presentation (the fly-in) sets `countdownHeld`: the countdown
// is set and shown at the start but only runs from StartCountdown on, so the player loses
// no mission time to the presentation, whether it plays out or is skipped.
//
// Continue loads the next mission once: a second press, or a press while another load of
// the scene already shows the loading overlay, does nothing.
//
// Other components reach it through its MissionFinish contract (GorevBitti, Continue), and
// it stops the scene manager's mission clock, which it holds by handle (`missionClock`).
#include <cstdint>

#include "engine/core/Component.hpp"
#include "game/core/RewardCountUp.hpp"
#include "game/gameplay/contracts/MissionClock.hpp"
#include "game/gameplay/contracts/MissionCountdown.hpp"
#include "game/gameplay/contracts/MissionFinish.hpp"

namespace pc {

class AudioSource;
class Rigidbody;
class Text;

class FinishNew final : public Component, public MissionFinish, public MissionCountdown {
 public:
  PC_COMPONENT(FinishNew)
  FinishNew();

  static constexpr float kMetresPerSecond = 3.f;  // countdown: distance / 3 ...
  static constexpr float kMinTime = 20.f;         // ... clamped to [20, 120] seconds
  static constexpr float kMaxTime = 120.f;

  // --- Scene references ---------------------------------------------------------------
  Ref<SceneObject> car;             // the patrol car
  Ref<Rigidbody> rb;                // taken from `car` when the component starts
  Ref<SceneObject> finishScreen;    // shown on completion
  Ref<SceneObject> TargetEkran;     // shown on completion
  Ref<AudioSource> ses;             // completion sound
  Ref<AudioSource> Click;           // played by Continue
  Ref<Text> coinText;               // the reward as it counts up, "#,##0"
  Ref<Text> ElapsedText;            // elapsed mission time "mm:ss"
  Ref<SceneObject> Elapsed1;        // first row of the finish screen
  Ref<SceneObject> Elapsed2;        // second row, revealed 1 s later with the count-up
  Ref<Text> missionText;            // "MISSION n" / "BÖLÜM n"
  Ref<MissionClock> missionClock;   // the scene manager's: stopped on completion
  Ref<Text> remainingTimeText;      // countdown "mm:ss:hh"
  Ref<SceneObject> timeOverUI;      // shown when the countdown runs out
  Ref<SceneObject> FailedMenu;      // hidden when the countdown runs out
  Ref<SceneObject> deactiveObject;  // shown at creation; hidden on trigger finish and time-over
  Ref<SceneObject> loading;         // loading overlay for Continue

  int32_t VerilecekCoin = 0;   // the mission's reward (coins)
  bool isTimerRunning = true;  // false once the mission is completed
  bool countdownHeld = false;  // set by the scene: the countdown waits for StartCountdown

  // --- Button handlers (also registered by name) ---------------------------------------
  // Declares the mission completed (the fire mission calls it).
  void GorevBitti() override;
  // Next mission: click sound and a background load of "Oyun", once.
  void Continue() override;
  // Lets a held countdown run (the end of the fly-in); does nothing once it runs.
  void StartCountdown() override;

  float remainingTime() const { return remainingTime_; }
  bool isTimeOver() const { return isTimeOver_; }
  bool completed() const { return hasTriggered_ || birKere_; }
  float Coin() const { return counter_.shown(); }
  bool countingUp() const { return counter_.running(); }

  void OnTriggerEnter(const TriggerEvent& e) override;
  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  // Runs when the component starts and again on completion.
  void StartRoutine();
  // The completion steps both paths share: screen, display, clock, booking.
  void CompleteSteps();
  void FreezeCar();
  Sequence Example();
  void UpdateRemainingTimeUI();
  void ShowTimeOverUI();

  MissionRewardCounter counter_;  // `Coin` and `ok` of the finish display
  float remainingTime_ = 0.f;     // seconds left
  bool ok2_ = false;              // completed: the start routine runs the finish display
  bool isTimeOver_ = false;
  bool hasTriggered_ = false;  // completed by the trigger volume
  bool birKere_ = false;       // completed by GorevBitti
  bool booked_ = false;        // the win is in the store (once per scene, either path)
  SequenceHandle load_;        // the next mission's load, once started
};

}  // namespace pc
