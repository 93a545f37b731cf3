// Components that keep app-wide settings and objects across scene loads.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/gameplay/flow/DontDestroy.hpp"
#include "game/gameplay/flow/FPSLimiter.hpp"
#include "game/gameplay/flow/GameManager.hpp"
#include "tests/support/Recorder.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

// The store and the journal are declared before the engine and so are destroyed after it. The
// engine is given the store's address and the recorders write to the journal, so both must outlive
// it.
struct SettingsFixture : ::testing::Test {
  MemoryStore store;
  test::Journal journal;
  Engine engine;
  SettingsFixture() { engine.SetStore(&store); }
  // Two frames are needed: the scene is built and its objects created at the end of the first, and
  // their start steps run in the second.
  void Load(const std::string& name) {
    engine.LoadScene(name);
    engine.RunFrames(2, kDt);
  }
  // Counts roots only, adding 1 for each name that matches. A result of 2 would mean that a later
  // copy had been kept beside the first.
  int PersistentNamed(const std::string& name) {
    int n = 0;
    for (const auto& r : engine.persistentScene().roots()) n += r->name() == name;
    return n;
  }
  int ActiveNamed(const std::string& name) {
    int n = 0;
    for (const auto& r : engine.activeScene().roots()) n += r->name() == name;
    return n;
  }
};

// Each visit to the scene builds another manager while the first one lives on in the persistent
// scene, so the duplicates have to go without disturbing the rest of the set-up.
TEST_F(SettingsFixture, GameManagerKeepsOneObjectHoweverOftenItsSceneLoads) {
  engine.RegisterScene("Oyun", [this](Scene& s) {
    s.CreateObject("App").Add<GameManager>();
    // Created after the manager's object, this root shows whether dealing with a duplicate cuts
    // the scene's set-up short. Three loads in the loop and one after it give the expected count
    // of 4.
    s.CreateObject("After").Add<test::Recorder>(journal, "after", 0);
  });
  engine.RegisterScene("Garage", [](Scene& s) { s.CreateObject("GarageRoot"); });
  for (int i = 0; i < 3; ++i) {
    Load("Oyun");
    Load("Garage");
  }
  Load("Oyun");
  EXPECT_EQ(PersistentNamed("App"), 1);
  EXPECT_EQ(engine.time().targetFrameRate, 60);
  EXPECT_EQ(journal.Count("after.create"), 4) << "the next root is still set up each load";
  Load("Garage");
  EXPECT_EQ(ActiveNamed("App"), 0) << "the later copies end with their scene";
  EXPECT_EQ(PersistentNamed("App"), 1);
}

// Keeping an object keeps its other components and its children or parent too. The manager must
// therefore refuse when it shares an object or sits below one, and still apply its frame rate.
TEST_F(SettingsFixture, GameManagerKeepsNothingThatSharesItsObject) {
  struct Case {
    const char* name;
    bool sharedWithAClock;  // else it sits on a child of the manager's object
  };
  for (const Case c : {Case{"beside the mission clock", true}, Case{"below the manager", false}}) {
    SCOPED_TRACE(c.name);
    // Registering the same scene name again in the second round makes the next load use that
    // round's layout.
    engine.RegisterScene("Oyun", [&](Scene& s) {
      SceneObject& manager = s.CreateObject("Manager");
      // This recorder plays the part of the mission clock: its count of frame steps shows whether
      // the object is still running.
      manager.Add<test::Recorder>(journal, "clock", kFrameStep);
      SceneObject& home = c.sharedWithAClock ? manager : s.CreateObject("Settings", &manager);
      home.Add<GameManager>();
    });
    engine.RegisterScene("Garage", [](Scene& s) { s.CreateObject("GarageRoot"); });
    // The capture begins afresh in each round and just before the load, so the single expected
    // line comes from this case alone.
    LogCapture logs;
    Load("Oyun");
    EXPECT_EQ(logs.lines().size(), 1u) << "a warning names the object";
    Load("Garage");
    // The journal is shared by both rounds and already holds frames from the first scene, so the
    // test compares against the count at this moment and not against zero.
    const int framesBefore = journal.Count("clock.frame");
    engine.RunFrames(5, kDt);
    EXPECT_EQ(journal.Count("clock.frame"), framesBefore) << "no clock runs on in the garage";
    EXPECT_EQ(PersistentNamed("Manager"), 0);
    EXPECT_EQ(engine.time().targetFrameRate, 60) << "the frame rate is still asked for";
  }
}

