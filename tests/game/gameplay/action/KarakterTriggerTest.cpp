// Leaving and boarding the patrol car: the order of each switch (listeners, fade, door
// sound, the two object lists, the interior, the board button, the city ambience), the
// start state per mode, the exit point and the board button's trigger volume.
#include "game/gameplay/action/KarakterTrigger.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "tests/game/gameplay/action/ActionTestSupport.hpp"
#include "tests/support/Recorder.hpp"

namespace pc {
namespace {

using test::ActionFixture;
using test::Journal;

// Drives KarakterTrigger through a small scene and checks both the resulting state and the order
// of steps of its two switches, DurumDegistir into the car and ArabadanIn out of it. Probes on the
// switched objects write a line to a shared journal when they go on or off, so an order of steps
// can be compared as a list of strings. The tests store the start mode, add the trigger, run
// frames so that it starts, then call the switches. A second fixture adds physics, so that bodies
// moved through real trigger boxes show and hide the board buttons.
ClipPtr Door(const char* name) {
  return AudioClip::FromFloat(name, 8000, std::vector<float>(8000, 0.f));
}

// Declared ahead because Probe holds a reference to the fixture while the fixture's constructor
// adds Probes.
struct KarakterTriggerTest;

// Sits on every object a switch turns on or off and writes down, at that moment, what the
// switch has done so far.
class Probe : public Component {
 public:
  PC_COMPONENT(Probe)
  // `recording` outlives the fixture: the engine tears the scene down after the fixture's
  // own members are gone, and the probes must not look at them then.
  Probe(Journal& j, const KarakterTriggerTest& t, std::shared_ptr<const bool> recording)
      : journal_(j), test_(t), recording_(std::move(recording)) {}
  void OnEnable() override { Note("on"); }
  void OnDisable() override { Note("off"); }

 private:
  // Defined below the fixture, since it reads the fixture's members and needs the complete type.
  void Note(const std::string& what);
  Journal& journal_;
  const KarakterTriggerTest& test_;
  std::shared_ptr<const bool> recording_;
};

// Member order matters here: initialisers run from top to bottom, so the systems are installed
// before any listener, clip or source is added, and `sounds` exists before the sources that are
// created under it.
struct KarakterTriggerTest : ActionFixture {
  // Silent audio and animation, from the one installer.
  EngineSystemSet systems =
      InstallEngineSystems(engine, {.systems = kAudioSystem | kAnimationSystem});
  std::unique_ptr<AudioSystem>& audio = systems.audio;
  std::unique_ptr<AnimationSystem>& animation = systems.animation;
  Journal journal;
  // False while the scene is built and during the start frame, so only changes made after StartIn
  // reach the journal.
  std::shared_ptr<bool> recording = std::make_shared<bool>(false);

  SceneObject& volume = engine.CreateObject("PoliceCar1");
  SceneObject& officer = engine.CreateObject("Polis");
  SceneObject& carEars = engine.CreateObject("RCC Listener");
  SceneObject& rig = engine.CreateObject("RCCCamera");
  SceneObject& fade = engine.CreateObject("BlackScreen");
  SceneObject& sounds = engine.CreateObject("Sounds");
  SceneObject& interior = engine.CreateObject("PolisIc");
  SceneObject& exit = engine.CreateObject("Exit");
  SceneObject& button = engine.CreateObject("BoardButton");
  SceneObject& carControls = engine.CreateObject("CarControls");
  SceneObject& carCamera = engine.CreateObject("CarCamera");
  SceneObject& walkControls = engine.CreateObject("WalkControls");
  AudioListener& officerListener = officer.Add<AudioListener>();
  AudioListener& carListener = carEars.Add<AudioListener>();
  Animation& fadeClip = fade.Add<Animation>();
  AudioSource& doorIn = engine.CreateObject("CarOpen", &sounds).Add<AudioSource>(Door("kapi"));
  AudioSource& doorOut = engine.CreateObject("CarOpen2", &sounds).Add<AudioSource>(Door("kapi2"));
  AudioSource& city = engine.CreateObject("City", &sounds).Add<AudioSource>(Door("sehir"));
  // Null until AddTrigger runs or a test adds a trigger itself.
  KarakterTrigger* kt = nullptr;

