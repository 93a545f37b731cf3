#include "scenes/oyun/OyunScene.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/ModalPanel.hpp"
#include "engine/ui/UiRect.hpp"
#include "engine/vehicle/CarController.hpp"
#include "game/core/Keys.hpp"
#include "game/dispatch/calls/Soygun.hpp"
#include "game/gameplay/action/KarakterTrigger.hpp"
#include "game/gameplay/action/LevelCamera.hpp"
#include "game/gameplay/action/SuAtCamera.hpp"
#include "game/gameplay/action/SuFirlat.hpp"
#include "game/gameplay/flow/FPSLimiter.hpp"
#include "game/gameplay/flow/FinishNew.hpp"
#include "game/gameplay/flow/GameManager.hpp"
#include "game/gameplay/flow/Genel.hpp"
#include "game/gameplay/flow/LevelText.hpp"
#include "game/gameplay/missions/MissionWaypoint.hpp"
#include "game/gameplay/missions/ParkingMission.hpp"
#include "game/gameplay/missions/TargetArrow.hpp"
#include "scenes/cars/PatrolCars.hpp"
#include "scenes/city/CityBuilder.hpp"
#include "scenes/kit/Daylight.hpp"
#include "scenes/kit/NavWarmup.hpp"
#include "scenes/kit/Props.hpp"
#include "scenes/kit/Ui.hpp"
#include "scenes/officer/Officer.hpp"
#include "scenes/oyun/OyunDispatch.hpp"
#include "scenes/oyun/OyunHud.hpp"
#include "scenes/oyun/OyunMissions.hpp"
#include "scenes/oyun/OyunProps.hpp"

