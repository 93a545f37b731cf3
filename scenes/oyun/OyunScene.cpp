#include "scenes/oyun/OyunScene.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavWarmup.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/UiRect.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/MotorbikeController.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Tags.hpp"
#include "game/dispatch/calls/Soygun.hpp"
#include "game/gameplay/action/KarakterTrigger.hpp"
#include "game/gameplay/action/LevelCamera.hpp"
#include "game/gameplay/action/SuAtCamera.hpp"
#include "game/gameplay/action/SuFirlat.hpp"
#include "game/gameplay/flow/FPSLimiter.hpp"
#include "game/gameplay/flow/FinishNew.hpp"
#include "game/gameplay/flow/GameManager.hpp"
#include "game/gameplay/flow/Genel.hpp"
#include "game/gameplay/missions/GuidanceTarget.hpp"
#include "game/gameplay/missions/MissionWaypoint.hpp"
#include "game/gameplay/missions/ParkingMission.hpp"
#include "game/gameplay/missions/TargetArrow.hpp"
#include "game/vehicle/AracGenel.hpp"
#include "game/vehicle/CameraChange.hpp"
#include "game/vehicle/CameraTouchControl.hpp"
#include "game/vehicle/CarReset.hpp"
#include "game/vehicle/FollowSettings.hpp"
#include "game/vehicle/KameraDondur.hpp"
#include "game/vehicle/MotorScript.hpp"
#include "game/vehicle/SmoothFollow.hpp"
#include "game/vehicle/SpeedReadout.hpp"
#include "game/vehicle/ThirdPersonInput.hpp"
#include "game/vehicle/WaterCannon.hpp"
#include "scenes/cars/PatrolCars.hpp"
#include "scenes/cars/PoliceMotorbike.hpp"
#include "scenes/city/CityBuilder.hpp"
#include "scenes/city/Traffic.hpp"
#include "scenes/city/WorldEdge.hpp"
#include "scenes/kit/Daylight.hpp"
#include "scenes/kit/Guidance.hpp"
#include "scenes/kit/Props.hpp"
#include "scenes/kit/Ui.hpp"
#include "scenes/officer/Officer.hpp"
#include "scenes/oyun/OyunDispatch.hpp"
#include "scenes/oyun/OyunEquipment.hpp"
#include "scenes/oyun/OyunHud.hpp"
#include "scenes/oyun/OyunMenus.hpp"
#include "scenes/oyun/OyunMinimap.hpp"
#include "scenes/oyun/OyunMissions.hpp"
#include "scenes/oyun/OyunProps.hpp"
#include "scenes/oyun/OyunTexts.hpp"
#include "scenes/oyun/OyunWeather.hpp"

