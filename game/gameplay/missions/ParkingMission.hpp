#pragma once
// The parking mission of mode 3. It sits on the patrol car's body object, where the
// trigger entries and exits of all the car's colliders arrive. The bay is a group of
// trigger volumes tagged "ParkingZone"; the mission is complete when the car touches more
// than three of them at once while it moves at 1 mile per hour or less. Completion
// freezes the car, shows the finish screen with the elapsed time, counts the reward up 1
// second later, and books the win at once ("LevelsPark" + 1, "coin" + reward, the stored
// reward "SavedRewardPark" deleted, saved).
//
// The reward of parking mission P is drawn once, when the component is created and no
// reward is stored, and kept in "SavedRewardPark" across retries and restarts until the
// mission is completed (see ParkingRewardRange).
//
// The scene manager's mission clock is held by handle (`missionClock`): the mission reads
// the car's speed (miles per hour) and the elapsed time from it and stops it on completion.
// Without it (none wired, or its owner gone) the car's speed is unknown and the mission
// never completes.
//
// Other components reach it through its MissionFinish contract: Continue (also the handler
// "Continue") is the next mission, a background load of "Oyun" behind `loading`; GorevBitti
// completes the mission as parking in the bay does, once. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Economy.hpp"
#include "game/core/RewardCountUp.hpp"
#include "game/gameplay/contracts/MissionClock.hpp"
#include "game/gameplay/contracts/MissionFinish.hpp"

namespace pc {

// Inclusive reward bounds of parking mission P, by the parking course's reward rule
// (RewardFor): as shipped, B to B + 99 with B = round-half-even(400 + 401 * clamp((P - 1) /
// 199, 0, 1)) in single precision for P up to 199, and 600 to 799 from 200 on.
RewardRange ParkingRewardRange(int32_t levelsPark);

class ParkingMission : public Component, public MissionFinish {
 public:
  PC_COMPONENT(ParkingMission)
  // More "ParkingZone" volumes than this must touch the car at once.
  static constexpr std::size_t kZonesNeeded = 3;
  static constexpr float kMaxSpeedMph = 1.f;

  ParkingMission();

  Ref<MissionClock> missionClock;  // the scene manager's: the car's speed and the clock
  Ref<SceneObject> car;            // the chosen patrol car, found by name when starting
  Ref<Rigidbody> rb;               // the car's body
  Ref<SceneObject> finishScreen;
  Ref<AudioSource> ses;                 // completion sound
  Ref<Text> ElapsedText;                // "mm:ss" of the mission clock
  Ref<SceneObject> Elapsed1, Elapsed2;  // finish-screen rows, revealed 1 s apart
  int32_t VerilecekCoin = 0;            // the mission's reward, coins
  Ref<Text> coinText;                   // the reward as it counts up, "#,##0"
  Ref<Text> missionText;                // "MISSION " / "BÖLÜM " and the mission number
  Ref<Text> finishMissionText;          // the same label on the finish screen (may be empty)
  Ref<SceneObject> loading;             // loading overlay

  // Next mission: loads "Oyun" in the background. A second press while the load runs
  // does nothing.
  void Continue() override;
  // Completes the mission where the car stands; does nothing once it is completed.
  void GorevBitti() override;

  bool isMissionCompleted() const { return isMissionCompleted_; }
  std::size_t zonesInside() const;
  float Coin() const { return counter_.shown(); }

  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnTriggerEnter(const TriggerEvent& e) override;
  void OnTriggerExit(const TriggerEvent& e) override;

 private:
  void StartRoutine();
  void CheckParkingComplete();
  void CompleteMission();
  Sequence Example();

  std::vector<Ref<Component>> triggersInside_;  // zone volumes, each once
  bool isMissionCompleted_ = false;
  bool ok2_ = false;              // completed: the start routine shows the finish
  MissionRewardCounter counter_;  // `Coin`, and `ok` while it counts
  SequenceHandle load_;
};

}  // namespace pc