  KarakterTriggerTest() {
    // With automatic play off, "fade=1" in the journal can only come from a switch that played the
    // clip.
    fadeClip.playAutomatically = false;
    // Both keys hold the same scale, so nothing visibly changes; the clip only needs its length of
    // 0.5 s for IsPlaying to have something to report.
    fadeClip.AddClip(AnimationClip("BlackScreen").Scale("", {{0.f, {1, 1, 1}}, {0.5f, {1, 1, 1}}}));
    // The sources were added by the member initialisers, before the flag could be cleared, so Stop
    // also ends a sound that may already have begun.
    for (AudioSource* s : {&doorIn, &doorOut}) {
      s->playOnAwake = false;
      s->Stop();
    }
    // The clip lasts one second, so without the loop the source could fall silent by itself and
    // the isPlaying checks would say nothing about the switch.
    city.loop = true;
    // The trigger is never handed the interior or the exit; it finds both by these tags, and tests
    // take a tag away to make the lookup fail.
    interior.SetTag("polisIc");
    exit.SetTag("Teleport");
    exit.SetPositionAndRotation({3.f, 0.f, 5.f}, AngleAxis(90.f, Up()));
    // Far from the exit, so "atExit=1" can only mean that the switch has moved him.
    officer.SetPosition({-20.f, 0.f, 0.f});
    // The scene's on-foot state: the car's things off.
    for (SceneObject* o : {&carControls, &carCamera, &button}) o->SetActive(false);
    carListener.SetEnabled(false);
    // The city source and the listeners carry no probe; their state is read into each journal line
    // instead.
    for (SceneObject* o : {&officer, &interior, &button, &carControls, &carCamera, &walkControls})
      o->Add<Probe>(journal, *this, recording);
  }

  // This body runs before any member is destroyed, and the probes' shared pointers keep the flag
  // itself alive for the teardown that follows.
  ~KarakterTriggerTest() override { *recording = false; }

  // Puts the trigger on the volume unless a test names another object, and leaves polisIcObje,
  // Teleport and hedefArac for the trigger or the test to fill.
  void AddTrigger(SceneObject* on = nullptr) {
    kt = &(on ? *on : volume).Add<KarakterTrigger>();
    kt->karakter = &officer;
    kt->RCCCamera = &rig;
    kt->blackScreen = &fadeClip;
    kt->hedefObje = &button;
    // The null in the middle of each list checks that a switch skips an empty entry and still
    // reaches the one after it.
    kt->aktifEdilecekNesneler = {&carControls, nullptr, &carCamera};
    kt->pasifEdilecekNesneler = {&walkControls, nullptr, &officer};
    kt->carOpen = &doorIn;
    kt->carOpen2 = &doorOut;
    kt->citySound = &city;
    kt->karakterListener = &officerListener;
    kt->rccListener = &carListener;
  }