namespace pc {
namespace {

using kit::Box;
using kit::Looks;
using kit::Marker;

float HeadingOf(const Vec3& dir) { return std::atan2(dir.x, dir.z) * 57.29578f; }

AudioSource& Sound(SceneObject& parent, Scene& s, const char* name, const char* clip, float volume = 1.f,
                   bool loop = false) {
  SceneObject& o = s.CreateObject(name, &parent);
  AudioSource& a = o.Add<AudioSource>(ClipLibrary::Get(clip));
  a.playOnAwake = false;
  a.volume = volume;
  a.loop = loop;
  return a;
}

struct Stored {
  int mode = 0, level = 1, parkLevel = 1, car = 0;
  explicit Stored(const PersistentStore* st) {
    if (!st) return;
    mode = st->GetInt(keys::kStartGO, 0);
    level = st->HasKey(keys::kLevels) ? st->GetInt(keys::kLevels, 1) : 1;
    parkLevel = st->HasKey(keys::kLevelsPark) ? st->GetInt(keys::kLevelsPark, 1) : 1;
    car = st->GetInt(keys::kWhichCar, 0);
  }
};

}  // namespace

void BuildOyunScene(Scene& s) {
  const Stored stored(s.engine().store());
  const bool missions = stored.mode == keys::kModeCheckpoint;
  const bool parking = stored.mode == keys::kModeParking;
  const int levelIndex = std::clamp(stored.level, 0, kLevelObjects - 1);

  // --- World ----------------------------------------------------------------------
  kit::BuildDaylight(s).Add<NavWarmup>();

  const CityInfo city = BuildCity(s, LoadCityLayout());
  const auto plans = PlanLevels(city);
  const BuiltParking park = BuildParkingCourse(s, city, stored.parkLevel);

  // Where the car starts: the mission's start, the parking lot, or the station.
  Vec3 start = city.stationFront;
  Vec3 heading = city.stationHeading;
  if (missions) {
    start = plans[static_cast<std::size_t>(levelIndex)].start;
    heading = plans[static_cast<std::size_t>(levelIndex)].startHeading;
  } else if (parking) {
    start = park.start;
    heading = park.startHeading;
  }
  PatrolCars cars = BuildPatrolCars(s, PatrolCarIndex(stored.car),
                                    CarPlacement{start + Vec3(0.f, 0.7f, 0.f), HeadingOf(heading)});
  SceneObject& car = *cars.car;
  // The interior views stay findable for a camera switcher but draw nothing until one
  // switches them on: only the chase camera and the water-cannon view draw.
  for (Camera* c : car.GetAllInChildren<Camera>(true))
    if (c->object().tag().rfind("IcCamera", 0) == 0) c->SetEnabled(false);
  // Fair weather until a weather system says otherwise: the rain waits to be played.
  for (SceneObject* c : cars.cars)
    if (SceneObject* rain = c->FindChild("Rain"))
      if (auto* ps = rain->Get<ParticleSystem>()) ps->settings.playOnAwake = false;
  const Quat carRot = LookRotation(heading);
  const Vec3 right = carRot * Right();
  // The exit point beside the driver's door.
  Marker(s, &car, "Teleport", {-2.4f, -0.6f, 0.2f}).SetTag("Teleport");

  // Officer and motorbike start as a pair beside the car.
  SceneObject& spawns = s.CreateObject("Spawns");
  std::vector<Ref<SceneObject>> officerSpawns, bikeSpawns;
  for (int i = 0; i < 3; ++i) {
    const Vec3 back = carRot * Vec3(0.f, 0.f, -1.f) * (2.f + 2.5f * static_cast<float>(i));
    SceneObject& o = Marker(s, &spawns, fmt::format("Karakter{}", i), start - right * 3.2f + back);
    o.SetRotation(carRot);
    SceneObject& m = Marker(s, &spawns, fmt::format("Motor{}", i), start - right * 5.5f + back);
    m.SetRotation(carRot);
    officerSpawns.emplace_back(&o);
    bikeSpawns.emplace_back(&m);
  }
  OfficerHandles officer = BuildOfficer(s, officerSpawns[0]->position(), carRot);
  SceneObject& motor = BuildPoliceMotorbike(s, nullptr, bikeSpawns[0]->position(), HeadingOf(heading));

  // --- Managers and screens ------------------------------------------------------
  SceneObject& manager = s.CreateObject("Manager");
  SceneObject& dispatch = CreateDispatchObject(s);
  SceneObject& waterView = s.CreateObject("WaterCannonView");
  const OyunHud hud = BuildOyunHud(s, {&manager, &dispatch, &waterView});

  SceneObject& sounds = s.CreateObject("Sounds");
  MissionSounds ms;
  ms.finish = &Sound(sounds, s, "MissionComplete", "mission_complete");
  ms.click = &Sound(sounds, s, "Click", "ui_click");
  ms.checkpoint = &Sound(sounds, s, "Checkpoint", "checkpoint");
  ms.success = &Sound(sounds, s, "RunComplete", "mission_complete");
  ms.timeUp = &Sound(sounds, s, "TimeUp", "time_up");
  AudioSource& doorOpen = Sound(sounds, s, "DoorOpen", "door_open");
  AudioSource& doorClose = Sound(sounds, s, "DoorClose", "door_close");
  AudioSource& citySound = Sound(sounds, s, "CityAmbience", "music", 0.15f, true);
  citySound.playOnAwake = true;
  // The police-radio chatter, found by name by the manager.
  SceneObject& radio = s.CreateObject("TelsizGarage");
  AudioSource& chatter = radio.Add<AudioSource>(ClipLibrary::Get("radio"));
  chatter.playOnAwake = false;
  chatter.loop = true;
  chatter.volume = 0.5f;

  // --- Missions, fire, dispatch ----------------------------------------------------
  MissionCar mc;
  mc.root = &car;
  for (std::size_t i = 0; i < cars.cars.size() && i < mc.bodies.size(); ++i)
    mc.bodies[i] = cars.cars[i]->Get<Rigidbody>();
  Genel& genel = manager.Add<Genel>();
  const BuiltLevels levels = BuildLevels(s, plans, mc, &genel, hud, ms, missions ? levelIndex : -1);
  // The numbered missions exist only in their mode: elsewhere no finish, countdown or
  // beacon runs.
  levels.root->SetActive(missions);
  // Open world has no mission number to show.
  if (SceneObject* plate = hud.canvas1->FindChild("MissionPlate")) plate->SetActive(stored.mode != keys::kModeOpenWorld);
  hud.missionText->object().SetActive(stored.mode != keys::kModeOpenWorld);
  std::vector<SceneObject*> places = FirePlaces(s, city);
  const BuiltDispatch calls = BuildDispatch(s, dispatch, city, hud, &car);
  BuildPedestrians(s, city, 28);

  genel.carRB = cars.body;
  genel.myButton = hud.leaveButton;
  genel.missionText = hud.missionText;
  genel.soygunScript = calls.soygun;
  genel.parkCity = park.root;
  genel.parkDisable = {hud.waterButtons};
  genel.FireNewPrefab = FireTemplate(2 + stored.level % 3);
  for (SceneObject* p : places) genel.Waypoints1.emplace_back(p);
  genel.motor = &motor;
  genel.karakter = officer.root;
  genel.motorSpawns = bikeSpawns;
  genel.karakterSpawns = officerSpawns;
  genel.pauseEkran = hud.pauseEkran;
  genel.loading = hud.loading;
  // While shown, the pause screen and the loading overlay have the player's input: the
  // game behind them takes no key, button or finger.
  hud.pauseEkran->Add<ModalPanel>();
  hud.loading->Add<ModalPanel>();
  genel.telsizImg = hud.telsizImg;
  genel.mainCar = &car;
  hud.nextMissionButton->AddHandler(manager, parking ? "ContinuePark" : "TriggerGorevBitti");
  manager.Add<FPSLimiter>();
  // Kept across loads on an object of its own: the manager and its clock end with the scene.
  s.CreateObject("GameManager").Add<GameManager>();

  // The level label of checkpoint runs and parking missions.
  Text& levelLabel = kit::Label(s, *hud.canvas1, "LevelText", "", {0.f, 1.f}, {230.f, -140.f}, {400.f, 60.f}, 36.f);
  LevelText& lt = levelLabel.object().Add<LevelText>();
  lt.own = &levelLabel.object();
  lt.yazi = &levelLabel;

  // Guidance: the screen marker and the arrow over the car point at the mission's target.
  SceneObject* target = nullptr;
  if (missions) target = levels.finish[static_cast<std::size_t>(levelIndex)] ? &levels.finish[static_cast<std::size_t>(levelIndex)]->object() : nullptr;
  if (parking) target = park.root->FindChild("FreeBay");
  SceneObject& markerObj = hud.targetMarker->object();
  // On the car: the distance shown is the car's to the target.
  MissionWaypoint& wp = car.Add<MissionWaypoint>();
  wp.img = hud.targetMarker;
  wp.target = target;
  wp.offset = Vec3(0.f, 3.f, 0.f);
  wp.meter = &kit::Label(s, markerObj, "Meters", "", {0.5f, 0.f}, {0.f, -30.f}, {320.f, 44.f}, 30.f);
  markerObj.SetActive(target != nullptr);
  SceneObject& arrow = s.CreateObject("TargetArrow", &car);
  arrow.SetLocalPosition({0.f, 2.4f, 0.f});
  Box(s, &arrow, "Shaft", {0.f, 0.f, 0.3f}, {0.25f, 0.12f, 1.1f}, Looks::Glow("ArrowGold", {1.f, 0.8f, 0.15f, 1.f}));
  Box(s, &arrow, "Head", {0.f, 0.f, 1.f}, {0.6f, 0.12f, 0.4f}, Looks::Glow("ArrowGold", {1.f, 0.8f, 0.15f, 1.f}));
  arrow.Add<TargetArrow>().target = target;
  arrow.SetActive(target != nullptr);
  if (missions && levels.finish[static_cast<std::size_t>(levelIndex)])
    levels.finish[static_cast<std::size_t>(levelIndex)]->deactiveObject = &arrow;

  // --- The patrol car's own parts ---------------------------------------------------
  SceneObject* jet = car.FindChild("SuAt/Jet");
  SceneObject* suAt = car.FindChild("SuAt");
  waterView.Add<SuAtCamera>();
  if (jet && suAt) {
    WaterCannon& cannon = suAt->Add<WaterCannon>();
    cannon.view = car.FindChild("SuAt/Camera");
    cannon.turret = suAt;
    cannon.jet = jet->Get<ParticleSystem>();
    cannon.driver = cars.driver;
    if (missions) {
      SuFirlat& su = jet->Add<SuFirlat>();
      const LevelPlan& plan = plans[static_cast<std::size_t>(levelIndex)];
      su.OtoyolOk = plan.motorway;
      if (FinishNew* f = levels.finish[static_cast<std::size_t>(levelIndex)]) su.finishScript = f;
      su.FinishCollider = levels.finishCollider[static_cast<std::size_t>(levelIndex)];
      su.TargetHome = levels.level[static_cast<std::size_t>(levelIndex)]->FindChild("Guide");
      su.BackStation = &arrow;
      su.DistancePanel = hud.distancePanel;
    }
  }
  SpeedReadout& speed = hud.speedText->object().Add<SpeedReadout>();
  speed.car = cars.controller;
  speed.text = hud.speedText;

  if (parking) {
    ParkingMission& pm = car.Add<ParkingMission>();
    pm.genelScript = &genel;
    pm.finishScreen = hud.finishScreen;
    pm.ses = ms.finish;
    pm.ElapsedText = hud.elapsedText;
    pm.Elapsed1 = hud.elapsed1;
    pm.Elapsed2 = hud.elapsed2;
    pm.coinText = hud.finishCoinText;
    pm.missionText = hud.missionText;  // the parking mission's own number
    pm.loading = hud.loading;
  }

  // --- On foot and at the wheel -----------------------------------------------------
  SceneObject& rccRig = s.CreateObject("RCCCamera");  // the car kit's own rig: unused, kept hidden
  KarakterTrigger& kt = officer.root->Add<KarakterTrigger>();
  kt.karakter = officer.root;
  kt.RCCCamera = &rccRig;
  kt.blackScreen = hud.blackScreen;
  kt.hedefObje = hud.boardButton;
  kt.aktifEdilecekNesneler = {cars.camera, cars.driver, hud.driving};
  kt.pasifEdilecekNesneler = {officer.camera, hud.walking, officer.root};
  kt.carOpen = &doorOpen;
  kt.carOpen2 = &doorClose;
  kt.citySound = &citySound;
  kt.karakterListener = officer.listener;
  kt.rccListener = cars.listener;
  // Both views are the main camera in their turn: only the active one is found.
  if (Camera* c = cars.camera->GetInChildren<Camera>(true)) c->object().SetTag("MainCamera");
  if (Camera* c = officer.camera->GetInChildren<Camera>(true)) c->object().SetTag("MainCamera");
  // The scene starts in the state of the mode: at the wheel for parking, else on foot.
  for (SceneObject* o : {cars.camera, cars.driver, hud.driving}) o->SetActive(parking);
  for (SceneObject* o : {officer.camera.get(), hud.walking, officer.root.get(), &motor}) o->SetActive(!parking);
  if (parking) cars.listener->SetEnabled(true);

  // --- The fly-in ---------------------------------------------------------------------
  SceneObject& fly = s.CreateObject("LevelCamera");
  fly.SetPosition(start);
  SceneObject& flyCam = s.CreateObject("FlyCamera", &fly);
  flyCam.SetLocalPosition({-30.f, 14.f, -34.f});
  flyCam.SetLocalRotation(LookRotation(Vec3(30.f, -12.f, 34.f)));
  Camera& fc = flyCam.Add<Camera>();
  fc.depth = 5;
  fc.farClip = 600.f;
  LevelCamera& lc = fly.Add<LevelCamera>();
  lc.levelCam = &flyCam;
}

}  // namespace pc