// Leaves for another scene from its very first frame.
class LeaveAtOnce final : public Component {
 public:
  PC_COMPONENT(LeaveAtOnce)
 protected:
  // The load is requested during the start steps, the earliest point at which this component can
  // ask for it here.
  void OnStart() override { engine().LoadScene("Garage"); }
};

// The objects to be kept have had only their creation and start steps when the scene is replaced,
// so they must have been moved to the persistent scene by then.
TEST_F(SettingsFixture, KeptObjectsSurviveALoadAskedForInTheFirstFrame) {
  engine.RegisterScene("Boot", [](Scene& s) {
    s.CreateObject("App").Add<GameManager>();
    s.CreateObject("Music").Add<DontDestroy>();
    s.CreateObject("Leaver").Add<LeaveAtOnce>();
  });
  engine.RegisterScene("Garage", [](Scene& s) { s.CreateObject("GarageRoot"); });
  engine.LoadScene("Boot");
  engine.Frame(kDt);  // built and created at this frame's end
  engine.Frame(kDt);  // starts ask for the garage; switched at this frame's end
  // Fatal on purpose: the counts below mean nothing unless the scene has really been switched.
  ASSERT_EQ(engine.activeSceneName(), "Garage");
  EXPECT_EQ(PersistentNamed("App"), 1);
  EXPECT_EQ(PersistentNamed("Music"), 1);
}

// Loads the scene with the music three times, twice in a row at the end, so a duplicate meets the
// kept object both after another scene and after its own.
TEST_F(SettingsFixture, DontDestroyKeepsTheFirstInstanceAndDestroysLaterOnes) {
  DontDestroy* first = nullptr;
  int builds = 0;
  engine.RegisterScene("Garage", [&](Scene& s) {
    SceneObject& music = s.CreateObject("Music");
    DontDestroy& d = music.Add<DontDestroy>();
    // Only the first build is remembered. Later builds make copies, and the pointer must go on
    // naming the original for the comparisons below.
    if (++builds == 1) first = &d;
  });
  engine.RegisterScene("Oyun", [](Scene& s) { s.CreateObject("OyunRoot"); });
  Load("Garage");
  ASSERT_EQ(DontDestroy::instance(), first);
  Load("Oyun");
  Load("Garage");
  Load("Garage");
  EXPECT_EQ(DontDestroy::instance(), first);
  EXPECT_EQ(PersistentNamed("Music"), 1);
  EXPECT_EQ(ActiveNamed("Music"), 0) << "the copies destroyed their own objects";
  EXPECT_EQ(builds, 3);
}

// The static instance must not outlive its object: it has to read null after the destruction, or
// the next copy would take itself for a duplicate and no music would be left.
TEST_F(SettingsFixture, DontDestroyInstanceIsReplacedOnlyOnceTheKeptObjectIsGone) {
  engine.RegisterScene("Garage", [](Scene& s) { s.CreateObject("Music").Add<DontDestroy>(); });
  Load("Garage");
  DontDestroy* kept = DontDestroy::instance();
  ASSERT_NE(kept, nullptr);
  engine.Destroy(&kept->object());
  engine.Frame(kDt);
  EXPECT_EQ(DontDestroy::instance(), nullptr);
  Load("Garage");
  // Only checked against null: the old pointer no longer names a live object, so comparing with it
  // would prove nothing.
  EXPECT_NE(DontDestroy::instance(), nullptr);
  EXPECT_EQ(PersistentNamed("Music"), 1);
}

// The settings change in the start step and not at creation, so the values are read once between
// the two frames and once after them.
TEST_F(SettingsFixture, FPSLimiterTurnsVSyncOffWhenItStarts) {
  engine.RegisterScene("Oyun", [](Scene& s) { s.CreateObject("Limiter").Add<FPSLimiter>(); });
  engine.LoadScene("Oyun");
  engine.Frame(kDt);  // created at this frame's end, not yet started
  EXPECT_EQ(engine.time().vSyncCount, 1);
  EXPECT_EQ(engine.time().targetFrameRate, -1);
  engine.Frame(kDt);
  EXPECT_EQ(engine.time().vSyncCount, 0);
  EXPECT_EQ(engine.time().targetFrameRate, 60);
}

}  // namespace
}  // namespace pc