  // The mode must be stored before the frame that starts the trigger, because the start state
  // depends on it. Recording begins after that frame, which keeps the start's own changes out of
  // the journal.
  void StartIn(int mode) {
    store.SetInt(keys::kStartGO, mode);
    AddTrigger();
    Run(1);
    *recording = true;
  }
};

void Probe::Note(const std::string& what) {
  // Must come before any use of test_, which may refer to a destroyed fixture once recording is
  // off.
  if (!*recording_) return;
  const KarakterTriggerTest& t = test_;
  const bool atExit = glm::length(t.officer.position() - t.exit.position()) < 1e-4f;
  // A line reads, for example, "Polis on | ears=officer fade=1 in=1 out=1 city=0 atExit=1". Both
  // listeners enabled would give "ears=carofficer" and none would leave it empty, so a wrong
  // overlap shows in the comparison.
  journal_.Add(object().name() + " " + what + " | ears=" + (t.carListener.enabled() ? "car" : "") +
               (t.officerListener.enabled() ? "officer" : "") +
               " fade=" + (t.fadeClip.IsPlaying("BlackScreen") ? "1" : "0") + " in=" +
               (t.doorIn.isPlaying() ? "1" : "0") + " out=" + (t.doorOut.isPlaying() ? "1" : "0") +
               " city=" + (t.city.enabled() ? "1" : "0") + " atExit=" + (atExit ? "1" : "0"));
}

TEST_F(KarakterTriggerTest, BoardingSwitchesEarsFadeAndDoorThenListsThenInteriorButtonAndCity) {
  StartIn(keys::kModeCheckpoint);
  button.SetActive(true);  // the officer stands by the car
  // Showing the button has just logged "BoardButton on", which is not part of the switch.
  journal.calls.clear();
  kt->DurumDegistir();
  // The same suffix on all six lines proves that ears, fade and door come before the first list
  // entry, and "city=1" that the ambience is still on after the last object.
  const std::string done = " | ears=car fade=1 in=1 out=0 city=1 atExit=0";
  EXPECT_EQ(journal.calls, (std::vector<std::string>{
                               "CarControls on" + done,
                               "CarCamera on" + done,  // the in-car list is on first ...
                               "WalkControls off" + done,
                               "Polis off" + done,  // ... then the on-foot list goes off
                               "PolisIc on" + done,
                               "BoardButton off" + done,
                           }));
  EXPECT_FALSE(city.enabled()) << "the city ambience goes last";
  EXPECT_FALSE(city.isPlaying());
  EXPECT_FALSE(officerListener.enabled());
  EXPECT_TRUE(carListener.isCurrent());
}

TEST_F(KarakterTriggerTest,
       LeavingSwitchesEarsFadeAndDoorPlacesTheOfficerThenListsThenInteriorAndCity) {
  StartIn(keys::kModeOpenWorld);
  kt->DurumDegistir();
  button.SetActive(false);
  // At 0.02 s a frame this is 0.6 s. The 0.5 s fade from boarding is over, so "fade=1" below needs
  // a new one, while the one-second boarding door sound is still running, hence "in=1" beside
  // "out=1".
  Run(30);
  journal.calls.clear();
  kt->ArabadanIn();
  // "atExit=1" already on the first line means the officer is placed while still hidden, before
  // the lists change; "city=0" on the last means the ambience returns after the interior goes.
  const std::string done = " | ears=officer fade=1 in=1 out=1 city=0 atExit=1";
  EXPECT_EQ(journal.calls, (std::vector<std::string>{
                               "CarControls off" + done,
                               "CarCamera off" + done,  // the in-car list goes off first ...
                               "WalkControls on" + done,
                               "Polis on" + done,  // ... then the on-foot list comes on
                               "PolisIc off" + done,
                           }));
  EXPECT_TRUE(city.enabled());
  EXPECT_TRUE(city.isPlaying()) << "the ambience starts again with its source";
  EXPECT_EQ(kt->Teleport.get(), &exit);
  EXPECT_NEAR(glm::length(officer.position() - Vec3(3.f, 0.f, 5.f)), 0.f, 1e-4f);
  EXPECT_LT(Angle(officer.rotation(), AngleAxis(90.f, Up())), 0.1f) << "degrees";
  EXPECT_TRUE(officerListener.isCurrent());
  EXPECT_FALSE(carListener.enabled());
}

TEST_F(KarakterTriggerTest, EachSwitchAppliesItsStateInFullWhateverTheStateBefore) {
  StartIn(keys::kModeOpenWorld);
  // Reads the flags afresh on each call, so whole states can be compared before and after a
  // repeated switch.
  auto state = [&] {
    return std::vector<bool>{
        carControls.activeSelf(), carCamera.activeSelf(),    walkControls.activeSelf(),
        officer.activeSelf(),     interior.activeSelf(),     button.activeSelf(),
        city.enabled(),           officerListener.enabled(), carListener.enabled()};
  };
  kt->DurumDegistir();
  const auto boarded = state();
  kt->DurumDegistir();
  EXPECT_EQ(state(), boarded);
  kt->ArabadanIn();
  const auto left = state();
  kt->ArabadanIn();
  EXPECT_EQ(state(), left);
  // Without this, switches that did nothing at all would pass the comparisons above.
  EXPECT_NE(left, boarded);
  EXPECT_TRUE(kt->Invoke("DurumDegistir"));
  EXPECT_EQ(state(), boarded) << "the scene manager reaches it by handler name";
  EXPECT_TRUE(kt->Invoke("ArabadanIn"));
  EXPECT_EQ(state(), left);
}

// One stored start mode and whether the trigger should then begin with the car's interior and ears
// on; only mode 3 does.
struct StartCase {
  int mode;
  bool inCar;
};

class KarakterTriggerStartTest : public KarakterTriggerTest,
                                 public ::testing::WithParamInterface<StartCase> {};

TEST_P(KarakterTriggerStartTest, ParkingStartsInTheCarOtherModesOnFoot) {
  const StartCase c = GetParam();
  StartIn(c.mode);
  EXPECT_FALSE(rig.activeSelf()) << "the car camera rig is hidden in every mode";
  EXPECT_EQ(kt->polisIcObje.get(), &interior);
  EXPECT_EQ(interior.activeSelf(), c.inCar);
  EXPECT_EQ(carListener.enabled(), c.inCar);
  EXPECT_EQ(officerListener.enabled(), !c.inCar);
  // Only the listeners and the interior: the lists keep the scene's states.
  EXPECT_FALSE(carControls.activeSelf());
  EXPECT_TRUE(walkControls.activeSelf());
  EXPECT_TRUE(officer.activeSelf());
  EXPECT_TRUE(city.enabled());
}

INSTANTIATE_TEST_SUITE_P(Modes, KarakterTriggerStartTest,
                         ::testing::Values(StartCase{0, false}, StartCase{1, false},
                                           StartCase{2, false}, StartCase{3, true},
                                           StartCase{4, false}),
                         [](const auto& info) {
                           return "StartGO" + std::to_string(info.param.mode);
                         });

// In the gameplay scene the component rides on the officer, whom a parking start hides:
// it first starts when leaving the car shows him.
TEST_F(KarakterTriggerTest, AStartAfterTheFirstSwitchKeepsThatSwitchsState) {
  store.SetInt(keys::kStartGO, keys::kModeParking);
  // An inactive object's components do not start, so the frames below leave the trigger unstarted
  // and the first switch has to work without its start having run.
  officer.SetActive(false);
  AddTrigger(&officer);
  Run(2);
  kt->DurumDegistir();
  EXPECT_EQ(kt->polisIcObje.get(), &interior) << "found at the first switch";
  kt->ArabadanIn();
  // The stored mode is still parking, so a start that applied its usual state now would give the
  // ears back to the car and show the interior, undoing the switch just made.
  Run(2);  // the officer's components start now
  EXPECT_TRUE(officer.activeSelf());
  EXPECT_TRUE(officerListener.enabled()) << "on foot: the officer's ears";
  EXPECT_FALSE(carListener.enabled());
  EXPECT_FALSE(interior.activeSelf());
  EXPECT_FALSE(rig.activeSelf());
  kt->DurumDegistir();
  EXPECT_TRUE(carListener.enabled()) << "and boarding again works as ever";
  EXPECT_TRUE(interior.activeSelf());
}

TEST_F(KarakterTriggerTest, LeavingWithoutAnExitPointKeepsTheOfficerAndStillSwitches) {
  StartIn(keys::kModeOpenWorld);
  // The tag is removed after the start frame, so the empty Teleport below also shows that no exit
  // seen at the start is kept.
  exit.SetTag("Untagged");
  kt->DurumDegistir();
  kt->ArabadanIn();
  EXPECT_FALSE(kt->Teleport);
  EXPECT_EQ(officer.position(), Vec3(-20.f, 0.f, 0.f));
  EXPECT_TRUE(walkControls.activeSelf());
  EXPECT_FALSE(carControls.activeSelf());
  EXPECT_FALSE(interior.activeSelf());
  EXPECT_TRUE(city.enabled());
}

TEST_F(KarakterTriggerTest, SwitchesWithNothingSetDoNothingHarmful) {
  // Parking also sends the start down its in-car path, here with no listeners and no interior to
  // switch.
  store.SetInt(keys::kStartGO, keys::kModeParking);
  interior.SetTag("Untagged");
  kt = &volume.Add<KarakterTrigger>();
  Run(1);
  kt->DurumDegistir();
  kt->ArabadanIn();
  EXPECT_TRUE(officer.activeSelf());
  EXPECT_TRUE(interior.activeSelf()) << "an untagged interior is not touched";
}

// The board button follows a body tagged "Player" into and out of the real trigger volume.
struct KarakterTriggerVolumeTest : KarakterTriggerTest {
  // A second install on the same engine, adding only physics to the audio and animation of the
  // base fixture.
  EngineSystemSet physicsSet = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
  PhysicsWorld& world = *physicsSet.physics;
  // Takes the world out of the engine while physicsSet still owns it; the set is destroyed right
  // after this body, and the engine in the base outlives both.
  ~KarakterTriggerVolumeTest() override { world.Uninstall(); }

