// The gameplay scene as its components find it, in each mode: what is switched on, what the
// manager and the missions are wired to, and the objects looked up by name, path and tag.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Platform.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleSystemsUpdate.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/HeldButton.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/core/Keys.hpp"
#include "game/dispatch/calls/Soygun.hpp"
#include "game/dispatch/onfoot/KarakterHareket.hpp"
#include "game/dispatch/vehicles/AICarController.hpp"
#include "game/gameplay/action/KarakterTrigger.hpp"
#include "game/gameplay/action/SuAtCamera.hpp"
#include "game/gameplay/action/SuFirlat.hpp"
#include "game/gameplay/flow/FinishNew.hpp"
#include "game/gameplay/flow/Genel.hpp"
#include "game/gameplay/missions/MissionWaypoint.hpp"
#include "game/gameplay/missions/ParkingMission.hpp"
#include "game/gameplay/missions/TargetArrow.hpp"
#include "game/vehicle/AracGenel.hpp"
#include "game/vehicle/CameraChange.hpp"
#include "game/vehicle/SmoothFollow.hpp"
#include "game/vehicle/WaterCannon.hpp"
#include "scenes/oyun/OyunProps.hpp"
#include "scenes/oyun/OyunScene.hpp"
#include "tests/scenes/kit/UiTestSupport.hpp"
#include "tests/scenes/oyun/OyunSystems.hpp"

namespace pc {
namespace {

// One simulated frame lasts 0.02 s, so 50 frames make a second. The frame counts in the tests are
// times in disguise: 520 frames are 10.4 s and 550 are 11 s, both past the ten-second fly-in.
// Changing the step changes what every fixed count covers.
constexpr double kDt = 0.02;

// GoogleTest builds a new fixture for each test, and the constructor only registers the scenes. No
// scene exists until Start loads one, so the helpers that look things up in the engine are usable
// only after that call.
struct OyunTest : ::testing::Test, test::OyunSystems {
  OyunTest() {
    engine.RegisterScene("Oyun", BuildOyunScene);
    // A single object is enough here: tests that leave for the garage check the active scene's
    // name and that the old scene has gone, not what the garage contains.
    engine.RegisterScene("Garage", [](Scene& sc) { sc.CreateObject("GarageStandIn"); });
  }
  // The choices go into the store before the load, because the scene is set up from them. The car
  // index counts from zero while the objects count from one: car 4 gives PoliceCar5. The three
  // frames let the scene start before a test looks at it. A test may call this again to replace
  // the scene with one in another mode.
  void Start(int mode, int car = 0, int level = 1) {
    store.SetInt(keys::kStartGO, mode);
    store.SetInt(keys::kWhichCar, car);
    store.SetInt(keys::kLevels, level);
    engine.LoadScene("Oyun");
    engine.RunFrames(3, kDt);
  }
  // The manager is looked up on every call, so the reference is right again after another Start.
  // It is dereferenced unchecked; where no manager is expected, as in the garage, a test must ask
  // FindFirst itself.
  Genel& genel() { return *engine.FindFirst<Genel>(); }
  // Find passes over what is switched off, whether by itself or through a parent, so false means
  // hidden or absent. Use On instead for anything under Canvas1 while the fly-in hides it, since
  // there every child would give false.
  bool Active(const std::string& path) { return engine.Find(path) != nullptr; }
  // Switched on in itself (the fly-in hides the whole interface for its first ten seconds).
  bool On(const std::string& path) {
    // An object that does not exist counts as off. An expectation of false therefore holds for a
    // missing path as well as for a hidden object, so paths used that way must be kept in step
    // with the scene builder.
    SceneObject* o = engine.FindByPathIncludingInactive(path);
    return o && o->activeSelf();
  }
  SceneObject* At(const std::string& path) { return engine.FindByPathIncludingInactive(path); }
  // 520 frames of 0.02 s are 10.4 s, a little more than the fly-in takes. Tests that tap the
  // screen or look at the guidance need it, because the interface is hidden until then.
  void PastTheFlyIn() { engine.RunFrames(520, kDt); }
  // Boards through the manager directly, with no walk to the car and no key press, so a test about
  // something else does not depend on the boarding prompt. The two frames let the switched objects
  // settle.
  void Board() {
    genel().DurumDegistirGenel();
    engine.RunFrames(2, kDt);
  }
  MissionWaypoint& waypoint() { return *engine.FindFirst<MissionWaypoint>(); }
  // The arrow hangs over the car that carries the marker's waypoint.
  TargetArrow& arrow() { return *waypoint().object().FindChild("TargetArrow")->Get<TargetArrow>(); }
  // The guidance has two halves, the marker on the canvas and the arrow in the world, and both
  // must be on for true. A test that expects no guidance checks the halves one by one, because a
  // false here would also cover just one of them being off.
  bool GuidanceShown() { return On("Canvas1/TargetMarker") && arrow().object().activeSelf(); }
  // The suspect a call spawned (a root of the scene) and the red marker over it.
  SceneObject* Suspect() {
    // An accepted call may bring a suspect on foot or one in a vehicle, each with its own
    // component, so both are tried and the tests need not fix which call comes. Null means that no
    // suspect has been spawned.
    if (auto* k = engine.FindFirst<KarakterHareket>()) return &k->object();
    if (auto* a = engine.FindFirst<AICarController>()) return &a->object();
    return nullptr;
  }
  // Press and release fall in different frames, so the game sees the key go down and then come up.
  // The frame after the release matters for repeated presses: without it the next KeyDown would
  // follow with no frame in which the key was up.
  void PressKey(const char* key) {
    input->KeyDown(key);
    engine.RunFrames(1, kDt);
    input->KeyUp(key);
    engine.RunFrames(1, kDt);
  }
  void PressButton(SDL_GameControllerButton button) {
    // The pad must be announced before its first button event, and only once, so the flag
    // remembers it for the rest of the test. Code that sends button events by itself, without this
    // helper, has to make sure that a pad was plugged in earlier.
    if (!controllerPlugged) test::ControllerEvent(*input, SDL_CONTROLLERDEVICEADDED, 0);
    controllerPlugged = true;
    test::ControllerEvent(*input, SDL_CONTROLLERBUTTONDOWN, button);
    engine.RunFrames(1, kDt);
    test::ControllerEvent(*input, SDL_CONTROLLERBUTTONUP, button);
    engine.RunFrames(1, kDt);
  }
  bool controllerPlugged = false;
};

TEST_F(OyunTest, OpenWorldStartsOnFootWithCallsAndNoMission) {
  // Car index 4 is the fifth car, so in the loop below only PoliceCar5 may be found; the other
  // twelve must be switched off. A car other than the first also proves that the stored choice is
  // used and not a default.
  Start(keys::kModeOpenWorld, 4);
  for (int i = 1; i <= 13; ++i)
    EXPECT_EQ(Active("Cars/test/PoliceCar" + std::to_string(i)), i == 5)
        << "only the chosen car, " << i;
  EXPECT_TRUE(engine.FindFirst<Soygun>()->enabled()) << "the dispatch generator runs";
  EXPECT_FALSE(Active("Levels")) << "no numbered mission, no countdown";
  EXPECT_FALSE(Active("ParkCity"));
  EXPECT_TRUE(Active("Karakter")) << "on foot";
  EXPECT_FALSE(On("Canvas1/Driving"));
  EXPECT_TRUE(Active("TelsizGarage"));
  EXPECT_NE(engine.FindWithTag("Teleport"), nullptr);
  EXPECT_EQ(genel().carRB.get(), engine.Find("Cars/test/PoliceCar5")->Get<Rigidbody>());
  // Exactly one view draws the city, the officer's; the fly-in camera rises above it.
  SceneObject* main = engine.FindWithTag("MainCamera");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->root().name(), "KarakterCamera");
}

TEST_F(OyunTest, NumberedMissionEnablesItsLevelAFireAndStartsTheCarAtTheLevel) {
  // Level 2 is asked for rather than the default 1, so the checks that Level2 is on and Level1 is
  // off show that the stored level was read. Level 2 is also a mission with a fire, which the
  // checks on the fire and on the closed finish need.
  Start(keys::kModeCheckpoint, 0, 2);
  EXPECT_FALSE(engine.FindFirst<Soygun>()->enabled());
  EXPECT_TRUE(Active("Levels/Level2"));
  EXPECT_FALSE(Active("Levels/Level1"));
  EXPECT_TRUE(Active("FireNew")) << "one fire at one of the places";
  // The count guards the choice of place: more than one object with this tag would mean that
  // several places burn at once, and none that the mission has nothing to put out.
  EXPECT_EQ(engine.FindAllWithTag("NewFireGenel").size(), 1u);
  SceneObject* target = engine.FindWithTag("Target");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->Path(), "Levels/Level2/Finish");
  // The manager must hold the very object that the tag search finds, not merely one of the same
  // name, so the pointers are compared.
  EXPECT_EQ(genel().checkpointObj.get(), target);
  FinishNew* finish = target->Get<FinishNew>();
  ASSERT_NE(finish, nullptr);
  EXPECT_TRUE(store.HasKey(keys::kSavedReward)) << "the reward is drawn at creation";
  EXPECT_FALSE(Active("Levels/Level2/Finish/FinishCollider"))
      << "a fire mission opens its finish when the fire is out";
  EXPECT_GE(finish->remainingTime(), 20.f);
}

