// The gameplay scene manager: mode set-up, the spawn pair, the mission clock and pause,
// the radio, the scene loads and the forwarding handlers.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/device/LinkOpener.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/core/Links.hpp"
#include "game/gameplay/flow/Genel.hpp"
#include "tests/game/gameplay/flow/FlowTestSupport.hpp"

namespace pc {
namespace {

using test::GameRun;

// Stand-ins for components of other subsystems, reached through their contracts.
class Soygun final : public Component {
 public:
  PC_COMPONENT(Soygun)
};

// Counts the calls instead of acting on them, so the parking tests can tell which method of the
// contract a handler reached and how often.
class ParkingMission final : public Component, public MissionFinish {
 public:
  PC_COMPONENT(ParkingMission)
  void Continue() override { ++continues; }
  void GorevBitti() override { ++completions; }
  int continues = 0;
  int completions = 0;
};

// Appends one word for each call to a single string, so one comparison such as "board leave "
// checks the number of calls and their order together.
class KarakterTrigger final : public Component, public CarBoarding {
 public:
  PC_COMPONENT(KarakterTrigger)
  void DurumDegistir() override { calls += "board "; }
  void ArabadanIn() override { calls += "leave "; }
  std::string calls;
};

class RecordingLinks final : public LinkOpener {
 public:
  bool Open(std::string_view url) override {
    // The address is copied into a string because a string_view does not own its text, which may
    // be gone by the time the test reads the list.
    opened.emplace_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

// The mode-specific content of "Oyun" on top of the numbered-mission part.
struct ModeRefs {
  // These raw pointers lead into the scene that was built last. Every build replaces them, so read
  // them again after a reload instead of keeping a copy.
  Soygun* soygun = nullptr;
  SceneObject* parkCity = nullptr;
  SceneObject* parkOn = nullptr;    // in parkEnable
  SceneObject* parkOff = nullptr;   // in parkDisable
  SceneObject* parkBoth = nullptr;  // in both lists
  std::vector<Vec3> firePlaces;
  Button* myButton = nullptr;
  SceneObject* motor = nullptr;
  SceneObject* karakter = nullptr;
  std::vector<Vec3> motorPlaces, karakterPlaces;
};

// The store is declared before the run because the run keeps a pointer to it: members are built in
// order and destroyed in reverse. The content builder runs when "Oyun" loads, not in the
// constructor, so a test can still change the store, the layout, the flags or run.extra before it
// calls Start.
struct GenelFixture : ::testing::Test {
  MemoryStore store;
  GameRun run{store};
  ModeRefs m;
  // Read while the scene is being built, so a change after Start has no effect until the next
  // load.
  bool soygunStartsEnabled = true;

  GenelFixture() {
    run.extra = [this](Scene& s, test::OyunRefs& r) {
      // Each load builds the scene anew. Without this reset the position lists would keep growing
      // and would mix places from an earlier scene with the current ones.
      m = {};
      Genel& g = *r.genel;
      SceneObject& dispatch = s.CreateObject("Dispatch");
      m.soygun = &dispatch.Add<Soygun>();
      m.soygun->SetEnabled(soygunStartsEnabled);
      g.soygunScript = m.soygun;

      m.parkCity = &test::Hidden(s, "ParkCity");
      g.parkCity = m.parkCity;
      m.parkOn = &test::Hidden(s, "ParkOn");
      m.parkOff = &s.CreateObject("ParkOff");
      m.parkBoth = &s.CreateObject("ParkBoth");
      // Each list holds an empty entry ahead of a real one, so switching has to step over it to
      // reach the rest. ParkBoth is in both lists, and its final state shows which list was
      // applied last.
      g.parkDisable = {m.parkOff, Ref<SceneObject>(), m.parkBoth};
      g.parkEnable = {Ref<SceneObject>(), m.parkOn, m.parkBoth};

      auto fire = std::make_shared<ObjectTemplate>();
      fire->name = "FireNew";
      // The child lets a test check that the template's build step ran, and not just that an
      // object with the right name appeared.
      fire->build = [](SceneObject& root) { root.scene()->CreateObject("NewFireGenel", &root); };
      g.FireNewPrefab = fire;
      for (int i = 0; i < 3; ++i) {
        SceneObject& w = s.CreateObject("FirePlace" + std::to_string(i));
        // The places have x = 100, 200 and 300, so x alone tells which one was drawn.
        w.SetPosition({100.f * static_cast<float>(i + 1), 0.f, -50.f});
        m.firePlaces.push_back(w.position());
        g.Waypoints1.push_back(&w);
      }

      SceneObject& button = s.CreateObject("MyButton");
      m.myButton = &button.Add<Button>();
      g.myButton = m.myButton;

      m.motor = &s.CreateObject("Motor");
      m.karakter = &s.CreateObject("Karakter");
      g.motor = m.motor;
      g.karakter = m.karakter;
      for (int i = 0; i < 4; ++i) {
        SceneObject& ms = s.CreateObject("MotorSpawn" + std::to_string(i));
        // The x of a spawn is its index in the list, and z tells the lists apart: 10 for the
        // motorbike, 20 for the officer. A pair drawn at index 2 gives (2, 0, 10) and (2, 0, 20).
        ms.SetPosition({static_cast<float>(i), 0.f, 10.f});
        m.motorPlaces.push_back(ms.position());
        g.motorSpawns.push_back(&ms);
        if (i < 3) {  // one fewer: the shorter list bounds the draw
          SceneObject& ks = s.CreateObject("KarakterSpawn" + std::to_string(i));
          ks.SetPosition({static_cast<float>(i), 0.f, 20.f});
          m.karakterPlaces.push_back(ks.position());
          g.karakterSpawns.push_back(&ks);
        }
      }
    };
  }

  void Start(int mode, int level = 1) {
    // The mode and level go into the store before the load because the manager takes them from
    // there while the scene starts. Load runs two frames, so the start steps are done when this
    // returns.
    store.SetInt(keys::kStartGO, mode);
    store.SetInt(keys::kLevels, level);
    run.Load("Oyun");
  }
  int FireCount() {
    int n = 0;
    // Looks at root objects only and adds 1 for each matching name, so a fire placed under another
    // object would not be counted.
    for (const auto& r : run.engine.activeScene().roots()) n += r->name() == "FireNew";
    return n;
  }
  // Goes through the run's references on each call, so after a reload it gives the new manager. A
  // reference kept from before the reload would point to a destroyed one.
  Genel& genel() const { return *run.oyun.genel; }
};

// One row for each stored mode. Where a mode sets the Soygun component, soygunBefore is the
// opposite of soygunAfter, so the check cannot pass on an untouched value. In the rows "None" and
// "Unknown" the two are equal, one pair true and the other false, which shows that these modes
// leave the component alone.
struct ModeCase {
  const char* name;
  int mode;
  bool soygunBefore;
  bool soygunAfter;
  bool parkCity;
  bool clock;
  int fires;
};

class GenelModeTest : public GenelFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(GenelModeTest, SetsUpTheSceneForTheStoredMode) {
  const ModeCase& c = GetParam();
  soygunStartsEnabled = c.soygunBefore;
  Start(c.mode);
  EXPECT_EQ(m.soygun->enabled(), c.soygunAfter);
  EXPECT_EQ(m.parkCity->activeSelf(), c.parkCity);
  EXPECT_EQ(genel().clock.baslat, c.clock);
  // Computed from the mode instead of being a column in the table: parking is the one mode here
  // that locks the button.
  EXPECT_EQ(genel().myButtonLocked(), c.mode == keys::kModeParking);
  EXPECT_EQ(FireCount(), c.fires);
}

INSTANTIATE_TEST_SUITE_P(Modes, GenelModeTest,
                         ::testing::Values(ModeCase{"None", 0, true, true, false, false, 0},
                                           ModeCase{"OpenWorld", 1, false, true, false, false, 0},
                                           ModeCase{"Checkpoint", 2, true, false, false, true, 1},
                                           ModeCase{"Parking", 3, true, false, true, true, 0},
                                           ModeCase{"Unknown", 7, false, false, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Twelve separate runs, each with its own store and a fixed seed, so the result is the same every
// time the test runs. With three waypoints an even draw would pick the same one twelve times about
// once in 177,000 tries, so more than one x shows that the seed reaches the draw.
TEST_F(GenelFixture, FireIsPlacedAtOneOfTheWaypointsAndTheDrawVaries) {
  std::set<float> used;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    MemoryStore s;
    s.SetInt(keys::kStartGO, keys::kModeCheckpoint);
    GameRun r(s, seed);
    // The copied builder still points to this fixture, so each run refills m, and m.firePlaces
    // belongs to the scene just loaded.
    r.extra = run.extra;
    r.Load("Oyun");
    SceneObject* fire = nullptr;
    int fires = 0;
    for (const auto& root : r.engine.activeScene().roots())
      if (root->name() == "FireNew") fire = root.get(), ++fires;
    ASSERT_EQ(fires, 1);
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_NE(fire->FindChild("NewFireGenel"), nullptr);
    bool atAWaypoint = false;
    // Exact comparison works because the fire is expected to take the waypoint's position
    // unchanged, with no arithmetic in between.
    for (const Vec3& p : m.firePlaces) atAWaypoint |= fire->position() == p;
    EXPECT_TRUE(atAWaypoint);
    used.insert(fire->position().x);
  }
  EXPECT_GT(used.size(), 1u);
}

TEST_F(GenelFixture, NoFireWithoutWaypoints) {
  // The earlier builder is copied out first, because the new one replaces it in run.extra and has
  // to call it. The new one captures this local by reference, so it may run only while the test
  // body is active.
  auto withPlaces = run.extra;
  run.extra = [&](Scene& s, test::OyunRefs& r) {
    withPlaces(s, r);
    r.genel->Waypoints1.clear();
  };
  Start(keys::kModeCheckpoint);
  EXPECT_EQ(FireCount(), 0);
  // The empty list cancels the fire alone; the rest of the checkpoint set-up still happens.
  EXPECT_TRUE(genel().clock.baslat);
}

TEST_F(GenelFixture, ParkingObjectsSwitchAfterTheFirstFrameOffBeforeOn) {
  store.SetInt(keys::kStartGO, keys::kModeParking);
  // Loads by hand instead of through Start, which would run a second frame and pass the moment
  // this test looks at.
  run.engine.LoadScene("Oyun");
  run.engine.Frame(test::kDt);  // switched at the end of this frame: creation steps only
  EXPECT_TRUE(m.parkOff->activeSelf());
  EXPECT_FALSE(m.parkOn->activeSelf());
  run.Step(2);
  EXPECT_FALSE(m.parkOff->activeSelf());
  EXPECT_TRUE(m.parkOn->activeSelf());
  EXPECT_TRUE(m.parkBoth->activeSelf()) << "enabling comes after disabling";
}

struct SpeedCase {
  int mode;
  float metresPerSecond;
  bool usable;
};

class GenelButtonTest : public GenelFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(GenelButtonTest, MyButtonIsUsableOnlyNearlyStillAndNeverInParking) {
  Start(GetParam().mode);
  // The car has no gravity in this scene, so it does not fall and its speed stays along x.
  run.oyun.car->Get<Rigidbody>()->SetVelocity({GetParam().metresPerSecond, 0.f, 0.f});
  run.Step(2);
  // 2.23694 turns metres per second into miles per hour: 2.2 m/s gives 4.92 and 2.3 m/s gives
  // 5.14.
  EXPECT_NEAR(genel().clock.currentSpeed, GetParam().metresPerSecond * 2.23694f, 1e-3f);
  EXPECT_EQ(m.myButton->interactable(), GetParam().usable);
}

// The speeds 2.2 and 2.3 lie close on either side of the limit, so a small shift of it fails one
// of them. The last row stands still in parking mode and is still unusable: the mode outranks the
// speed.
INSTANTIATE_TEST_SUITE_P(Speeds, GenelButtonTest,
                         ::testing::Values(SpeedCase{1, 0.f, true}, SpeedCase{2, 0.f, true},
                                           SpeedCase{1, 2.2f, true},   // 4.92 mph
                                           SpeedCase{1, 2.3f, false},  // 5.14 mph
                                           SpeedCase{2, 20.f, false}, SpeedCase{3, 0.f, false}));

struct LabelCase {
  int language;
  int level;
  const char* label;
};

class GenelLabelTest : public GenelFixture, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(GenelLabelTest, MissionLabelIsTurkishForEveryLanguageButEnglish) {
  store.SetInt(keys::kLanguage, GetParam().language);
  Start(keys::kModeOpenWorld, GetParam().level);
  EXPECT_EQ(run.oyun.genelMission->text(), GetParam().label);
}

// Language 5 stands for a value other than 0 and 1 and must fall back to Turkish. Level 30 has no
// object, as the scene holds Level0 to Level24, so the label has to come from the stored number
// and not from an enabled level.
INSTANTIATE_TEST_SUITE_P(Languages, GenelLabelTest,
                         ::testing::Values(LabelCase{1, 3, "BÖLÜM 3"}, LabelCase{0, 3, "MISSION 3"},
                                           LabelCase{5, 3, "BÖLÜM 3"},
                                           LabelCase{0, 30, "MISSION 30"}));

TEST_F(GenelFixture, ClockRunsOnGameTimeAndStandsStillWhilePaused) {
  // The animator needs this system to advance. The handle is a local, so it is released before the
  // engine, which belongs to the fixture.
  auto animation = AnimationSystem::Install(run.engine);
  auto controller = std::make_shared<AnimatorController>();
  controller->State("Pulse", AnimationClip{});
  Animator* pulse = nullptr;
  auto withModes = run.extra;
  run.extra = [&](Scene& s, test::OyunRefs& r) {
    withModes(s, r);
    // The panel is a child of the hidden pause screen, so its animator becomes active only when
    // Pause shows that screen.
    SceneObject& panel = s.CreateObject("Panel", r.pause);  // shows with the pause screen
    pulse = &panel.Add<Animator>(controller);
  };
  Start(keys::kModeCheckpoint);
  run.Step(3263);  // with the start frame, 3264 frames of the clock: 65.28 s
  EXPECT_NEAR(genel().clock.elapsedTime, 65.28f, 0.01f);
  // 65.28 s is one full minute and 5.28 s, and the seconds are cut to 5.
  EXPECT_EQ(genel().clock.minutes, 1);
  EXPECT_EQ(genel().clock.seconds, 5);

  genel().Invoke("Pause");
  EXPECT_EQ(run.engine.time().timeScale, 0.f);
  EXPECT_TRUE(run.oyun.pause->activeSelf());
  EXPECT_EQ(pulse->updateMode, AnimatorUpdateMode::UnscaledTime);
  const float frozen = genel().clock.elapsedTime;
  const float pulseBefore = pulse->stateTime();
  // 100 frames of 0.02 s are 2 s of real time. The mission clock must not move at all, while the
  // animator must gain more than 1.5 s, a bound that leaves some room.
  run.Step(100);
  EXPECT_EQ(genel().clock.elapsedTime, frozen);
  EXPECT_GT(pulse->stateTime(), pulseBefore + 1.5f) << "the pause screen still animates";

  genel().Invoke("Devam");
  EXPECT_EQ(run.engine.time().timeScale, 1.f);
  EXPECT_FALSE(run.oyun.pause->activeSelf());
  run.Step(50);
  // 50 frames are 1 s, counted on from the frozen value: resuming neither resets the clock nor
  // adds the 2 s spent paused.
  EXPECT_NEAR(genel().clock.elapsedTime, frozen + 1.f, 0.01f);
}

TEST_F(GenelFixture, ClockDoesNotRunInOpenWorld) {
  Start(keys::kModeOpenWorld);
  run.Step(100);
  EXPECT_EQ(genel().clock.elapsedTime, 0.f);
}

TEST_F(GenelFixture, RetryFromThePauseScreenResumesTimeBeforeReloading) {
  Start(keys::kModeCheckpoint, 4);
  genel().Pause();
  // The scene is called "Oyun" before and after a retry, so its name cannot show that the reload
  // happened. The build count can.
  const int builds = run.oyunBuilds;
  genel().Invoke("Retry");
  // Checked before any further frame, so time is restored by the handler itself and not by the new
  // scene.
  EXPECT_EQ(run.engine.time().timeScale, 1.f);
  EXPECT_TRUE(run.oyun.loading->activeSelf());
  ASSERT_TRUE(run.StepUntil([&] { return run.oyunBuilds > builds; }, 50));
  run.Step(2);
  // Reads the references filled by the second build. Level 4 is enabled again because its number
  // stayed in the store.
  EXPECT_TRUE(run.oyun.level[4]->activeSelf());
  EXPECT_GT(genel().clock.elapsedTime, 0.f) << "a new clock, running";
}

TEST_F(GenelFixture, GarageResumesTimeAndLoadsTheGarage) {
  Start(keys::kModeCheckpoint);
  genel().Pause();
  genel().Invoke("Garage");
  EXPECT_EQ(run.engine.time().timeScale, 1.f);
  ASSERT_TRUE(run.StepUntil([&] { return run.engine.activeSceneName() == "Garage"; }, 50));
}

TEST_F(GenelFixture, ASecondRetryOrGaragePressWhileTheSceneLoadsDoesNothing) {
  struct Case {
    const char* first;
    const char* second;
  };
  // TriggerGorevBitti is the finish screen's next mission: the finish's Continue.
  for (const Case c : {Case{"Retry", "Retry"}, Case{"Retry", "Garage"}, Case{"Garage", "Garage"},
                       Case{"Garage", "Retry"}, Case{"TriggerGorevBitti", "TriggerGorevBitti"},
                       Case{"TriggerGorevBitti", "Garage"}}) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    // Every case reloads "Oyun" on the same engine, whatever scene the case before left behind.
    // Checkpoint mode is needed because the manager looks up the finish there, and
    // TriggerGorevBitti does nothing without it.
    Start(keys::kModeCheckpoint);
    const bool fromThePauseScreen = std::string(c.first) != "TriggerGorevBitti";
    if (fromThePauseScreen) genel().Pause();
    // Taken after Start, because both Start and the last load of the previous case may have built
    // "Oyun" as well.
    const int builds = run.oyunBuilds;
    genel().Invoke(c.first);
    genel().Invoke(c.second);  // the same frame: before the loading overlay could stop it
    const std::string target = std::string(c.first) == "Garage" ? "Garage" : "Oyun";
    ASSERT_TRUE(run.StepUntil(
        [&] { return run.oyunBuilds > builds || run.engine.activeSceneName() != "Oyun"; }, 50));
    // Twenty more frames give a wrongly queued second load time to show up in the scene name or
    // the build count.
    run.Step(20);
    EXPECT_EQ(run.engine.activeSceneName(), target);
    EXPECT_EQ(run.oyunBuilds, builds + (target == "Oyun" ? 1 : 0))
        << "one load, the first one pressed";
    EXPECT_EQ(run.engine.time().timeScale, 1.f);
    // No load is left waiting for ever: the next scene change completes.
    auto next = run.engine.LoadSceneAsync(target == "Oyun" ? "Garage" : "Oyun");
    // The new load goes to the scene other than the current one. A load that was started and never
    // finished would hold it up, and it would not be done within 10 frames.
    EXPECT_TRUE(run.StepUntil([&] { return next->isDone(); }, 10))
        << "later scene changes complete";
  }
}

TEST_F(GenelFixture, InParkingModeLeavingWorksOnceBoardingWasPressed) {
  KarakterTrigger* k = nullptr;
  auto withModes = run.extra;
  run.extra = [&](Scene& s, test::OyunRefs& r) {
    withModes(s, r);
    // The boarding logic sits on the officer, hidden while the scene starts in the car.
    k = &test::Hidden(s, "Officer").Add<KarakterTrigger>();
    r.genel->boarding = k;
  };
  Start(keys::kModeParking);
  genel().ArabadanInGenel();
  EXPECT_EQ(k->calls, "") << "not before the board button was pressed";
  genel().DurumDegistirGenel();
  genel().ArabadanInGenel();
  EXPECT_EQ(k->calls, "board leave ");
  EXPECT_EQ(genel().karakterTrigger.get(), k);
}

struct RadioFixture : GenelFixture {
  AudioSource* chatter = nullptr;
  UiImage* icon = nullptr;
  // The base constructor has already set run.extra, so this one wraps it. The old builder is
  // captured by value here because the local is gone when the constructor returns, long before the
  // scene is built.
  RadioFixture() {
    auto withModes = run.extra;
    run.extra = [this, withModes](Scene& s, test::OyunRefs& r) {
      withModes(s, r);
      SceneObject& radio = s.CreateObject("TelsizGarage");
      chatter = &radio.Add<AudioSource>(
          AudioClip::FromFloat("chatter", 8000, std::vector<float>(8000, 0.f)));
      // The source must not start by itself, or isPlaying would say nothing about what the manager
      // did.
      chatter->playOnAwake = false;
      chatter->loop = true;
      // Red, green and blue differ from one another and from 1, so a toggle that wrote the whole
      // colour instead of the alpha would be noticed.
      icon = &s.CreateObject("TelsizIcon").Add<UiImage>(Color{0.2f, 0.4f, 0.6f, 1.f});
      r.genel->telsizImg = icon;
    };
  }
};

TEST_F(RadioFixture, AbsentStateStartsOnAndIsSaved) {
  Start(keys::kModeOpenWorld);
  EXPECT_EQ(store.GetInt(keys::kTelsizDurum), 1);
  // The default must also be saved, not only set in memory.
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_TRUE(genel().telsizOn());
  EXPECT_TRUE(chatter->isPlaying());
  EXPECT_FLOAT_EQ(icon->color().a, 230.f / 255.f);
  // The fixture never assigns telsizSesi, so this shows that the manager found the source itself.
  EXPECT_EQ(genel().telsizSesi.get(), chatter);
}

TEST_F(RadioFixture, TogglingTwiceReturnsToTheFirstStateAndTheIconFollows) {
  store.SetInt(keys::kTelsizDurum, 0);
  Start(keys::kModeOpenWorld);
  EXPECT_FALSE(genel().telsizOn());
  EXPECT_FALSE(chatter->isPlaying());
  EXPECT_FLOAT_EQ(icon->color().a, 150.f / 255.f);

  genel().Invoke("Telsiz");
  EXPECT_EQ(store.GetInt(keys::kTelsizDurum), 1);
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_TRUE(chatter->isPlaying());
  EXPECT_FLOAT_EQ(icon->color().a, 230.f / 255.f);

  genel().Invoke("Telsiz");
  EXPECT_EQ(store.GetInt(keys::kTelsizDurum), 0);
  // Paused, not merely silent: a stopped source would lose the position that the next press
  // resumes from.
  EXPECT_TRUE(chatter->isPaused());
  EXPECT_FLOAT_EQ(icon->color().a, 150.f / 255.f);
  EXPECT_EQ(icon->color().r, 0.2f) << "only the alpha changes";
  EXPECT_EQ(icon->color().g, 0.4f);
  EXPECT_EQ(icon->color().b, 0.6f);
}

// The patrol car's equipment panel writes the same key: a press goes from what is stored
// now, not from what the manager last saw.
TEST_F(RadioFixture, PressReadsTheStateTheOtherRadioButtonLeft) {
  Start(keys::kModeOpenWorld);
  ASSERT_TRUE(genel().telsizOn());
  store.SetInt(keys::kTelsizDurum, 0);  // the panel's button switched it off
  chatter->Pause();
  genel().Telsiz();
  EXPECT_EQ(store.GetInt(keys::kTelsizDurum), 1) << "switched back on, not 'off' a second time";
  EXPECT_TRUE(chatter->isPlaying());
  EXPECT_FLOAT_EQ(icon->color().a, 230.f / 255.f);
}

TEST_F(RadioFixture, ChatterResumesFromItsPausePoint) {
  const auto audio =
      AudioSystem::Install(run.engine, AudioBackend::Silent);  // advances the playback
  Start(keys::kModeOpenWorld);
  // 30 frames are 0.6 s, less than the clip's 1 s (8000 samples at 8000 Hz), so the playback
  // position has not wrapped round to the start.
  run.engine.RunFrames(30, 0.02);
  genel().Telsiz();
  const double pausedAt = chatter->time();
  ASSERT_GT(pausedAt, 0.3) << "the chatter played for 0.6 s";
  // 0.2 s pass while paused. Had playback gone on, the position below would be off by that much,
  // far beyond the tolerance.
  run.engine.RunFrames(10, 0.02);
  genel().Telsiz();
  EXPECT_TRUE(chatter->isPlaying());
  EXPECT_NEAR(chatter->time(), pausedAt, 1e-6);
}

TEST_F(GenelFixture, RadioWithoutItsObjectStillTogglesTheStoredState) {
  Start(keys::kModeOpenWorld);
  EXPECT_FALSE(genel().telsizSesi);
  genel().Telsiz();
  // The absent key became 1 at the start, so one press stores 0 even with no source to pause.
  EXPECT_EQ(store.GetInt(keys::kTelsizDurum), 0);
}

TEST_F(GenelFixture, MotorbikeAndOfficerStartAtTheSameIndexOfTheirLists) {
  std::set<float> used;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    MemoryStore s;
    s.SetInt(keys::kStartGO, keys::kModeOpenWorld);
    GameRun r(s, seed);
    r.extra = run.extra;
    r.Load("Oyun");
    const float x = m.karakter->position().x;
    // The motorbike has a fourth spawn at x = 3 with no partner in the officer's list, so it must
    // never be drawn.
    EXPECT_LT(x, 3.f) << "only the three pairs both lists have";
    EXPECT_EQ(m.karakter->position(), (Vec3{x, 0.f, 20.f}));
    EXPECT_EQ(m.motor->position(), (Vec3{x, 0.f, 10.f}));
    used.insert(x);
  }
  EXPECT_GT(used.size(), 1u);
}

TEST_F(GenelFixture, EmptySpawnListMovesNothing) {
  auto withModes = run.extra;
  run.extra = [&](Scene& s, test::OyunRefs& r) {
    withModes(s, r);
    r.genel->karakterSpawns.clear();
    // A position that is neither the default nor one of the spawns, so any move would show. The
    // officer has no such mark and is expected at the origin.
    m.motor->SetPosition({5.f, 5.f, 5.f});
  };
  Start(keys::kModeOpenWorld);
  EXPECT_EQ(m.motor->position(), (Vec3{5.f, 5.f, 5.f}));
  EXPECT_EQ(m.karakter->position(), (Vec3{0.f, 0.f, 0.f}));
}

TEST_F(GenelFixture, FindsTheEnabledLevelsFinishAtItsFirstFrame) {
  Start(keys::kModeCheckpoint, 6);
  ASSERT_TRUE(genel().checkpointObj);
  // All 25 levels have a finish tagged "Target", but only the stored level is enabled, so the
  // lookup must give the one under Level6.
  EXPECT_EQ(genel().checkpointObj.get(), run.oyun.level[6]->FindChild("Finish"));
}

struct NextMissionCase {
  const char* name;
  int mode;
  int level;
  bool bareTarget;
};

class TriggerGorevBittiTest : public GenelFixture,
                              public ::testing::WithParamInterface<NextMissionCase> {};

TEST_P(TriggerGorevBittiTest, DoesNothingWithoutAFinishToContinue) {
  // The layout is read while the scene is built, so it has to be set before Start.
  run.layout.bareTarget = GetParam().bareTarget;
  Start(GetParam().mode, GetParam().level);
  const int builds = run.oyunBuilds;
  // Invoke returns true because the handler exists; that it then has nothing to do is not an
  // error.
  EXPECT_TRUE(genel().Invoke("TriggerGorevBitti"));
  run.Step(30);
  EXPECT_EQ(run.oyunBuilds, builds);
  EXPECT_FALSE(run.oyun.loading->activeSelf());
}

// Level 30 enables no level, so the first row has no active "Target" and the second has only the
// bare one. In the third, level 3 does have a finish, but the manager does not look for it in mode
// 1.
INSTANTIATE_TEST_SUITE_P(Cases, TriggerGorevBittiTest,
                         ::testing::Values(NextMissionCase{"NoTargetObject", 2, 30, false},
                                           NextMissionCase{"TargetWithoutFinish", 2, 30, true},
                                           NextMissionCase{"NotLookedUpOutsideCheckpointMode", 1, 3,
                                                           false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GenelFixture, ParkingNextMissionHandlersForwardToTheParkingMission) {
  ParkingMission* park = nullptr;
  auto withModes = run.extra;
  run.extra = [&](Scene& s, test::OyunRefs& r) {
    withModes(s, r);
    SceneObject& car = s.CreateObject("ParkCar");
    park = &car.Add<ParkingMission>();
    r.genel->mainCar = &car;
    r.genel->parkingMission = park;
  };
  Start(keys::kModeParking);
  genel().Invoke("ContinuePark");
  EXPECT_EQ(park->continues, 1);
  genel().Invoke("ParkGorevBitti");
  // Both handlers end in Continue, so the same counter goes from 1 to 2.
  EXPECT_EQ(park->continues, 2);

  // Without the main car ParkGorevBitti must stop, although the parking mission is still there.
  genel().mainCar.reset();
  genel().ParkGorevBitti();
  EXPECT_EQ(park->continues, 2);
  park->object().SetActive(false);
  genel().ContinuePark();  // none active in the scene
  EXPECT_EQ(park->continues, 2);
}

TEST_F(GenelFixture, LeavingDoesNothingUntilBoardingFoundTheBoardingLogic) {
  KarakterTrigger* k = nullptr;
  auto withModes = run.extra;
  run.extra = [&](Scene& s, test::OyunRefs& r) {
    withModes(s, r);
    k = &s.CreateObject("Officer").Add<KarakterTrigger>();
    r.genel->boarding = k;
  };
  Start(keys::kModeParking);
  genel().Invoke("ArabadanInGenel");
  EXPECT_EQ(k->calls, "");
  genel().Invoke("DurumDegistirGenel");
  genel().Invoke("ArabadanInGenel");
  EXPECT_EQ(k->calls, "board leave ");
}

TEST_F(GenelFixture, ForwardingHandlersDoNothingOnceTheirTargetsAreDestroyed) {
  ParkingMission* park = nullptr;
  KarakterTrigger* k = nullptr;
  auto withModes = run.extra;
  run.extra = [&](Scene& s, test::OyunRefs& r) {
    withModes(s, r);
    SceneObject& car = s.CreateObject("ParkCar");
    park = &car.Add<ParkingMission>();
    r.genel->mainCar = &car;
    r.genel->parkingMission = park;
    k = &s.CreateObject("Officer").Add<KarakterTrigger>();
    r.genel->boarding = k;
  };
  Start(keys::kModeParking);
  // Fills karakterTrigger, so three handles are left to go stale when the objects are destroyed.
  genel().DurumDegistirGenel();  // keeps the boarding handle for leaving
  EXPECT_EQ(k->calls, "board ");
  run.engine.Destroy(&park->object());
  run.engine.Destroy(&k->object());
  // One frame lets the destruction take effect. After it park and k dangle, so the checks below go
  // through the manager's handles and never through these pointers.
  run.Step(1);
  EXPECT_FALSE(genel().parkingMission);
  EXPECT_FALSE(genel().boarding);
  EXPECT_FALSE(genel().karakterTrigger);
  for (const char* h : {"ContinuePark", "ParkGorevBitti", "DurumDegistirGenel", "ArabadanInGenel"})
    EXPECT_TRUE(genel().Invoke(h)) << h;
  run.Step(30);
  EXPECT_EQ(run.engine.activeSceneName(), "Oyun");
  EXPECT_FALSE(run.oyun.loading->activeSelf()) << "no next mission was started";
}

TEST_F(GenelFixture, BoardingWithoutTheBoardingLogicDoesNothing) {
  Start(keys::kModeOpenWorld);
  genel().DurumDegistirGenel();
  genel().ArabadanInGenel();
  EXPECT_FALSE(genel().karakterTrigger);
}

TEST_F(GenelFixture, RateGameOpensTheStorePage) {
  RecordingLinks links;
  run.engine.SetService<LinkOpener>(&links);
  Start(keys::kModeOpenWorld);
  genel().Invoke("RateGame");
  ASSERT_EQ(links.opened.size(), 1u);
  EXPECT_EQ(links.opened[0], LinkAddress(LinkSetting::StorePage)) << "the link is a setting";
  // Without this the comparison above would also pass if the setting and the opened link were both
  // empty.
  EXPECT_FALSE(links.opened[0].empty());
}

TEST_F(GenelFixture, EveryButtonHandlerIsReachableByName) {
  Start(keys::kModeOpenWorld);
  // Handlers are reached by text, so a renamed one still compiles and fails only when its name is
  // looked up. HasHandler asks without running anything, so no scene load starts here.
  for (const char* h :
       {"Pause", "Devam", "Retry", "Garage", "Telsiz", "RateGame", "TriggerGorevBitti",
        "ContinuePark", "ParkGorevBitti", "DurumDegistirGenel", "ArabadanInGenel", "StopClock"})
    EXPECT_TRUE(genel().HasHandler(h)) << h;
}

}  // namespace
}  // namespace pc
