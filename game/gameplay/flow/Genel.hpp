#pragma once
// The manager of the gameplay scene "Oyun". At creation it prepares the scene for the
// stored game mode ("StartGO"): open world with dispatch calls, a numbered mission with a
// fire at a random place, or the parking course; it writes the mission label and resets
// the mission clock. At its first frame it finds the mission's finish (mode 2), places the
// motorbike and the officer at a random start pair and restores the police radio.
// It owns the mission clock (`clock`: the elapsed time, which stands still while paused, and
// the car's speed), which the missions hold by handle, and owns pause, resume, retry, return
// to the garage and the radio toggle. Its next-mission and board/leave handlers only forward
// to the mission finish, the parking mission and the boarding logic, through the typed
// contracts MissionFinish and CarBoarding that the scene builder wires.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"
#include "game/gameplay/contracts/CarBoarding.hpp"
#include "game/gameplay/contracts/ContractRef.hpp"
#include "game/gameplay/contracts/MissionClock.hpp"
#include "game/gameplay/contracts/MissionFinish.hpp"
#include "game/gameplay/contracts/RadioView.hpp"

namespace pc {

class AudioSource;
class Button;
class Rigidbody;
class Text;
class UiImage;

class Genel final : public Component, public RadioView {
 public:
  PC_COMPONENT(Genel)
  Genel();

  // Miles per hour per metre per second.
  static constexpr float kMphPerMetrePerSecond = 2.23694f;
  // `myButton` may only be pressed at or below this speed (mph).
  static constexpr float kMyButtonMaxSpeed = 5.f;
  // Radio icon alpha when the chatter is on / off; the colour channels stay.
  static constexpr float kTelsizOnAlpha = 230.f / 255.f;
  static constexpr float kTelsizOffAlpha = 150.f / 255.f;

  // --- Scene references ---------------------------------------------------------------
  Ref<Rigidbody> carRB;                       // the patrol car's body
  Ref<Button> myButton;                       // usable only while the car is nearly still
  Ref<Text> missionText;                      // "MISSION n" / "BÖLÜM n"
  Ref<Component> soygunScript;                // the dispatch-call generator, enabled per mode
  Ref<SceneObject> parkCity;                  // the parking course, enabled in parking mode
  std::vector<Ref<SceneObject>> parkEnable;   // switched on just after a parking start
  std::vector<Ref<SceneObject>> parkDisable;  // switched off just after a parking start
  std::shared_ptr<const ObjectTemplate> FireNewPrefab;  // the fire of a numbered mission
  std::vector<Ref<SceneObject>> Waypoints1;             // candidate places (pose) for the fire
  Ref<SceneObject> motor;                               // the police motorbike
  Ref<SceneObject> karakter;                            // the officer on foot
  std::vector<Ref<SceneObject>> motorSpawns;            // paired with karakterSpawns by index
  std::vector<Ref<SceneObject>> karakterSpawns;
  Ref<SceneObject> pauseEkran;  // the pause screen
  Ref<SceneObject> loading;     // loading overlay shown while a scene loads
  Ref<UiImage> telsizImg;       // the radio button's icon
  // The car whose parking mission (its MissionFinish) ParkGorevBitti continues; only the
  // scene sets it.
  Ref<SceneObject> mainCar;
  // The parking mission that ContinuePark continues while its object is active.
  ContractRef<MissionFinish> parkingMission;
  // The boarding logic. In parking mode its object (the officer on foot) is hidden at start.
  ContractRef<CarBoarding> boarding;
  // The equipment panel's radio button, told after each press here; only the scene sets it.
  ContractRef<RadioView> otherRadio;

  // --- State read by the mission components -------------------------------------------
  // The mission clock and the car's speed (mph, from carRB each physics step). Missions
  // hold it as Ref<MissionClock>(&genel.clock).
  MissionClock clock;
  Ref<SceneObject> checkpointObj;            // the "Target" object, looked up at start in mode 2
  Ref<SceneObject> telsizObj;                // "TelsizGarage", found at start
  Ref<AudioSource> telsizSesi;               // its chatter source
  ContractRef<CarBoarding> karakterTrigger;  // `boarding`, stored by DurumDegistirGenel

  // --- Button handlers (also registered by name) ---------------------------------------
  void Pause();
  void Devam();
  void Retry();
  void Garage();
  // Inverts the stored police-radio state ("TelsizDurum", shared with the patrol car's
  // equipment panel), shows it and saves it.
  void Telsiz();
  // Shows the stored state on the icon and the chatter without switching it.
  void TelsizGoster() override;
  void RateGame();  // opens the store-page link of the settings
  // Next mission of a numbered mission: the finish's Continue, when there is one.
  void TriggerGorevBitti();
  // Next mission of a parking mission.
  void ContinuePark();
  void ParkGorevBitti();
  // Board and leave the patrol car.
  void DurumDegistirGenel();
  void ArabadanInGenel();

  bool telsizOn() const { return telsizSiren; }
  bool myButtonLocked() const { return myButtonBool; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFixedStep() override;
  void OnFrame() override;

 private:
  void SpawnFireNewAtRandomWaypoint();
  Sequence ParkEnableDisable();
  void LoadSceneAsync(const std::string& sceneName);
  // Icon alpha and chatter; switched on, paused chatter resumes where it stopped.
  void ShowTelsiz(bool on);

  int32_t mode_ = 0;          // "StartGO" as read at creation
  SequenceHandle load_;       // the scene load of Retry or Garage, once started
  bool myButtonBool = false;  // parking mode: myButton stays disabled
  bool telsizSiren = false;   // police-radio chatter on, as last read from the store
};

}  // namespace pc