TEST_F(OyunTest, ParkingStartsAtTheWheelInTheCarPark) {
  // Car index 2 gives PoliceCar3. The parking mission has to sit on whichever car was chosen,
  // which a test with the first car alone would not show.
  Start(keys::kModeParking, 2);
  SceneObject* car = engine.Find("Cars/test/PoliceCar3");
  ASSERT_NE(car, nullptr);
  EXPECT_NE(car->Get<ParkingMission>(), nullptr) << "the parking mission rides on the car's body";
  EXPECT_EQ(genel().mainCar.get(), car);
  EXPECT_TRUE(Active("ParkCity")) << "the manager opens the course";
  EXPECT_EQ(engine.FindAllWithTag("ParkingZone").size(), 4u);
  EXPECT_FALSE(Active("Karakter"));
  EXPECT_TRUE(On("Canvas1/Driving"));
  EXPECT_FALSE(Active("Levels"));
  engine.RunFrames(2, kDt);  // the manager's switches come just after the start
  EXPECT_FALSE(On("Canvas1/Driving/WaterCannon")) << "no water cannon on the parking course";
  EXPECT_FALSE(On("Canvas1")) << "hidden during the fly-in";
  // With the frames already run this comes to about 11.1 s, safely beyond the ten seconds for
  // which the canvas is hidden.
  engine.RunFrames(550, kDt);
  EXPECT_TRUE(On("Canvas1")) << "back after it";
}

// The typed seams are wired by the builder: a seam left empty would make its button or
// its fire do nothing, silently.
TEST_F(OyunTest, TheBuilderWiresTheMissionsToTheManagersClockAndTheButtonsToTheirTargets) {
  // Each pass loads the scene afresh in another mode. Level 2 is passed every time because the
  // checkpoint pass needs a mission that has a fire; the other two modes enable no numbered level.
  for (const int mode : {keys::kModeOpenWorld, keys::kModeCheckpoint, keys::kModeParking}) {
    SCOPED_TRACE(mode);
    Start(mode, 0, 2);
    // The argument includes switched-off objects, which is needed because the officer is hidden at
    // the wheel in parking mode. The checks below rely on the order of the result: the officer's
    // trigger first, the motorbike's second.
    const std::vector<KarakterTrigger*> boarding = engine.FindAll<KarakterTrigger>(true);
    // The patrol car's, on the officer; and the motorbike's, on his boarding volume.
    ASSERT_EQ(boarding.size(), 2u);
    EXPECT_EQ(genel().boarding.get(), boarding[0]) << "on the officer, hidden at the wheel";
    EXPECT_EQ(boarding[0]->hedefArac.get(),
              engine.FindByPathIncludingInactive("Cars/test/PoliceCar1"));
    EXPECT_EQ(boarding[1]->hedefArac.get(), engine.FindByPathIncludingInactive("motor"));
    EXPECT_FALSE(boarding[1]->parkingStartsAboard);
    ParkingMission* park = engine.FindFirst<ParkingMission>();
    // This states both directions at once: the parking mission must exist in its own mode and must
    // not exist in the others. The next line then also proves that the manager's reference is
    // empty when there is none.
    EXPECT_EQ(park != nullptr, mode == keys::kModeParking);
    EXPECT_EQ(genel().parkingMission.get(), park);
    if (park) {
      EXPECT_EQ(park->missionClock.get(), &genel().clock);
    }
    // The finish and the fire belong to a numbered mission, so in the other two modes the lookups
    // below would have nothing to find and the tagged one would be dereferenced as null.
    if (mode != keys::kModeCheckpoint) continue;
    FinishNew* finish = engine.FindWithTag("Target")->Get<FinishNew>();
    EXPECT_EQ(finish->missionClock.get(), &genel().clock);
    SuFirlat* fire = engine.FindFirst<SuFirlat>();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->finishScript.get(), finish);
  }
}

// The scene manager's radio button and the equipment panel's switch one stored state: a
// press on either shows on both icons.
TEST_F(OyunTest, BothPoliceRadioButtonsShowAPressOnEither) {
  Start(keys::kModeOpenWorld);
  AracGenel* panel = engine.FindFirst<AracGenel>();
  ASSERT_NE(panel, nullptr);
  // The starting state is read rather than assumed, since it comes from what is stored. One press
  // from each side then flips it and flips it back, and after each press both icons are compared,
  // so a copy held by either side would show.
  const bool before = genel().telsizOn();
  EXPECT_EQ(panel->telsizSiren, before);
  genel().Telsiz();
  EXPECT_EQ(genel().telsizOn(), !before);
  EXPECT_EQ(panel->telsizSiren, !before) << "the panel's icon follows the manager's press";
  panel->Telsiz();
  EXPECT_EQ(panel->telsizSiren, before);
  EXPECT_EQ(genel().telsizOn(), before) << "and the manager's follows the panel's";
}