  SceneObject& Body(const char* name, const char* tag, Vec3 at) {
    SceneObject& o = engine.CreateObject(name);
    o.SetTag(tag);
    o.SetPosition(at);
    Rigidbody& rb = o.Add<Rigidbody>(80.f);
    // Kinematic, so gravity and contacts do not move the body and it stays where SetPosition puts
    // it.
    rb.SetKinematic(true);
    o.Add<BoxCollider>(Vec3(1.f, 2.f, 1.f));
    return o;
  }
};

TEST_F(KarakterTriggerVolumeTest, BoardButtonShowsOnlyWhileAPlayerBodyIsInside) {
  // Centred on the origin, the box spans x from -3 to 3: a body at 1 is inside, one at 30 or 40
  // well outside.
  volume.Add<BoxCollider>(Vec3(6.f, 3.f, 8.f)).SetTrigger(true);
  StartIn(keys::kModeOpenWorld);
  SceneObject& stranger = Body("Pedestrian", "People", {0.f, 0.f, 0.f});
  Run(5);
  EXPECT_FALSE(button.activeSelf()) << "only the tag \"Player\" shows it";
  SceneObject& car = Body("Body", "Player", {30.f, 0.f, 0.f});
  Run(5);
  EXPECT_FALSE(button.activeSelf());
  car.SetPosition({1.f, 0.f, 0.f});
  Run(5);
  EXPECT_TRUE(button.activeSelf());
  stranger.SetPosition({40.f, 0.f, 0.f});
  Run(5);
  EXPECT_TRUE(button.activeSelf()) << "another body leaving changes nothing";
  car.SetPosition({30.f, 0.f, 0.f});
  Run(5);
  EXPECT_FALSE(button.activeSelf());
}

// The patrol car and the motorbike, both tagged "Player", each boarded by a KarakterTrigger
// of its own on the officer's volume: each shows only its own button, leaves the officer at
// its own exit and shows its own rider.
TEST_F(KarakterTriggerVolumeTest, WithTwoVehiclesEachTriggerAnswersOnlyItsOwnVehicle) {
  volume.Add<BoxCollider>(Vec3(6.f, 3.f, 8.f)).SetTrigger(true);
  StartIn(keys::kModeOpenWorld);
  SceneObject& car = Body("Car", "Player", {30.f, 0.f, 0.f});
  SceneObject& bike = Body("Bike", "Player", {-30.f, 0.f, 0.f});
  // Set while both vehicles are still outside the volume, so no entry is handled before the
  // trigger knows its vehicle.
  kt->hedefArac = &car;
  SceneObject& bikeButton = engine.CreateObject("RideButton");
  bikeButton.SetActive(false);
  SceneObject& rider = engine.CreateObject("Rider");
  rider.SetTag("motorIc");
  SceneObject& bikeExit = engine.CreateObject("BikeExit");
  bikeExit.SetTag("MotorTeleport");
  bikeExit.SetPosition({-7.f, 0.f, 2.f});
  // The bike's trigger sits on a volume of its own beside the car's.
  SceneObject& zone = engine.CreateObject("Zone");
  // Neither this object nor `volume` is given a position, so the two boxes coincide and a vehicle
  // at x = 1 enters both; only hedefArac can decide which button shows.
  zone.Add<BoxCollider>(Vec3(6.f, 3.f, 8.f)).SetTrigger(true);
  KarakterTrigger& bt = zone.Add<KarakterTrigger>();
  bt.karakter = &officer;
  bt.hedefObje = &bikeButton;
  bt.hedefArac = &bike;
  // With tags of its own, this trigger's lookups find the bike's exit and rider instead of the
  // patrol car's.
  bt.teleportTag = "MotorTeleport";
  bt.interiorTag = "motorIc";
  bt.parkingStartsAboard = false;
  Run(2);
  EXPECT_FALSE(rider.activeSelf()) << "the rider shows only while aboard";
  EXPECT_FALSE(interior.activeSelf());

  struct Case {
    const char* name;
    SceneObject* near;
    bool carButton, bikeButton;
  };
  for (const Case c : {Case{"the bike alongside", &bike, false, true},
                       Case{"the car alongside", &car, true, false}}) {
    SCOPED_TRACE(c.name);
    c.near->SetPosition({1.f, 0.f, 0.f});
    Run(5);
    EXPECT_EQ(button.activeSelf(), c.carButton);
    EXPECT_EQ(bikeButton.activeSelf(), c.bikeButton);
    // Each vehicle returns to its own side before the next case, so the two are never inside
    // together.
    c.near->SetPosition({c.near == &car ? 30.f : -30.f, 0.f, 0.f});
    Run(5);
    EXPECT_FALSE(button.activeSelf() || bikeButton.activeSelf());
  }

  bt.DurumDegistir();
  EXPECT_TRUE(rider.activeSelf());
  EXPECT_FALSE(interior.activeSelf()) << "the car's interior stays as it was";
  bt.ArabadanIn();
  EXPECT_FALSE(rider.activeSelf());
  EXPECT_NEAR(glm::length(officer.position() - bikeExit.position()), 0.f, 1e-4f)
      << "off beside the bike";
}

TEST_F(KarakterTriggerTest, AVehicleThatIsNoParkingStartLeavesTheParkingStartAlone) {
  SceneObject& rider = engine.CreateObject("Rider");
  rider.SetTag("motorIc");
  store.SetInt(keys::kStartGO, keys::kModeParking);
  SceneObject& other = engine.CreateObject("BikeTrigger");
  // Added by hand instead of through StartIn, which would also add the car's trigger and let its
  // parking start switch the ears.
  KarakterTrigger& bt = other.Add<KarakterTrigger>();
  bt.interiorTag = "motorIc";
  bt.parkingStartsAboard = false;
  bt.karakterListener = &officerListener;
  bt.rccListener = &carListener;
  officerListener.SetEnabled(true);
  Run(1);
  EXPECT_TRUE(officerListener.enabled()) << "ears not switched to this vehicle";
  EXPECT_FALSE(carListener.enabled());
  EXPECT_FALSE(rider.activeSelf());
}

}  // namespace
}  // namespace pc
