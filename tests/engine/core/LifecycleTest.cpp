/*
 * Drives an engine one frame at a time and compares what its components and systems record in a
 * shared journal with the expected order of calls. A test builds objects directly or through a
 * registered scene, runs frames, then reads entries such as "A.start" back by position, count or
 * prefix. Changes asked for during a frame land at set points, so many tests check the journal or
 * a handle both before and after the next frame. The systems fixture adds one recording system per
 * stage to the same setup.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/Recorder.hpp"

namespace pc {
namespace {

using test::Journal;
using test::Recorder;

constexpr double kDt = 0.02;  // one frame is exactly one fixed step

// Members are destroyed in reverse order of declaration, so putting j below the engine would leave
// the engine's teardown recording into a dead journal.
struct LifecycleTest : ::testing::Test {
  Journal j;  // outlives the engine, whose teardown still records
  Engine engine;
};

TEST_F(LifecycleTest, EveryCreationStepRunsBeforeAnyStartStep) {
  engine.RegisterScene("S", [this](Scene& s) {
    for (const char* id : {"A", "B", "C"}) s.CreateObject(id).Add<Recorder>(j, id);
    auto& off = s.CreateObject("Off");
    off.Add<Recorder>(j, "Off");
    // Switched off while the scene is still being built, before its creation steps run, so even
    // the creation step must stay away.
    off.SetActive(false);
  });
  engine.LoadScene("S");
  engine.Frame(kDt);  // switch at the end of this frame
  engine.Frame(kDt);

  // Comparing the latest creation with the earliest start covers all nine pairs of A, B and C at
  // once. The start values lose to the first real index on either side.
  int lastCreate = -1, firstStart = 1 << 30;
  for (const char* id : {"A", "B", "C"}) {
    lastCreate = std::max(lastCreate, j.IndexOf(std::string(id) + ".create"));
    firstStart = std::min(firstStart, j.IndexOf(std::string(id) + ".start"));
    EXPECT_LT(j.IndexOf(std::string(id) + ".create"), j.IndexOf(std::string(id) + ".enable"));
  }
  // Without this check, a journal with no creation entries could leave lastCreate at -1 and still
  // pass the comparison below.
  EXPECT_GE(lastCreate, 0);
  EXPECT_LT(lastCreate, firstStart);
  EXPECT_TRUE(j.Of("Off.").empty()) << "an inactive object gets no steps";
}

// A component that keeps its root across loads from its creation step.
struct Keeper : Component {
  // Takes its own root out of the scene while the scene's roots are still going through creation,
  // which is the case the next test needs.
  void OnCreate() override { engine().KeepAcrossLoads(object()); }
};

TEST_F(LifecycleTest, EveryRootIsCreatedBeforeAnyIsEnabledEvenWhenOneMovesAway) {
  engine.RegisterScene("S", [this](Scene& s) {
    s.CreateObject("A").Add<Recorder>(j, "A");
    // Sits between A and B on purpose: a walk by index over a list that loses this root would find
    // C where B was and skip B.
    s.CreateObject("Kept").Add<Keeper>();
    s.CreateObject("B").Add<Recorder>(j, "B");
    s.CreateObject("C").Add<Recorder>(j, "C");
  });
  engine.LoadScene("S");
  engine.Frame(kDt);
  for (const char* id : {"A", "B", "C"}) {
    EXPECT_GE(j.IndexOf(std::string(id) + ".create"), 0) << id << " is not skipped";
    // C is the last root added, so its creation coming before each enable step shows that creation
    // finishes for the whole scene first.
    EXPECT_LT(j.IndexOf("C.create"), j.IndexOf(std::string(id) + ".enable")) << id;
  }
  EXPECT_NE(engine.FindByPathIncludingInactive("Kept"), nullptr);
}

TEST_F(LifecycleTest, FrameRunsFixedThenFrameThenSequencesThenLate) {
  auto& o = engine.CreateObject("A");
  auto& r = o.Add<Recorder>(j, "A");
  // The journal comes in as a parameter because a coroutine keeps its parameters but not the
  // lambda's captures. The lambda is a temporary, gone after this statement, so a captured pointer
  // would dangle at the first resume.
  r.StartSequence([](Journal* jj) -> Sequence {
    for (;;) {
      co_await NextFrame();
      jj->Add("A.sequence");
      co_await EndOfFrame();
      jj->Add("A.endOfFrame");
    }
  }(&j));
  engine.Frame(kDt);
  // Drops the one-time entries such as create, enable and start, so the comparison sees a steady
  // frame only.
  j.calls.clear();
  engine.Frame(kDt);
  EXPECT_EQ(j.calls, (std::vector<std::string>{"A.fixed", "A.frame", "A.sequence", "A.late",
                                               "A.endOfFrame"}));
}

// An engine system that records every hook it receives under its name.
struct RecordingSystem final : EngineSystem {
  // Held by reference, so the journal must outlive the system.
  Journal& j;
  std::string id;
  RecordingSystem(Journal& jj, std::string name) : j(jj), id(std::move(name)) {}
  void BeginFrame(Engine&) override { j.Add(id + ".begin"); }
  void FixedStep(Engine&, float) override { j.Add(id + ".fixed"); }
  void Frame(Engine&, float) override { j.Add(id + ".frame"); }
  void Render(Engine&) override { j.Add(id + ".render"); }
};

// One recording system per stage, added in an order unlike the frame's: the frame's order
// comes from the stages, not from who installed what first.
struct LifecycleSystemsTest : LifecycleTest {
  // These belong to the derived fixture and so die before the engine in the base, which holds
  // plain pointers to them.
  RecordingSystem physics{j, "Physics"}, input{j, "Input"}, events{j, "Events"},
      animation{j, "Animation"}, particles{j, "Particles"}, nav{j, "Nav"}, audio{j, "Audio"},
      drawing{j, "Drawing"}, game{j, "Game"};
  LifecycleSystemsTest() {
    // Added first and without a stage, yet expected last in each group of hooks below.
    engine.AddSystem(&game);
    engine.AddSystem(&audio, SystemStage::Audio);
    engine.AddSystem(&input, SystemStage::Input);
    engine.AddSystem(&drawing, SystemStage::Drawing);
    engine.AddSystem(&events, SystemStage::Events);
    engine.AddSystem(&nav, SystemStage::Navigation);
    engine.AddSystem(&physics, SystemStage::Physics);
    engine.AddSystem(&particles, SystemStage::Particles);
    engine.AddSystem(&animation, SystemStage::Animation);
  }
  // The body runs while both the systems and the engine are alive, the last moment to take the
  // pointers out. The loop walks a copy of the list because RemoveSystem changes the list itself.
  ~LifecycleSystemsTest() override {
    for (EngineSystem* s : std::vector<EngineSystem*>(engine.systems())) engine.RemoveSystem(s);
  }
};

TEST_F(LifecycleSystemsTest, FrameRunsEverySystemHookInTheWrittenOrder) {
  auto& r = engine.CreateObject("A").Add<Recorder>(j, "A");
  r.StartSequence([](Journal* jj) -> Sequence {
    for (;;) {
      co_await NextFrame();
      jj->Add("A.sequence");
      co_await EndOfFrame();
      jj->Add("A.endOfFrame");
    }
  }(&j));
  engine.Frame(kDt);
  j.calls.clear();
  engine.Frame(kDt);  // one frame, exactly one fixed step
  // Nine systems with four hooks each, plus five entries from the component and its sequence: 41
  // entries, compared as a whole so that an extra or missing call fails too.
  const std::vector<std::string> frame = {
      // input: the physics world first, so that button handlers see simulated poses
      "Physics.begin", "Input.begin", "Events.begin", "Animation.begin", "Particles.begin",
      "Nav.begin", "Audio.begin", "Drawing.begin", "Game.begin",
      // fixed step: the components', then the systems'
      "A.fixed", "Physics.fixed", "Input.fixed", "Events.fixed", "Animation.fixed",
      "Particles.fixed", "Nav.fixed", "Audio.fixed", "Drawing.fixed", "Game.fixed",
      // per-frame steps, due sequences, then the systems' frame
      "A.frame", "A.sequence", "Physics.frame", "Input.frame", "Events.frame", "Animation.frame",
      "Particles.frame", "Nav.frame", "Audio.frame", "Drawing.frame", "Game.frame",
      // after-frame steps, drawing, end-of-frame sequences
      "A.late", "Physics.render", "Input.render", "Events.render", "Animation.render",
      "Particles.render", "Nav.render", "Audio.render", "Drawing.render", "Game.render",
      "A.endOfFrame"};
  EXPECT_EQ(j.calls, frame);
}

TEST_F(LifecycleSystemsTest, SystemsOfOneStageKeepTheirOrderAndARemovedOneStops) {
  // A local that dies before the fixture's destructor runs, so the test has to remove it itself at
  // the end.
  RecordingSystem second{j, "Input2"};
  engine.AddSystem(&second, SystemStage::Input);
  engine.RemoveSystem(&events);
  engine.Frame(kDt);
  // The prefix "I" matches Input and Input2 and no other system here, which gives their relative
  // order in all four hooks.
  EXPECT_EQ(j.Of("I"), (std::vector<std::string>{"Input.begin", "Input2.begin", "Input.fixed",
                                                 "Input2.fixed", "Input.frame", "Input2.frame",
                                                 "Input.render", "Input2.render"}));
  EXPECT_TRUE(j.Of("Events.").empty());
  engine.RemoveSystem(&second);
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulator) {
  engine.CreateObject("A").Add<Recorder>(j, "A", kFixedStep);
  // The accumulated time after each frame is about 0.017, 0.033, 0.05, 0.067, 0.083 and 0.1 s,
  // which makes 0, 1, 2, 3, 4 and 5 steps in total. The fifth is due right at the end, so rounding
  // must not lose it.
  engine.RunFrames(6, 1.0 / 60.0);  // 0.1 s of frames: five steps of 0.02 s
  EXPECT_EQ(j.Count("A.fixed"), 5);
  engine.time().timeScale = 0.f;
  engine.RunFrames(10, 1.0 / 60.0);
  EXPECT_EQ(j.Count("A.fixed"), 5) << "paused: no fixed steps";
}

TEST_F(LifecycleTest, ComponentWithoutFrameStepsCostsNoListEntry) {
  // The last argument picks the steps a recorder takes part in. Zero means none, so only Busy is
  // counted below.
  engine.CreateObject("Quiet").Add<Recorder>(j, "Q", 0);
  engine.CreateObject("Busy").Add<Recorder>(j, "B", kFrameStep);
  engine.Frame(kDt);
  EXPECT_EQ(engine.frameStepCount(), 1u);
  EXPECT_EQ(j.Count("Q.frame"), 0);
}

TEST_F(LifecycleTest, ObjectsChangedMidFrameTakeEffectAtFixedPoints) {
  struct Spawner : Component {
    Journal& j;
    SceneObject* victim = nullptr;
    SceneObject* sleeper = nullptr;
    // Asks for the frame step only, the one step this component overrides.
    explicit Spawner(Journal& jj) : j(jj) { UseSteps(kFrameStep); }
    void OnFrame() override {
      // Acts in the second frame only, when the other objects have been started and stepped once.
      if (engine().time().frameCount != 2) return;
      // Created during the frame walk: creation and enable at once, start and first
      // frame step in the next frame.
      engine().CreateObject("New").Add<Recorder>(j, "New");
      engine().Destroy(victim);
      engine().Destroy(victim);  // twice is harmless
      sleeper->SetActive(false);
      j.Add("spawner.done");
    }
  };
  auto& victim = engine.CreateObject("Victim");
  victim.Add<Recorder>(j, "V");
  auto& sleeper = engine.CreateObject("Sleeper");
  sleeper.Add<Recorder>(j, "Z");
  auto& sp = engine.CreateObject("Spawner").Add<Spawner>(j);
  sp.victim = &victim;
  sp.sleeper = &sleeper;
  // A handle rather than a pointer, so that it can be asked about the object after its
  // destruction.
  Ref<SceneObject> victimRef(&victim);

  engine.Frame(kDt);
  engine.Frame(kDt);
  EXPECT_EQ(j.Count("New.create"), 1);
  EXPECT_EQ(j.Count("New.enable"), 1);
  // Start and the first frame step wait for the next frame even though the object was made and
  // enabled in the middle of this one.
  EXPECT_EQ(j.Count("New.start"), 0);
  EXPECT_EQ(j.Count("New.frame"), 0);
  EXPECT_EQ(j.Count("Z.disable"), 1);
  EXPECT_FALSE(victimRef) << "destroyed at the end of the frame";
  EXPECT_LT(j.IndexOf("V.late"), j.IndexOf("V.disable")) << "still stepped through its frame";
  EXPECT_LT(j.IndexOf("V.disable"), j.IndexOf("V.destroy"));

  engine.Frame(kDt);
  EXPECT_EQ(j.Count("New.start"), 1);
  EXPECT_EQ(j.Count("New.frame"), 1);
  // Frames one and two. Sleeper had taken its step in the second before it was switched off, and
  // it is inactive in the third.
  EXPECT_EQ(j.Count("Z.frame"), 2);
  sleeper.SetActive(true);
  // No frame has run since SetActive, so the enable step comes from that call itself.
  EXPECT_EQ(j.Count("Z.enable"), 2);
  EXPECT_EQ(j.Count("Z.create"), 1) << "creation runs once";
  EXPECT_EQ(j.Count("Z.start"), 1) << "start runs once";
}

TEST_F(LifecycleTest, ObjectEnabledLaterRunsCreationWhenFirstEnabled) {
  auto& o = engine.CreateObject("Late");
  o.SetActive(false);
  auto& r = o.Add<Recorder>(j, "L");
  r.SetEnabled(false);
  engine.Frame(kDt);
  // Both the object and its component are off, so even creation is held back.
  EXPECT_TRUE(j.calls.empty());
  o.SetActive(true);
  // Creation depends on the object being active, and enable on the component being enabled as
  // well. That is why only one entry appears here.
  EXPECT_EQ(j.calls, std::vector<std::string>{"L.create"}) << "created though disabled";
  r.SetEnabled(true);
  engine.Frame(kDt);
  EXPECT_EQ(j.calls, (std::vector<std::string>{"L.create", "L.enable", "L.start", "L.fixed",
                                               "L.frame", "L.late"}));
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDestruction) {
  auto& parent = engine.CreateObject("P");
  auto& child = engine.CreateObject("C", &parent);
  auto& comp = child.Add<Recorder>(j, "C");
  Ref<SceneObject> p(&parent), c(&child);
  Ref<Recorder> rc(&comp);
  // Only the parent is named. The child and its component go with it, as their handles show after
  // the frame.
  engine.Destroy(&parent);
  EXPECT_TRUE(c) << "still there until the end of the frame";
  engine.Frame(kDt);
  EXPECT_FALSE(p);
  EXPECT_FALSE(c);
  EXPECT_FALSE(rc);
  EXPECT_EQ(rc.get(), nullptr);
  engine.Destroy(p.get());  // null: harmless
  EXPECT_EQ(j.Count("C.destroy"), 1);
}

// Handles resolve through one table that grows as objects are made: a handle taken before
// it grew (and moved) still finds its object, and a slot used again after a destruction
// does not answer for the old handle.
TEST_F(LifecycleTest, HandlesSurviveTheTablesGrowthAndSlotsUsedAgain) {
  auto& first = engine.CreateObject("First");
  auto& doomed = engine.CreateObject("Doomed");
  const Ref<SceneObject> a(&first), d(&doomed);
  std::vector<Ref<SceneObject>> many;
  // Enough objects to make the table grow while a, d and the earlier entries of many are held.
  for (int i = 0; i < 5000; ++i) many.emplace_back(&engine.CreateObject("Many"));
  EXPECT_EQ(a.get(), &first);
  EXPECT_EQ(many.front()->name(), "Many");
  engine.Destroy(&doomed);
  engine.Frame(kDt);
  auto& again = engine.CreateObject("Again");  // may take the doomed one's slot
  // Must hold whether or not the new object took the slot: an old handle may not start to answer
  // for a new object.
  EXPECT_FALSE(d);
  EXPECT_EQ(Ref<SceneObject>(&again).get(), &again);
  EXPECT_EQ(a.get(), &first);
  EXPECT_EQ(Ref<SceneObject>().get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
  auto& o = engine.CreateObject("O");
  auto& a = o.Add<Recorder>(j, "A");
  o.Add<Recorder>(j, "B");
  engine.Frame(kDt);
  engine.Destroy(&a);
  engine.Frame(kDt);
  // The component leaves its object's list at the end of the frame, not at the Destroy call.
  EXPECT_EQ(o.components().size(), 1u);
  EXPECT_EQ(j.Count("A.destroy"), 1);
  EXPECT_EQ(j.Count("B.destroy"), 0);
}

TEST_F(LifecycleTest, HandlersAreReachedByName) {
  struct Panel : Component {
    int pauses = 0;
    // A value that the test never sends, so a handler that did not run shows up.
    int volume = -1;
    Panel() {
      Handler("Pause", [this] { ++pauses; });
      // The argument must hold an int, as std::get does not convert from another type.
      Handler("SetVolume", HandlerFn([this](const HandlerArg& a) { volume = std::get<int>(a); }));
    }
  };
  auto& o = engine.CreateObject("UI");
  auto& p = o.Add<Panel>();
  EXPECT_TRUE(engine.CallHandler(o, "Pause"));
  EXPECT_TRUE(engine.CallHandler(o, "SetVolume", 7));
  // An unknown name is reported by the result and is not an error.
  EXPECT_FALSE(engine.CallHandler(o, "Nope"));
  EXPECT_EQ(p.pauses, 1);
  EXPECT_EQ(p.volume, 7);
}

TEST_F(LifecycleTest, TriggerCallbacksReachOnlyEnabledComponents) {
  auto& o = engine.CreateObject("O");
  o.Add<Recorder>(j, "On");
  // On the same object as the enabled one, so the choice is made per component. No frame runs: the
  // callbacks arrive within the send call.
  o.Add<Recorder>(j, "Off").SetEnabled(false);
  o.SendTriggerEnter({});
  EXPECT_EQ(j.Count("On.triggerEnter"), 1);
  EXPECT_EQ(j.Count("Off.triggerEnter"), 0);
}

}  // namespace
}  // namespace pc