TEST_F(OyunTest, AHeldLeftShoulderWorksTheEquipmentsSecondRowFromAController) {
  Start(keys::kModeOpenWorld);
  Board();
  PastTheFlyIn();
  AracGenel* panel = engine.FindFirst<AracGenel>();
  ASSERT_NE(panel, nullptr);
  // The first press pauses and the second resumes, so the game is back where it was. What counts
  // is that PressButton has now announced the pad: the shoulder events below are sent directly and
  // would not do it themselves.
  PressButton(SDL_CONTROLLER_BUTTON_START);  // plugs the pad in; pause and resume
  PressButton(SDL_CONTROLLER_BUTTON_START);
  // The shoulder goes down a frame before the button and comes up a frame after its release, so it
  // is held for the whole press. If both changed in the same frame, the result could depend on the
  // order in which the events are read.
  const auto withShoulder = [&](SDL_GameControllerButton b) {
    test::ControllerEvent(*input, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    engine.RunFrames(1, kDt);
    PressButton(b);
    test::ControllerEvent(*input, SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    engine.RunFrames(1, kDt);
  };
  withShoulder(SDL_CONTROLLER_BUTTON_X);
  EXPECT_TRUE(panel->siren4) << "siren 3";
  EXPECT_FALSE(panel->siren2) << "not siren 1, which X alone switches";
  withShoulder(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_TRUE(panel->siren) << "the lamps";
  withShoulder(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_TRUE(panel->lampOK) << "the push-bar lamps";
  withShoulder(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_TRUE(panel->radioTelsiz) << "the music radio";
  EXPECT_TRUE(On("Canvas1/Driving")) << "Y with the shoulder held does not get out";
  withShoulder(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_TRUE(On("Canvas1/Driving/Equipment/Help")) << "the help overlay";
  // The shoulder has been released by now, so this shows that its effect ends with it. Siren 1 was
  // still off after the first shoulder press, which makes this press the one that turns it on.
  PressButton(SDL_CONTROLLER_BUTTON_X);
  EXPECT_TRUE(panel->siren2) << "X alone is siren 1 again";
}

TEST_F(OyunTest, BoardingAndLeavingSwitchTheViewsAndTheControls) {
  Start(keys::kModeOpenWorld);
  genel().DurumDegistirGenel();
  engine.RunFrames(2, kDt);
  EXPECT_FALSE(Active("Karakter"));
  EXPECT_TRUE(On("Canvas1/Driving"));
  EXPECT_FALSE(On("Canvas1/Walking"));
  // The tag finds the view that is switched on, so its root tells who is being followed:
  // KarakterCamera on foot, Cars at the wheel. If the officer's view stayed on after boarding, the
  // tag could still lead to it.
  EXPECT_EQ(engine.FindWithTag("MainCamera")->root().name(), "Cars") << "the car's chase camera";
  genel().ArabadanInGenel();
  engine.RunFrames(2, kDt);
  EXPECT_TRUE(Active("Karakter"));
  EXPECT_TRUE(On("Canvas1/Walking"));
  EXPECT_FALSE(On("Canvas1/Driving"));
}

// At the wheel the car is heard in every view: the interior view switches the follow
// camera's object off, and the car's listener must not go with it.
TEST_F(OyunTest, OneListenerIsHeardInEveryCarView) {
  // A listener counts only if its component is enabled and its object is active through all its
  // parents, since either switch silences it. The count must be exactly one: at zero nothing is
  // heard, and at two the sound has two places to be heard from.
  auto heard = [&] {
    int n = 0;
    for (AudioListener* l : engine.FindAll<AudioListener>())
      if (l->enabled() && l->object().activeInHierarchy()) ++n;
    return n;
  };
  Start(keys::kModeOpenWorld);
  engine.RunFrames(2, kDt);
  EXPECT_EQ(heard(), 1) << "on foot: the officer's, not the car's or the motorbike's too";
  genel().DurumDegistirGenel();
  engine.RunFrames(2, kDt);
  CameraChange* views = engine.FindFirst<CameraChange>();
  ASSERT_NE(views, nullptr);
  // The check comes before the press, so the loop covers the view that boarding starts in and the
  // next three. The officer then gets out from whichever view the fourth press leaves, which tests
  // leaving from a view other than the first.
  for (int press = 0; press < 4; ++press) {
    SCOPED_TRACE("view " + std::to_string(views->sayi));
    EXPECT_EQ(heard(), 1);
    views->CameraDegis();
    engine.RunFrames(2, kDt);
  }
  genel().ArabadanInGenel();
  engine.RunFrames(2, kDt);
  EXPECT_EQ(heard(), 1) << "on foot again";
}

TEST_F(OyunTest, TheWaterCannonTakesTheCarsInputWhileItsViewIsOpenAndSpraysWhileHeld) {
  Start(keys::kModeCheckpoint, 0, 2);
  genel().DurumDegistirGenel();
  engine.RunFrames(2, kDt);
  SceneObject* driver = engine.FindByPathIncludingInactive("Cars/test/PoliceCar1/Driver");
  ParticleSystem* jet =
      engine.FindByPathIncludingInactive("Cars/test/PoliceCar1/SuAt/Jet")->Get<ParticleSystem>();
  WaterCannon* cannon = engine.FindFirst<WaterCannon>();
  ASSERT_TRUE(driver && jet && cannon);
  ASSERT_TRUE(driver->activeSelf());
  auto press = [&](const char* handler) {
    // The handler is called by its name, as a button on the screen is wired to call it, and a name
    // the component does not answer to fails the assertion. An assertion inside a lambda ends only
    // the lambda, so the test itself would carry on.
    ASSERT_TRUE(engine.FindFirst<SuAtCamera>()->Invoke(handler));
    engine.RunFrames(2, kDt);
  };
  press("WaterCamYes");
  EXPECT_FALSE(driver->activeSelf()) << "the steering turns the turret now, not the car";
  // Opening the view must not start the spray by itself; only the held key does. The rate is
  // checked again after the release, so a jet that stays on is caught too.
  EXPECT_EQ(jet->emissionRate(), 0.f);
  input->KeyDown("F");
  input->KeyDown("Right");
  // Both keys are held together for ten frames, 0.2 s, to show that spraying and turning work at
  // the same time and neither key blocks the other.
  engine.RunFrames(10, kDt);
  EXPECT_GT(jet->emissionRate(), 0.f) << "held, it sprays";
  EXPECT_GT(cannon->yaw(), 0.f) << "and turns right";
  input->KeyUp("F");
  input->KeyUp("Right");
  engine.RunFrames(2, kDt);
  EXPECT_EQ(jet->emissionRate(), 0.f);
  press("WaterCamNo");
  EXPECT_TRUE(driver->activeSelf()) << "the car drives again";
}

// The water view is aimed by one component: its four arrows on the screen, and the arrow
// keys (the driving controls) while the view is open; both turn the same turret, within
// its limits, and neither touches it while the view is closed.
TEST_F(OyunTest, TheWaterViewsArrowsAndKeysAimOneTurretWithinItsLimits) {
  Start(keys::kModeCheckpoint, 0, 2);
  PastTheFlyIn();
  Board();
  WaterCannon* cannon = engine.FindFirst<WaterCannon>();
  ASSERT_TRUE(cannon && cannon->aim);
  const std::string water = "Canvas1/Driving/WaterCannon/";
  // The finger lands on the centre of the control's box as laid out now, so the test follows the
  // layout if a button moves. Down and up are a frame apart, as in PressKey, so that the touch is
  // seen before it ends.
  auto tap = [&](const std::string& path) {
    const Vec2 at = At(path)->Get<UiRect>()->ScreenBox().center();
    input->PointerDown(0, at);
    engine.RunFrames(1, kDt);
    input->PointerUp(0, at);
    engine.RunFrames(1, kDt);
  };
  // An empty arrow name means no finger and a null key means no key, so one helper covers the
  // screen arrow, the key, or both held together. The time is turned into whole frames by
  // rounding, because the division may come out just under a whole number: 0.5 s gives 25 frames,
  // where cutting off could give 24.
  auto hold = [&](const std::string& arrow, const char* key, float seconds) {
    const Vec2 at =
        arrow.empty() ? Vec2(0.f) : At(water + "Aim/" + arrow)->Get<UiRect>()->ScreenBox().center();
    if (!arrow.empty()) input->PointerDown(0, at);
    if (key) input->KeyDown(key);
    engine.RunFrames(static_cast<int>(std::lround(seconds / kDt)), kDt);
    if (!arrow.empty()) input->PointerUp(0, at);
    if (key) input->KeyUp(key);
    engine.RunFrames(1, kDt);
  };
  EXPECT_FALSE(On(water + "Aim")) << "no arrows while driving";
  const float restYaw = cannon->yaw(), restPitch = cannon->pitch();
  EXPECT_NEAR(restPitch, WaterCannon::kRestPitch, 0.01f);
  // Right is held for half a second, long enough to turn the turret by more than 20 degrees at the
  // key's rate if it were listening, so the tight tolerance leaves no doubt.
  hold("", "Right", 0.5f);
  EXPECT_NEAR(cannon->yaw(), restYaw, 1e-3f)
      << "the view closed: the keys steer the car, not the turret";

  tap(water + "WaterOn");
  ASSERT_TRUE(On(water + "Aim")) << "the view open: its arrows show";
  // The yaw and pitch are changes from where the previous case ended, not absolute angles. The
  // cases therefore run in order on one turret, and together they must stay inside its limits, or
  // a turn would be cut short and its change come out too small.
  struct Case {
    const char* what;
    const char* arrow;
    const char* key;
    float seconds, yaw, pitch;  // degrees turned (right, up)
  };
  // The numbers follow from the rates: a screen arrow turns 30 degrees a second, the Left key 45,
  // the W key 12. In the last case both are held and add up: 30 right and 45 left give 15 left.
  // The turret ends about 60 degrees left and 12 above rest.
  const Case cases[] = {
      {"the right arrow", "AimRight", nullptr, 1.f, 30.f, 0.f},
      {"the left arrow", "AimLeft", nullptr, 1.f, -30.f, 0.f},
      {"the up arrow", "AimUp", nullptr, 0.5f, 0.f, 15.f},
      {"the down arrow", "AimDown", nullptr, 0.5f, 0.f, -15.f},
      {"the Left key", "", "Left", 1.f, -45.f, 0.f},
      {"the W key", "", "W", 1.f, 0.f, 12.f},
      {"the right arrow against the Left key", "AimRight", "Left", 1.f, -15.f, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float yaw0 = cannon->yaw(), pitch0 = cannon->pitch();
    hold(c.arrow, c.key, c.seconds);
    // One frame at 45 degrees a second is 0.9 degrees, so a tolerance of 2 allows for a frame more
    // or less at either end of the hold, yet still tells 30 from 45.
    EXPECT_NEAR(cannon->yaw() - yaw0, c.yaw, 2.f);
    EXPECT_NEAR(cannon->pitch() - pitch0, c.pitch, 1.5f);
  }
  // Six seconds at 30 degrees a second are 180 degrees of travel, starting about 60 degrees left
  // of rest. Unlimited, the turret would end near 120 degrees right, so it is the limit that stops
  // it and not the end of the hold.
  hold("AimRight", nullptr, 6.f);
  EXPECT_NEAR(cannon->yaw(), WaterCannon::kMaxYaw, 0.5f)
      << "held long, the turret stops at its side limit";
  hold("AimUp", nullptr, 2.f);
  EXPECT_NEAR(cannon->pitch(), WaterCannon::kMaxPitch, 0.5f) << "and at its highest";
  const SceneObject& turret = cannon->aim->object();
  // The turret's own right-hand axis must stay level however far it has turned and tilted. It is
  // tested at both limits together, because yaw and pitch combined in the wrong order show as roll
  // only when both are away from zero.
  EXPECT_NEAR((turret.localRotation() * Right()).y, 0.f, 1e-3f) << "with no roll";

  tap(water + "WaterOff");
  EXPECT_FALSE(On(water + "Aim")) << "the view closed: the arrows hide";
  const float yawShut = cannon->yaw();
  hold("", "Left", 0.5f);
  EXPECT_NEAR(cannon->yaw(), yawShut, 1e-3f);
}

// The follow camera's settings on the pause screen: each key and each button steps its
// setting once, the panel shows the camera's value, the store keeps it, and the next
// gameplay scene's camera starts from it.
TEST_F(OyunTest, ThePauseScreensCameraPanelStepsTheFollowCameraAndTheNextSceneKeepsIt) {
  Start(keys::kModeParking);  // at the wheel from the start
  engine.RunFrames(550, kDt);
  SmoothFollow* follow = engine.Find("Cars/test/PoliceCar1/CarCamera")->Get<SmoothFollow>();
  ASSERT_TRUE(follow);
  // The three starting values are kept as the base for the totals checked after the cases. They
  // are read from the camera, so the test does not depend on what the defaults are.
  const float distance0 = follow->distance, height0 = follow->height, fov0 = follow->minFov;
  // The pause stops game time but not the frames, so keys and taps still reach the screens while
  // the city stands still.
  PressKey("Escape");
  ASSERT_TRUE(On("Screens/PauseScreen"));
  PressKey("C");
  ASSERT_TRUE(On("Screens/CameraSettings")) << "C on the pause screen opens the camera panel";
  EXPECT_FALSE(On("Screens/PauseScreen"));
  const std::string rows = "Screens/CameraSettings/Box/";
  auto tap = [&](const std::string& path) {
    const Vec2 at = At(path)->Get<UiRect>()->ScreenBox().center();
    input->PointerDown(0, at);
    engine.RunFrames(1, kDt);
    input->PointerUp(0, at);
    engine.RunFrames(1, kDt);
  };
  auto shown = [&](const char* row) { return At(rows + row + "/Value")->Get<Text>()->text(); };
  // Each case uses either a key or a button, and the other is null. The three changes cover every
  // setting, so the zeros matter as well: they prove that a step of one setting leaves the other
  // two alone.
  struct Case {
    const char* what;
    const char* key;              // or
    const char* button;           // a finger on it
    float distance, height, fov;  // the change
  };
  const Case cases[] = {
      {"Right: farther", "Right", nullptr, 1.f, 0.f, 0.f},
      {"Left: nearer", "Left", nullptr, -1.f, 0.f, 0.f},
      {"Up: higher", "Up", nullptr, 0.f, 0.5f, 0.f},
      {"=: wider", "=", nullptr, 0.f, 0.f, 5.f},
      {"the distance's +", nullptr, "Distance/Plus", 1.f, 0.f, 0.f},
      {"the height's -", nullptr, "Height/Minus", 0.f, -0.5f, 0.f},
      {"the view's +", nullptr, "Fov/Plus", 0.f, 0.f, 5.f},
      {"-: narrower", "-", nullptr, 0.f, 0.f, -5.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float d = follow->distance, h = follow->height, f = follow->minFov;
    if (c.key)
      PressKey(c.key);
    else
      tap(rows + c.button);
    EXPECT_FLOAT_EQ(follow->distance, d + c.distance);
    EXPECT_FLOAT_EQ(follow->height, h + c.height);
    EXPECT_FLOAT_EQ(follow->minFov, f + c.fov);
  }
  // The cases add up to the totals checked from here on: distance +1 -1 +1 = +1, height +0.5 -0.5
  // = 0, view +5 +5 -5 = +5. A press that stepped twice, or not at all, would already have failed
  // in the loop.
  EXPECT_FLOAT_EQ(follow->distance, distance0 + 1.f);
  EXPECT_EQ(shown("Distance"), fmt::format("{:.1f} m", distance0 + 1.f));
  EXPECT_EQ(shown("Height"), fmt::format("{:.1f} m", height0));
  EXPECT_EQ(shown("Fov"), fmt::format("{:.0f} deg", fov0 + 5.f));
  EXPECT_FLOAT_EQ(store.GetFloat(keys::kFollowDistance, 0.f), distance0 + 1.f);
  EXPECT_FLOAT_EQ(store.GetFloat(keys::kFollowFov, 0.f), fov0 + 5.f);
  // Forty steps of 1 m go well past the far end of the range. The distance must stop at the
  // maximum, and the panel must show that maximum and not the value that was asked for.
  for (int i = 0; i < 40; ++i) PressKey("Right");
  EXPECT_FLOAT_EQ(follow->distance, SmoothFollow::kMaxDistance) << "held within its range";
  EXPECT_EQ(shown("Distance"), fmt::format("{:.1f} m", SmoothFollow::kMaxDistance));

  PressKey("Escape");
  EXPECT_FALSE(On("Screens/CameraSettings"));
  EXPECT_TRUE(On("Screens/PauseScreen")) << "Escape goes back to the pause screen";

  // The scene is loaded straight from the pause screen, where time is stopped, so the test sets
  // the clock back to normal speed itself before the next scene runs.
  engine.time().timeScale = 1.f;
  engine.LoadScene("Oyun");
  engine.RunFrames(3, kDt);
  // The camera is looked up again because the earlier pointer belongs to the scene that was just
  // replaced and must not be used after the load.
  SmoothFollow* next = engine.Find("Cars/test/PoliceCar1/CarCamera")->Get<SmoothFollow>();
  ASSERT_TRUE(next);
  EXPECT_FLOAT_EQ(next->distance, SmoothFollow::kMaxDistance)
      << "the next scene's camera starts as it was left";
  EXPECT_FLOAT_EQ(next->minFov, fov0 + 5.f);
}

// The keys as a player presses them: the first E boards the car, and while the game is
// paused Enter and E reach nothing behind the pause screen.
TEST_F(OyunTest, TheFirstEBoardsAndThePauseScreenTakesTheKeysWhileShown) {
  Start(keys::kModeOpenWorld);
  engine.RunFrames(550, kDt);  // the fly-in hides the interface for its first ten seconds
  // The key is down for a single frame and two more follow its release. The extra frames give a
  // key that was handled twice time to show: an E that boarded and then left again would leave the
  // officer standing outside.
  auto press = [&](const char* key) {
    input->KeyDown(key);
    engine.Frame(kDt);
    input->KeyUp(key);
    engine.RunFrames(2, kDt);
  };
  engine.FindByPathIncludingInactive("Canvas1/BoardButton")->SetActive(true);  // at the car's door
  press("E");
  EXPECT_FALSE(Active("Karakter")) << "one press boards, and the same press does not leave";
  EXPECT_TRUE(On("Canvas1/Driving"));

  SceneObject* prompt = engine.FindByPathIncludingInactive("DispatchCanvas/CallPrompt");
  prompt->SetActive(true);  // a call comes in
  press("Escape");
  ASSERT_EQ(engine.time().timeScale, 0.f);
  ASSERT_TRUE(On("Screens/PauseScreen"));
  // If keys leaked through the pause screen, Return would answer the waiting call and E would get
  // out of the car. The two checks below look for exactly these effects.
  press("Return");
  press("E");
  EXPECT_TRUE(prompt->activeSelf()) << "the call waits";
  EXPECT_FALSE(Active("Karakter")) << "still at the wheel";
  press("Escape");
  EXPECT_EQ(engine.time().timeScale, 1.f);
  EXPECT_FALSE(On("Screens/PauseScreen"));
  press("E");
  EXPECT_TRUE(Active("Karakter")) << "the game takes the keys again";
}

TEST_F(OyunTest, OnlyTheGameManagersOwnObjectGoesOnToTheGarage) {
  engine.RegisterScene("Garage", [](Scene& s) { s.CreateObject("GarageRoot"); });
  Start(keys::kModeCheckpoint);
  genel().Invoke("Garage");
  // The scene changes some frames after the request, so frames are run until the name changes, but
  // at most 50 of them, one second. If the change never comes, the assertion fails instead of the
  // loop running for ever.
  for (int i = 0; i < 50 && engine.activeSceneName() != "Garage"; ++i) engine.Frame(kDt);
  ASSERT_EQ(engine.activeSceneName(), "Garage");
  engine.RunFrames(5, kDt);
  EXPECT_EQ(engine.FindFirst<Genel>(), nullptr) << "no manager and no mission clock in the garage";
  // Anything else carried over would be one more root here, and every further trip between the
  // scenes could add another.
  ASSERT_EQ(engine.persistentScene().roots().size(), 1u);
  EXPECT_EQ(engine.persistentScene().roots()[0]->name(), "GameManager");
}

// Every control of the driving interface on screen and clear of the others, on a desktop,
// a phone-shaped and a nearly square window.
TEST_F(OyunTest, TheDrivingControlsStayOnScreenAndApartOnEveryShape) {
  Start(keys::kModeOpenWorld);
  genel().DurumDegistirGenel();
  engine.RunFrames(2, kDt);
  SceneObject* canvas = engine.FindByPathIncludingInactive("Canvas1");
  ASSERT_NE(canvas, nullptr);
  std::vector<UiRect*> controls;
  std::vector<SceneObject*> stack{canvas};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // A switched-off object is dropped with everything below it, since none of it is drawn. The
    // canvas itself is exempt because the fly-in still hides it at this moment, and without the
    // exception the walk would end at once with nothing collected.
    if (o != canvas && !o->activeSelf()) continue;
    if ((o->Get<Button>() || o->Get<HeldButton>()) && o->Get<UiRect>())
      controls.push_back(o->Get<UiRect>());
    for (const auto& c : o->children()) stack.push_back(c.get());
  }
  // This guards against an empty result: with no controls the loops below would have nothing to
  // compare and the test would pass without checking anything.
  ASSERT_GE(controls.size(), 10u);
  for (const Vec2 size : {Vec2(1920.f, 1080.f), Vec2(2340.f, 1080.f), Vec2(1280.f, 960.f)}) {
    screen.size = size;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const UiBox a = controls[i]->ScreenBox();
      SCOPED_TRACE(controls[i]->object().name() + " at " + std::to_string(int(size.x)) + "x" +
                   std::to_string(int(size.y)));
      EXPECT_GE(a.min.x, 0.f);
      EXPECT_GE(a.min.y, 0.f);
      EXPECT_LE(a.max.x, size.x);
      EXPECT_LE(a.max.y, size.y);
      // Starting at i + 1 compares each pair once and never a control with itself. Boxes that
      // merely touch count as apart: one that ends at x = 100 and one that begins at 100 do not
      // overlap.
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        const UiBox b = controls[j]->ScreenBox();
        const bool apart =
            a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
        // The board and leave buttons share a place: only one of them shows at a time.
        const bool pair = (controls[i]->object().name() == "BoardButton") !=
                              (controls[j]->object().name() == "BoardButton") &&
                          (controls[i]->object().name() == "LeaveButton" ||
                           controls[j]->object().name() == "LeaveButton");
        EXPECT_TRUE(apart || pair) << "overlaps " << controls[j]->object().name();
      }
    }
  }
}

// --- Guidance ---------------------------------------------------------------------

TEST_F(OyunTest, FreeDriveGuidesToTheSuspectOfTheAcceptedCallAndOnlyThen) {
  Start(keys::kModeOpenWorld);
  Board();
  PastTheFlyIn();
  EXPECT_FALSE(On("Canvas1/TargetMarker")) << "no call, nothing to find";
  EXPECT_FALSE(arrow().object().activeSelf());

  // The call is accepted directly, without waiting for the generator to offer one, so the test
  // does not depend on when a call would come.
  engine.FindFirst<Soygun>()->Kabulet();
  engine.RunFrames(2, kDt);
  SceneObject* suspect = Suspect();
  ASSERT_NE(suspect, nullptr);
  SceneObject* red = suspect->FindChild("Marker");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(waypoint().target.get(), red) << "the marker follows the suspect's own red marker";
  EXPECT_EQ(arrow().target.get(), red);
  EXPECT_TRUE(GuidanceShown());
  // The distance runs from the car that carries the waypoint and is rounded to whole metres, as on
  // the screen: 123.4 m reads "123 m". It is measured after the frames have run, so that it
  // matches the text just drawn.
  const float metres = glm::distance(red->position(), waypoint().object().position());
  EXPECT_EQ(At("Canvas1/TargetMarker/Meters")->Get<Text>()->text(),
            std::to_string(std::lround(metres)) + " m");

  red->SetActive(false);  // the arrest has started (a vehicle's marker goes altogether)
  engine.RunFrames(2, kDt);
  EXPECT_FALSE(On("Canvas1/TargetMarker")) << "caught: nothing left to find";
  EXPECT_FALSE(arrow().object().activeSelf());
}

// Riding off on the motorbike leaves the patrol car at the station: the marker's distance
// is the rider's, from the bike.
TEST_F(OyunTest, OnTheMotorbikeTheMarkerShowsTheDistanceFromTheBike) {
  Start(keys::kModeOpenWorld);
  PastTheFlyIn();
  const std::vector<KarakterTrigger*> boarding = engine.FindAll<KarakterTrigger>(true);
  ASSERT_EQ(boarding.size(), 2u);
  // The second trigger is the motorbike's, in the order that the wiring test establishes. It is
  // called directly, so the officer need not walk to the bike.
  boarding[1]->DurumDegistir();  // RIDE
  engine.RunFrames(2, kDt);
  ASSERT_TRUE(On("Canvas1/Riding"));
  SceneObject* bike = engine.Find("motor");
  ASSERT_NE(bike, nullptr);
  // Ridden 60 m down the street from where it stood behind the car.
  bike->SetPosition(bike->position() + 60.f * bike->forward());
  engine.FindFirst<Soygun>()->Kabulet();
  engine.RunFrames(2, kDt);
  SceneObject* suspect = Suspect();
  ASSERT_NE(suspect, nullptr);
  SceneObject* red = suspect->FindChild("Marker");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(waypoint().target.get(), red);
  const Vec3 carAt = waypoint().object().position();
  const long fromBike = std::lround(glm::distance(red->position(), bike->position()));
  // The comparison below means something only if the two distances differ once rounded. If they
  // were equal, the text would match even with the distance taken from the car, so the test stops
  // here instead.
  ASSERT_NE(fromBike, std::lround(glm::distance(red->position(), carAt)));
  EXPECT_EQ(At("Canvas1/TargetMarker/Meters")->Get<Text>()->text(),
            std::to_string(fromBike) + " m");
  // The arrow hangs over the bike, not over the car left at the station.
  engine.RunFrames(1, kDt);
  // The bike has an arrow of its own, while arrow() still gives the car's, because the waypoint
  // stays on the car. Exactly one of the two may show, and it must be the one over the vehicle
  // being ridden.
  EXPECT_TRUE(On("motor/TargetArrow"));
  EXPECT_FALSE(arrow().object().activeSelf());
  boarding[1]->ArabadanIn();  // GET OFF
  engine.RunFrames(2, kDt);
  EXPECT_FALSE(On("motor/TargetArrow")) << "the officer on foot has no arrow over the bike";
}

TEST_F(OyunTest, AFireMissionGuidesToTheFireUnderABannerThenToTheStationThenNowhere) {
  Start(keys::kModeCheckpoint, 0, 5);  // a fire out on patrol, then back to the station
  Board();
  PastTheFlyIn();
  SceneObject* spot = waypoint().target.get();
  ASSERT_NE(spot, nullptr);
  // A fire has several spots, tagged NewFireGenel, NewFireGenel2 and so on, and the guidance may
  // pick any of them. Searching for the prefix at position 0 accepts them all and rejects a tag
  // that only contains the word further on.
  EXPECT_EQ(spot->tag().rfind("NewFireGenel", 0), 0u) << "at a burning spot, not " << spot->Path();
  EXPECT_TRUE(GuidanceShown());
  ASSERT_TRUE(On("Canvas1/FireBanner")) << "a banner says that a fire burns";
  EXPECT_EQ(At("Canvas1/FireBanner/Title")->Get<Text>()->text(), "FIRE");

  // Put out, as the water does: every spot goes, then the mission shows the way back.
  for (const char* tag : {"NewFireGenel", "NewFireGenel2", "NewFireGenel3", "NewFireGenel4"})
    for (SceneObject* o : engine.FindAllWithTag(tag)) engine.Destroy(o);
  // The spots were destroyed by the test and not by water, so the mission's check for a finished
  // fire is called by hand. It has to come after the last spot is gone, or the fire would still
  // count as burning.
  engine.FindFirst<SuFirlat>()->FinishCheck();
  engine.RunFrames(3, kDt);
  ASSERT_NE(waypoint().target.get(), nullptr);
  EXPECT_EQ(waypoint().target->Path(), "Levels/Level5/Finish/FinishCollider");
  EXPECT_FALSE(On("Canvas1/FireBanner"));
  EXPECT_TRUE(On("Canvas1/DistancePanel"));

  engine.FindWithTag("Target")->Get<FinishNew>()->GorevBitti();
  engine.RunFrames(2, kDt);
  EXPECT_FALSE(On("Canvas1/TargetMarker")) << "the mission is won: nothing left to find";
  EXPECT_FALSE(arrow().object().activeSelf());
}

TEST_F(OyunTest, ACheckpointRunGuidesGateByGate) {
  Start(keys::kModeCheckpoint, 0, 3);
  Board();
  PastTheFlyIn();
  // The gates are fetched with the lookup that includes switched-off objects, because the second
  // gate's marker is hidden until the first is passed.
  SceneObject* gate1 = At("Levels/Level3/CheckpointRun/Marker1");
  SceneObject* gate2 = At("Levels/Level3/CheckpointRun/Marker2");
  ASSERT_TRUE(gate1 && gate2);
  EXPECT_EQ(waypoint().target.get(), gate1);
  EXPECT_EQ(arrow().target.get(), gate1);
  // Passing a gate hides its marker and shows the next one's.
  gate1->SetActive(false);
  gate2->SetActive(true);
  // No one tells the guidance about the change; it has to find the marker that is now on by itself
  // within these frames.
  engine.RunFrames(2, kDt);
  EXPECT_EQ(waypoint().target.get(), gate2);
  EXPECT_FALSE(On("Canvas1/FireBanner")) << "a fire burns somewhere, but it is not this mission's";
}

TEST_F(OyunTest, AParkingMissionGuidesToTheFreeBay) {
  Start(keys::kModeParking);
  PastTheFlyIn();
  ASSERT_NE(waypoint().target.get(), nullptr);
  EXPECT_EQ(waypoint().target->Path(), "ParkCity/FreeBay");
  EXPECT_TRUE(GuidanceShown());
}

// The arrow over the car as the chase camera sees it, pointing ahead, aside and back: never
// a thin bar. Its drawn outline (every vertex of its meshes, projected) stands at least a
// third as high as it is wide, and is big enough to read.
TEST_F(OyunTest, TheArrowReadsFromTheChaseCameraWhicheverWayItPoints) {
  Start(keys::kModeCheckpoint, 0, 1);
  Board();
  PastTheFlyIn();
  TargetArrow& pointer = arrow();
  SceneObject& a = pointer.object();
  ASSERT_TRUE(a.activeInHierarchy());
  const Camera* cam = engine.FindWithTag("MainCamera")->Get<Camera>();
  ASSERT_NE(cam, nullptr);
  const Vec3 camForward = cam->object().forward();
  // The chase camera looks partly downwards, so its direction is flattened and brought back to
  // length 1. Without this the target would be placed below the arrow, and the later check of its
  // direction would mix tilt with heading.
  const Vec3 flatAhead = glm::normalize(Vec3(camForward.x, 0.f, camForward.z));
  // Up crossed with ahead gives the right-hand side in this engine's axes: with ahead along +z the
  // result is +x. The order matters, for swapping the two would give the left.
  const Vec3 flatRight = glm::cross(Up(), flatAhead);
  SceneObject& probe = engine.CreateObject("Probe");
  pointer.target = &probe;  // the guidance sets the target only when its choice changes
  for (const Vec3 dir : {flatAhead, flatRight, -flatRight, -flatAhead}) {
    probe.SetPosition(a.position() + dir * 150.f);
    engine.RunFrames(1, kDt);
    // The bounds start inside out, so the first projected point sets both. If no point could be
    // projected they stay that way, the size comes out hugely negative and the height checks fail,
    // so an invisible arrow cannot pass.
    Vec2 lo(1e9f), hi(-1e9f);
    for (MeshRenderer* r : a.GetAllInChildren<MeshRenderer>()) {
      ASSERT_TRUE(r->mesh);
      for (const Vec3& v : r->mesh->data().positions)
        if (auto p = cam->WorldToScreenPoint(r->object().TransformPoint(v), screen.size)) {
          lo = glm::min(lo, *p);
          hi = glm::max(hi, *p);
        }
    }
    const Vec2 size = hi - lo;
    SCOPED_TRACE("pointing " + std::to_string(dir.x) + "," + std::to_string(dir.z));
    // A dot product of 0.99 between unit directions means within about 8 degrees. It is checked
    // beside the outline, because an arrow that reads well but points elsewhere would be useless.
    EXPECT_GT(glm::dot(a.forward(), dir), 0.99f) << "at the target";
    // An arrow 240 pixels wide must be at least 80 high. The separate minimum of 60 pixels is
    // needed because the ratio alone would accept a tiny arrow.
    EXPECT_GE(size.y, size.x / 3.f) << size.x << " x " << size.y << " pixels";
    EXPECT_GE(size.y, 60.f);
  }
}

TEST_F(OyunTest, GetOutIsASolidButtonEvenWhenItCannotBePressed) {
  Start(keys::kModeParking);  // never usable on the parking course
  PastTheFlyIn();
  Button* leave = At("Canvas1/Driving/LeaveButton")->Get<Button>();
  // The test is about how the button is drawn when disabled, so it first makes sure that it is
  // disabled. If it were usable here, the opacity checks would say nothing about that state.
  ASSERT_FALSE(leave->interactable());
  EXPECT_GE(leave->targetGraphic()->drawnColor().a, 0.9f) << "not see-through over the moving city";
  EXPECT_EQ(At("Canvas1/Driving/LeaveButton/Text")->Get<Text>()->drawnColor().a, 1.f);
}

// --- The interface's layout in every state ------------------------------------------

// Everything the driving interface and the dispatch canvas draw, on a desktop, a phone-shaped
// and a nearly square screen: on the screen and apart, with the target marker (and the
// distance under it) wherever the target takes it, pinned to each edge and corner included.
struct HudLayoutTest : OyunTest {
  // The first shape is also the one that ExpectApartEverywhere puts back when it is done, so it
  // should stay the ordinary desktop size.
  static constexpr Vec2 kShapes[] = {{1920.f, 1080.f}, {2340.f, 1080.f}, {1280.f, 960.f}};

  // Checks a single moment: everything drawn now lies on the screen and no two boxes overlap.
  // Canvases that are switched off are not found and so are left out, as Canvas1 is during the
  // fly-in. The state text goes into each message, since one test calls this many times.
  void ExpectApart(const std::string& state) {
    std::vector<test::Drawn> drawn;
    for (const char* canvas : {"Canvas1", "DispatchCanvas", "NewsCanvas"})
      if (SceneObject* c = engine.Find(canvas)) test::CollectDrawn(*c, drawn);
    ASSERT_FALSE(drawn.empty());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_TRUE(test::Inside(drawn[i].box, screen.size))
          << state << ": " << drawn[i].path << " leaves the screen: " << drawn[i].box.min.x << ","
          << drawn[i].box.min.y << " - " << drawn[i].box.max.x << "," << drawn[i].box.max.y;
      // Each pair is visited once, with the earlier drawn first. The exception for the mission's
      // plate depends on this: it matches only with the plate at i and the number at j.
      for (std::size_t j = i + 1; j < drawn.size(); ++j) {
        // The mission's number is written on its plate (a sibling drawn under it).
        const bool plate =
            drawn[i].path == "Canvas1/MissionPlate" && drawn[j].path == "Canvas1/MissionText";
        EXPECT_TRUE(plate || test::Apart(drawn[i].box, drawn[j].box))
            << state << ": " << drawn[i].path << " overlaps " << drawn[j].path;
      }
    }
  }
  // On each shape: as it is, then with the marker led round the screen by a stand-in
  // target put where the camera sees it at each edge, at each corner and behind it.
  void ExpectApartEverywhere(const std::string& state) {
    for (const Vec2 shape : kShapes) {
      screen.size = shape;
      // A frame must run after the size changes, so that the marker, which is placed anew as the
      // game runs, is measured where it belongs on this shape.
      engine.RunFrames(1, kDt);
      const std::string at =
          state + " at " + std::to_string(int(shape.x)) + "x" + std::to_string(int(shape.y));
      ExpectApart(at);
      if (!On("Canvas1/TargetMarker")) continue;
      MissionWaypoint& wp = waypoint();
      // The real target is kept and put back after the round, because the test that called goes on
      // with the same scene and its guidance must still lead where it did.
      const Ref<SceneObject> real = wp.target;
      SceneObject& probe = engine.CreateObject("Probe");
      wp.target = &probe;
      const SceneObject& cam = *engine.FindWithTag("MainCamera");
      // The points are in the camera's own axes. A sideways or vertical 1000 at a depth of 10 is
      // far outside the view and drives the marker to an edge or, with both, to a corner. A depth
      // of -30 lies behind the camera, and the last point is in plain view ahead.
      for (const Vec3 local :
           {Vec3(-1000.f, 0.f, 10.f), Vec3(1000.f, 0.f, 10.f), Vec3(0.f, 1000.f, 10.f),
            Vec3(0.f, -1000.f, 10.f), Vec3(-1000.f, 1000.f, 10.f), Vec3(1000.f, 1000.f, 10.f),
            Vec3(-1000.f, -1000.f, 10.f), Vec3(1000.f, -1000.f, 10.f), Vec3(-3.f, 0.f, -30.f),
            Vec3(3.f, 0.f, -30.f), Vec3(-3.f, -20.f, -30.f), Vec3(0.f, -2.f, 30.f)}) {
        // The waypoint marks a spot offset from its target, so the offset is taken off first; then
        // the marked spot itself, and not the target, falls on the chosen camera point.
        probe.SetPosition(cam.TransformPoint(local) - wp.offset);
        engine.RunFrames(1, kDt);
        ExpectApart(at + ", target at camera " + std::to_string(int(local.x)) + "," +
                    std::to_string(int(local.y)) + "," + std::to_string(int(local.z)));
      }
      // The waypoint gets its real target back before the probe is destroyed, so that it never
      // refers to an object that is on its way out.
      wp.target = real;
      engine.Destroy(&probe);
    }
    screen.size = kShapes[0];
    engine.RunFrames(1, kDt);
  }
  void Show(const std::string& path, bool on = true) { At(path)->SetActive(on); }
};

TEST_F(HudLayoutTest, FreeDriveOnFootAtTheWheelWithACallItsReportAndAnArrest) {
  Start(keys::kModeOpenWorld);
  engine.RunFrames(2, kDt);
  ExpectApartEverywhere("the fly-in");
  PastTheFlyIn();
  Show("Canvas1/BoardButton");  // as the boarding volume does beside the car
  ExpectApartEverywhere("on foot");
  Board();
  ExpectApartEverywhere("at the wheel");
  Show("DispatchCanvas/CallPrompt");
  ExpectApartEverywhere("a call");
  engine.FindFirst<Soygun>()->Kabulet();
  engine.RunFrames(2, kDt);
  ASSERT_TRUE(On("DispatchCanvas/Banner"));
  EXPECT_TRUE(On("Canvas1/TargetMarker")) << "on the suspect";
  ExpectApartEverywhere("the report of an accepted call");
  Text* reward = At("DispatchCanvas/ArrestReward")->Get<Text>();
  // No arrest has taken place here, so the reward is given a number by hand; the label then takes
  // up room as it would while counting.
  reward->SetText("1,300");
  Show("DispatchCanvas/ArrestReward");
  Show("DispatchCanvas/Banner", false);
  Show("DispatchCanvas/CallPrompt");  // the next call may come while a reward counts up
  ExpectApartEverywhere("a reward and the next call");
  // The call and the reward are hidden again and the report is brought back, so that the last
  // state is the one its name says: on foot with the report alone.
  Show("DispatchCanvas/CallPrompt", false);
  Show("DispatchCanvas/ArrestReward", false);
  Show("DispatchCanvas/Banner");
  genel().ArabadanInGenel();
  engine.RunFrames(2, kDt);
  ASSERT_TRUE(On("Canvas1/Walking"));
  ExpectApartEverywhere("on foot with the report");
}

TEST_F(HudLayoutTest, AFireMissionBeforeAndAfterTheFire) {
  Start(keys::kModeCheckpoint, 0, 5);
  Board();
  PastTheFlyIn();
  ASSERT_TRUE(On("Canvas1/FireBanner"));
  ExpectApartEverywhere("a fire");
  for (const char* tag : {"NewFireGenel", "NewFireGenel2", "NewFireGenel3", "NewFireGenel4"})
    for (SceneObject* o : engine.FindAllWithTag(tag)) engine.Destroy(o);
  engine.FindFirst<SuFirlat>()->FinishCheck();
  engine.RunFrames(2, kDt);
  ASSERT_TRUE(On("Canvas1/DistancePanel"));
  ExpectApartEverywhere("the way back");
}

TEST_F(HudLayoutTest, ACheckpointRunAndAParkingMission) {
  Start(keys::kModeCheckpoint, 0, 3);
  Board();
  PastTheFlyIn();
  ExpectApartEverywhere("a checkpoint run");
  // A second Start in the same test replaces the checkpoint scene. The screen is back at the first
  // shape by then, because the helper restores it, so both missions begin alike.
  Start(keys::kModeParking);
  PastTheFlyIn();
  ExpectApartEverywhere("a parking mission");
}

// --- Dialogs ---------------------------------------------------------------------

TEST_F(OyunTest, PauseClosesWithEscapeOrStartAndLeavesForTheGarageWithBackspaceOrTheDPad) {
  Start(keys::kModeOpenWorld);
  Board();
  PastTheFlyIn();
  // The keyboard goes first and the controller second, each through a full pause and resume. The
  // first pass has to end with the game running, or the second would begin by resuming instead of
  // pausing.
  for (const bool controller : {false, true}) {
    SCOPED_TRACE(controller ? "controller" : "keyboard");
    if (controller)
      PressButton(SDL_CONTROLLER_BUTTON_START);
    else
      PressKey("Escape");
    ASSERT_TRUE(On("Screens/PauseScreen")) << "the same key pauses";
    EXPECT_EQ(engine.time().timeScale, 0.f);
    if (controller)
      PressButton(SDL_CONTROLLER_BUTTON_START);
    else
      PressKey("Escape");
    EXPECT_FALSE(On("Screens/PauseScreen")) << "and resumes";
    EXPECT_EQ(engine.time().timeScale, 1.f);
  }
  genel().Pause();
  engine.RunFrames(1, kDt);
  PressButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  engine.RunFrames(10, kDt);
  EXPECT_EQ(engine.activeSceneName(), "Garage");
  // Leaving from the pause screen must also start the clock again; otherwise the garage would open
  // with time standing still.
  EXPECT_EQ(engine.time().timeScale, 1.f);
}

// When garage is true the next field is not used, because the garage is expected whatever the
// first button would load.
struct EndScreenCase {
  const char* name;
  const char* path;  // the dialog, shown as its mission shows it
  const char* next;  // the scene its first button loads
  bool controller;
  bool garage;  // answered with its GARAGE button instead
  friend void PrintTo(const EndScreenCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture already derives from the test class, so only the parameter interface is added;
// deriving from TestWithParam would bring in a second copy of that base.
struct EndScreenTest : OyunTest, ::testing::WithParamInterface<EndScreenCase> {};

TEST_P(EndScreenTest, AnswersKeysAndControllerButtons) {
  const EndScreenCase& c = GetParam();
  Start(keys::kModeCheckpoint, 0, 3);
  Board();
  PastTheFlyIn();
  // The start of the case's name decides how the dialog comes up: a name beginning with Finish
  // wins the mission, and the others switch their dialog on directly. Renaming a case can
  // therefore change what it tests.
  if (std::string(c.name).rfind("Finish", 0) == 0)
    engine.FindWithTag("Target")->Get<FinishNew>()->GorevBitti();
  else
    At(c.path)->SetActive(true);
  engine.RunFrames(2, kDt);
  ASSERT_TRUE(On(c.path));
  // Most first buttons load the same scene again, so its name alone could not show that anything
  // happened. This reference turns empty when the old scene's object is destroyed, which proves
  // the reload.
  const Ref<SceneObject> before(engine.Find("Cars"));  // the manager itself lives on across loads
  if (c.garage) {
    if (c.controller)
      PressButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    else
      PressKey("BackSpace");
  } else {
    if (c.controller)
      PressButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    else
      PressKey("Return");
  }
  // 60 frames are 1.2 s, enough for the answer to be taken and the next scene to be loaded before
  // both are checked.
  engine.RunFrames(60, kDt);
  EXPECT_FALSE(before) << "the scene was left";
  EXPECT_EQ(engine.activeSceneName(), c.garage ? "Garage" : c.next);
}

// Each of the four dialogs is answered twice, once by its first button and once by GARAGE, with
// one of the two by key and the other by controller. The names become part of the test names, so
// they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Screens, EndScreenTest,
    ::testing::Values(
        EndScreenCase{"FinishNextByKey", "Screens/FinishScreen", "Oyun", false, false},
        EndScreenCase{"FinishGarageByController", "Screens/FinishScreen", "Oyun", true, true},
        EndScreenCase{"TimeOverRetryByController", "Screens/TimeOver", "Oyun", true, false},
        EndScreenCase{"TimeOverGarageByKey", "Screens/TimeOver", "Oyun", false, true},
        EndScreenCase{"FailedRetryByKey", "Screens/Failed", "Oyun", false, false},
        EndScreenCase{"FailedGarageByController", "Screens/Failed", "Oyun", true, true},
        EndScreenCase{"RunCompleteAgainByController", "Screens/CheckpointFinal", "Oyun", true,
                      false},
        EndScreenCase{"RunCompleteGarageByKey", "Screens/CheckpointFinal", "Oyun", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pc