namespace pc {
namespace {

using kit::Box;
using kit::Looks;
using kit::Marker;

AudioSource& Sound(SceneObject& parent, Scene& s, const char* name, const char* clip,
                   float volume = 1.f, bool loop = false) {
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

// The car's view switcher "CameraSwitch" on the chosen car, with its seat "AtWheel" (on
// while the player drives; the scene puts it in the in-car list of the boarding logic).
// The follow camera is both the follow and the outside camera; the driver's-eye interior
// camera draws and, while it shows, is the one the game is heard from.
struct CarViews {
  SceneObject* switcher = nullptr;
  SceneObject* seat = nullptr;
};
CarViews BuildCarViews(Scene& s, const PatrolCars& cars, AudioSource& click) {
  SceneObject& sw = s.CreateObject("CameraSwitch", cars.car);
  CameraChange& views = sw.Add<CameraChange>();
  views.rccCamera = cars.camera;
  views.Camera1 = cars.camera;
  views.click = &click;
  SceneObject& seat = s.CreateObject("AtWheel", &sw);
  seat.Add<CameraSeat>().owner = &views;
  views.seat = &seat;
  if (SceneObject* eye = cars.car->FindChild("IcCamera"))
    if (Camera* c = eye->Get<Camera>()) c->SetEnabled(true);
  return {&sw, &seat};
}

// The motorbike: boarded from the officer's volume like the patrol car, through a
// KarakterTrigger of its own (its board button, its exit point, its rider, no door sound),
// ridden with the car's controls, its equipment on the riding interface.
void WireMotorbike(const PoliceMotorbike& bike, const OfficerHandles& officer, const OyunHud& hud,
                   Animation* blackScreen) {
  SceneObject* zone = officer.boardZone.get();
  if (!zone) return;
  KarakterTrigger& bt = zone->Add<KarakterTrigger>();
  bt.karakter = officer.root;
  bt.blackScreen = blackScreen;
  bt.hedefObje = hud.bike.rideButton;
  bt.hedefArac = bike.root;
  bt.teleportTag = tags::kMotorTeleport;
  bt.interiorTag = tags::kMotorIc;
  bt.parkingStartsAboard = false;
  bt.aktifEdilecekNesneler = {bike.camera, bike.driver, hud.bike.riding};
  bt.pasifEdilecekNesneler = {officer.camera, hud.walking, hud.touchPanel, officer.root};
  bt.karakterListener = officer.listener;
  bt.rccListener = bike.listener;
  if (Camera* c = bike.camera->GetInChildren<Camera>(true)) c->object().SetTag(tags::kMainCamera);

  MotorScript& panel = *bike.panel;
  panel.policeLightsImage = hud.bike.policeLightsImage;
  panel.sirenImage = hud.bike.sirenImage;
  panel.farImage = hud.bike.farImage;
  panel.leftSignalImage = hud.bike.leftSignalImage;
  panel.rightSignalImage = hud.bike.rightSignalImage;
  panel.speedBasedObject = hud.bike.getOffButton;  // off the bike only when it is slow
  panel.leftSigAnim = hud.bike.leftArrow;
  panel.RightSigAnim = hud.bike.rightArrow;
  SpeedReadout& speed = hud.bike.speedText->object().Add<SpeedReadout>();
  speed.bike = bike.controller;
  speed.text = hud.bike.speedText;
}

// The water cannon's aiming: the turret's KameraDondur is the one writer of its angles,
// turned by the water view's four arrows and, while the view's camera shows, by the
// driving controls. Opening the view shows the arrows, closing it hides them; the car's
// own cameras stay as they are underneath (the view draws over them).
KameraDondur& WireWaterAim(SceneObject& suAt, SceneObject* viewCam, const OyunHud& hud) {
  KameraDondur& k = suAt.Add<KameraDondur>();
  k.stickView = viewCam;
  k.limited = true;
  k.minPitch = WaterCannon::kMinPitch;
  k.maxPitch = WaterCannon::kMaxPitch;
  k.maxYaw = WaterCannon::kMaxYaw;
  suAt.SetLocalRotation(Euler(-WaterCannon::kRestPitch, 0.f, 0.f));
  k.canvas3 = hud.waterAim.panel;
  if (hud.waterOn) hud.waterOn->AddHandler(suAt, "WaterActive");
  if (hud.waterOff) hud.waterOff->AddHandler(suAt, "WaterActiveTers");
  const std::pair<HeldButton*, const char*> arrows[] = {{hud.waterAim.right, "NewOkRight"},
                                                        {hud.waterAim.left, "NewOkLeft"},
                                                        {hud.waterAim.up, "NewOkUp"},
                                                        {hud.waterAim.down, "NewOkDown"}};
  for (const auto& [button, handler] : arrows) {
    if (!button) continue;
    button->downHandlers.Add(suAt, handler);
    button->upHandlers.Add(suAt, std::string(handler) + "2");
  }
  return k;
}

}  // namespace

void BuildOyunScene(Scene& s) {
  const Stored stored(s.engine().store());
  const bool missions = stored.mode == keys::kModeCheckpoint;
  const bool parking = stored.mode == keys::kModeParking;
  // The level object of the stored mission; -1 for a number the series does not have (an
  // edited or older save): then the scene runs without mission objects.
  const MissionTable& table = Missions();
  const int levelIndex = stored.level >= 0 && stored.level < kLevelObjects ? stored.level : -1;

  // --- World ----------------------------------------------------------------------
  kit::BuildDaylight(s).Add<NavWarmup>();

  const CityInfo city = BuildCity(s, LoadCityLayout());
  BuildWorldEdge(s, city);
  const auto plans = PlanLevels(city, table);
  // A mission the table could not plan (bad content, reported at start) runs as none.
  const bool mission =
      missions && levelIndex >= 0 && plans[static_cast<std::size_t>(levelIndex)].planned;
  const BuiltParking park = BuildParkingCourse(s, city, stored.parkLevel);

  // Where the car starts: the mission's start, the parking lot, or the station.
  Vec3 start = city.stationFront;
  Vec3 heading = city.stationHeading;
  if (mission) {
    start = plans[static_cast<std::size_t>(levelIndex)].start;
    heading = plans[static_cast<std::size_t>(levelIndex)].startHeading;
  } else if (parking) {
    start = park.start;
    heading = park.startHeading;
  }
  PatrolCars cars =
      BuildPatrolCars(s, PatrolCarIndex(stored.car), CarPlacement{start, Heading(heading)});
  SceneObject& car = *cars.car;
  // The interior views stay findable for a camera switcher but draw nothing until one
  // switches them on: only the chase camera and the water-cannon view draw.
  for (Camera* c : car.GetAllInChildren<Camera>(true))
    if (tags::IsIcCamera(c->object().tag())) c->SetEnabled(false);
  // Fair weather until a weather system says otherwise: the rain waits to be played.
  for (SceneObject* c : cars.cars)
    if (SceneObject* rain = c->FindChild("Rain"))
      if (auto* ps = rain->Get<ParticleSystem>()) ps->settings.playOnAwake = false;
  const Quat carRot = LookRotation(heading);
  const Vec3 right = carRot * Right();
  // The exit point beside the driver's door.
  Marker(s, &car, "Teleport", {-2.4f, -0.6f, 0.2f}).SetTag(tags::kTeleport);

  // Officer and motorbike start as a pair: the officer beside the car, the motorbike on its
  // wheels on the road behind it, in its lane (5.5 m to the side stood it on the kerb).
  SceneObject& spawns = s.CreateObject("Spawns");
  std::vector<Ref<SceneObject>> officerSpawns, bikeSpawns;
  const Vec3 backward = carRot * Vec3(0.f, 0.f, -1.f);
  const SpawnRow& onFoot = table.spawns.officer;
  const SpawnRow& bikeRow = table.spawns.motorbike;
  for (int i = 0; i < table.spawns.count; ++i) {
    const Vec3 back = backward * (onFoot.back + onFoot.step * static_cast<float>(i));
    SceneObject& o =
        Marker(s, &spawns, fmt::format("Karakter{}", i), start - right * onFoot.side + back);
    o.SetRotation(carRot);
    SceneObject& m = Marker(s, &spawns, fmt::format("Motor{}", i),
                            start - right * bikeRow.side +
                                backward * (bikeRow.back + bikeRow.step * static_cast<float>(i)));
    m.SetRotation(carRot);
    officerSpawns.emplace_back(&o);
    bikeSpawns.emplace_back(&m);
  }
  OfficerHandles officer = BuildOfficer(s, officerSpawns[0]->position(), carRot);
  const PoliceMotorbike bike =
      BuildRideableMotorbike(s, nullptr, bikeSpawns[0]->position(), Heading(heading));
  SceneObject& motor = *bike.root;
  BuildOyunWeather(s, cars, bike, stored.mode,
                   mission ? &table.missions[static_cast<std::size_t>(levelIndex)] : nullptr);
  BuildTraffic(s, city, {&car, &motor});
  // The crowd keeps its full detail round the player: in the car, on foot or on the bike.
  if (NavMesh* nav = s.engine().service<NavMesh>()) nav->SetFocus({&car, officer.root, &motor});

  // --- Managers and screens ------------------------------------------------------
  SceneObject& manager = s.CreateObject("Manager");
  SceneObject& dispatch = CreateDispatchObject(s);
  SceneObject& waterView = s.CreateObject("WaterCannonView");
  // A stuck car is put back on the nearest lane of the city's car routes.
  CarReset& reset = car.Add<CarReset>();
  for (SceneObject* lane : city.carRoutes) reset.lanes.emplace_back(lane);
  SceneObject& sounds = s.CreateObject("Sounds");
  const CarViews views = BuildCarViews(s, cars, Sound(sounds, s, "ViewClick", "ui_click"));
  const OyunHud hud = BuildOyunHud(
      s, {&manager, &dispatch, &waterView, &car, views.switcher, officer.boardZone.get(), &motor});
  const OyunEquipment equipment = BuildOyunEquipment(s, cars, hud);
  BuildOyunMenus(s, hud);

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
  SceneObject& radio = s.CreateObject(paths::kTelsizGarage);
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
  // The two police-radio buttons switch one stored state; each shows the other's press.
  if (AracGenel* panel = equipment.panel->Get<AracGenel>()) {
    genel.otherRadio = panel;
    panel->otherRadio = &genel;
  }
  const BuiltLevels levels = BuildLevels(s, plans, mc, &genel.clock, hud, ms, table);
  FinishNew* finish = mission ? levels.finish[static_cast<std::size_t>(levelIndex)] : nullptr;
  // The numbered missions exist only in their mode: elsewhere no finish, countdown or
  // beacon runs.
  levels.root->SetActive(missions);
  // Open world has no mission number to show.
  if (SceneObject* plate = hud.canvas1->FindChild("MissionPlate"))
    plate->SetActive(stored.mode != keys::kModeOpenWorld);
  hud.missionText->object().SetActive(stored.mode != keys::kModeOpenWorld);
  // Only a fire mission has a fire: among the kerb places of its streets, those beside its
  // route, between a quarter and three quarters of the way.
  std::vector<SceneObject*> places;
  if (mission) {
    const LevelPlan& firePlan = plans[static_cast<std::size_t>(levelIndex)];
    if (firePlan.kind == LevelKind::Fire)
      places = LevelFirePlaces(
          s, firePlan, FirePlaces(s, city, {firePlan.start, firePlan.finish, firePlan.motorway}),
          table.fire);
  }
  const BuiltDispatch calls = BuildDispatch(s, dispatch, city, hud, &car);
  BuildPedestrians(s, city, 28);

  genel.carRB = cars.body;
  genel.myButton = hud.leaveButton;
  // The numbered missions' label; a parking mission writes its own number there.
  if (!parking) genel.missionText = hud.missionText;
  genel.soygunScript = calls.soygun;
  genel.parkCity = park.root;
  genel.parkDisable = {hud.waterButtons};
  // Two to four burning wrecks, in turn over the fire missions.
  genel.FireNewPrefab = FireTemplate(table.FireSpots(stored.level));
  for (SceneObject* p : places) genel.Waypoints1.emplace_back(p);
  genel.motor = &motor;
  genel.karakter = officer.root;
  genel.motorSpawns = bikeSpawns;
  genel.karakterSpawns = officerSpawns;
  genel.pauseEkran = hud.pauseEkran;
  genel.loading = hud.loading;
  // The pause screen, every other dialog and the loading overlay have the player's input
  // while shown (the interface's builder makes them modal).
  genel.telsizImg = hud.telsizImg;
  genel.mainCar = &car;
  hud.nextMissionButton->AddHandler(manager, parking ? "ContinuePark" : "TriggerGorevBitti");
  manager.Add<FPSLimiter>();
  // Kept across loads on an object of its own: the manager and its clock end with the scene.
  s.CreateObject("GameManager").Add<GameManager>();

  // One label names the mission: the plate's. The checkpoint runs' and mode 3's level
  // counters ("Checkpoint", "SucluCar") would show a second, different number beside it,
  // so the scene has no LevelText.

  // Guidance: the screen marker and the arrow over the car point at what there is to find
  // now, as the guidance component chooses it.
  GuidanceTarget& guidance = kit::BuildGuidance(
      s, car,
      {hud.targetMarker, hud.targetMeters, OyunTexts{}.metres, {hud.canvas1, hud.dispatchCanvas}});
  guidance.fireBanner = hud.fireBanner;
  guidance.endScreens = {hud.finishScreen, hud.timeOverUI, hud.failedMenu, hud.checkpointFinal};
  if (mission) {
    const auto li = static_cast<std::size_t>(levelIndex);
    if (plans[li].kind == LevelKind::Fire)
      guidance.fireTags.assign(tags::kFireRoots.begin(), tags::kFireRoots.end());
    if (SceneObject* run = levels.level[li]->FindChild("CheckpointRun"))
      for (const auto& m : run->children())
        if (m->name().rfind("Marker", 0) == 0) guidance.gates.emplace_back(m.get());
    guidance.finishes.emplace_back(
        levels.finishCollider[li]);  // open once the mission lets it be reached
  }
  if (parking) guidance.finishes.emplace_back(park.root->FindChild("FreeBay"));
  calls.soygun->onSuspectSpawned = [g = Ref<GuidanceTarget>(&guidance)](SceneObject& suspect) {
    SceneObject* marker = suspect.FindChild("Marker");  // the red marker over every suspect
    if (GuidanceTarget* target = g.get()) target->AddSuspect(marker ? *marker : suspect);
  };
  SceneObject& arrow = guidance.arrow->object();

  // --- The patrol car's own parts ---------------------------------------------------
  SceneObject* jet = car.FindChild(paths::kSuAtJet);
  SceneObject* suAt = car.FindChild(paths::kSuAt);
  waterView.Add<SuAtCamera>();
  if (jet && suAt) {
    WaterCannon& cannon = suAt->Add<WaterCannon>();
    cannon.view = car.FindChild(paths::kSuAtCamera);
    cannon.aim = &WireWaterAim(*suAt, cannon.view.get(), hud);
    cannon.jet = jet->Get<ParticleSystem>();
    cannon.driver = cars.driver;
    if (mission) {
      SuFirlat& su = jet->Add<SuFirlat>();
      const LevelPlan& plan = plans[static_cast<std::size_t>(levelIndex)];
      su.OtoyolOk = plan.motorway;
      if (finish) su.finishScript = finish;
      su.FinishCollider = levels.finishCollider[static_cast<std::size_t>(levelIndex)];
      // The way back to the station belongs to a fire mission only.
      if (plan.kind == LevelKind::Fire) {
        su.TargetHome = levels.level[static_cast<std::size_t>(levelIndex)]->FindChild("Guide");
        su.BackStation = &arrow;
        su.DistancePanel = hud.distancePanel;
      }
    }
  }
  if (hud.followSettings) hud.followSettings->follow = cars.camera->Get<SmoothFollow>();
  SpeedReadout& speed = hud.speedText->object().Add<SpeedReadout>();
  speed.car = cars.controller;
  speed.text = hud.speedText;

  if (parking) {
    ParkingMission& pm = car.Add<ParkingMission>();
    pm.missionClock = &genel.clock;
    genel.parkingMission = &pm;
    pm.finishScreen = hud.finishScreen;
    pm.ses = ms.finish;
    pm.ElapsedText = hud.elapsedText;
    pm.Elapsed1 = hud.elapsed1;
    pm.Elapsed2 = hud.elapsed2;
    pm.coinText = hud.finishCoinText;
    pm.missionText = hud.missionText;              // the parking mission's own number ...
    pm.finishMissionText = hud.finishMissionText;  // ... on the finish screen too
    pm.loading = hud.loading;
  }

  // --- On foot and at the wheel -----------------------------------------------------
  SceneObject& rccRig = s.CreateObject("RCCCamera");  // the car kit's own rig: unused, kept hidden
  KarakterTrigger& kt = officer.root->Add<KarakterTrigger>();
  kt.karakter = officer.root;
  kt.RCCCamera = &rccRig;
  kt.blackScreen = hud.blackScreen;
  kt.hedefObje = hud.boardButton;
  // The seat last: the view switcher then sees the follow camera the list switched on.
  kt.aktifEdilecekNesneler = {cars.camera, cars.driver, hud.driving, views.seat};
  kt.pasifEdilecekNesneler = {officer.camera, hud.walking, hud.touchPanel, officer.root};
  kt.carOpen = &doorOpen;
  kt.carOpen2 = &doorClose;
  kt.citySound = &citySound;
  kt.karakterListener = officer.listener;
  kt.rccListener = cars.listener;
  kt.hedefArac = &car;  // the motorbike, tagged "Player" too, has a trigger of its own
  genel.boarding = &kt;
  WireMotorbike(bike, officer, hud, hud.blackScreen);
  // On foot the walking interface's sticks and JUMP walk him and turn the view round him
  // while a finger holds one of them; the keys and a controller walk him and the follow
  // rig places the camera, as they always have, the rest of the time. Only one of the two
  // writes the walking view in a frame (the sticks switch the rig off while they hold it,
  // and back on looking where they left it), and on his object the sticks stop with him
  // when he boards, so the car's camera then has the screen to itself.
  ThirdPersonInput& sticks = officer.root->Add<ThirdPersonInput>();
  sticks.onlyWhileHeld = true;
  sticks.LeftJoystick = hud.walkStick;
  sticks.Button = hud.jumpButton;
  sticks.RightJoyStick = hud.lookStick;
  sticks.Control = officer.walker;
  sticks.CameraAngle = officer.follow->yaw + 180.f;  // behind him, along the car
  // A finger dragged on the open screen (not on a control) orbits the view round him while
  // it is dragged, as the sticks do while held; on his object it is on exactly while he is
  // on foot, and so the interface takes one finger at a time only then (the car's and the
  // motorbike's two-thumb controls keep their multi-touch).
  CameraTouchControl& orbit = officer.root->Add<CameraTouchControl>();
  orbit.onlyWhileDragging = true;
  orbit.cameraTarget = officer.root;
  orbit.cameraTransform = officer.camera;
  orbit.touchPanel = hud.touchPanel;
  orbit.lookHeight = officer.follow->lookHeight;  // the rig's look point: no tilt at the swap
  // On the motorbike the marker's distance, and which suspect is nearest, count from the bike.
  if (MissionWaypoint* wp = guidance.marker.get())
    wp->otherVehicles.push_back({bike.root, bike.driver});
  // And the arrow hangs over the bike, low and small enough for its close camera.
  kit::AddRiddenArrow(s, guidance, *bike.root, *bike.driver, 2.2f, 0.45f);
  BuildOyunMinimap(s, city, cars, bike, officer, guidance, hud);
  // Both views are the main camera in their turn: only the active one is found.
  if (Camera* c = cars.camera->GetInChildren<Camera>(true)) c->object().SetTag(tags::kMainCamera);
  if (Camera* c = officer.camera->GetInChildren<Camera>(true))
    c->object().SetTag(tags::kMainCamera);
  // The scene starts in the state of the mode: at the wheel for parking, else on foot.
  for (SceneObject* o : {cars.camera, cars.driver, hud.driving, views.seat}) o->SetActive(parking);
  for (SceneObject* o :
       {officer.camera.get(), hud.walking, hud.touchPanel, officer.root.get(), &motor})
    o->SetActive(!parking);
  // The car is heard from its seat only while the officer sits in it (boarding switches it).
  cars.listener->SetEnabled(parking);

  // --- The fly-in ---------------------------------------------------------------------
  SceneObject& fly = s.CreateObject("LevelCamera");
  fly.SetPosition(start);
  SceneObject& flyCam = s.CreateObject("FlyCamera", &fly);
  const FlyInView& view = mission ? plans[static_cast<std::size_t>(levelIndex)].flyIn : table.flyIn;
  flyCam.SetLocalPosition(view.offset);
  flyCam.SetLocalRotation(LookRotation(view.look));
  Camera& fc = flyCam.Add<Camera>();
  fc.depth = 5;
  fc.farClip = view.farClip;
  LevelCamera& lc = fly.Add<LevelCamera>();
  lc.levelCam = &flyCam;
  // A tap, a click, Enter or Space skips it; the hint stays clear of the news banner.
  if (SceneObject* newsCanvas = hud.breakingNew->parent()) {
    SceneObject& skip = kit::Backdrop(s, *newsCanvas, "SkipIntro", {0.f, 0.f, 0.f, 0.f});
    Button& b = skip.Add<Button>();
    b.AddHandler(fly, "Skip");
    b.SetControl(kSkipIntroControl);
    kit::Label(s, skip, "Hint", "TAP TO SKIP", {1.f, 0.f}, {-200.f, 210.f}, {360.f, 60.f}, 34.f);
    lc.skipButton = &skip;
  }
  // The mission's countdown runs from the end of the fly-in, however it ends.
  if (finish) {
    finish->countdownHeld = true;
    lc.countdown = finish;
  }
  BuildOyunTexts(s);  // last: it finds the labels built above
}

}  // namespace pc
