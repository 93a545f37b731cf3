/*
 * Drives a whole Engine frame by frame and checks what scene loads, object lookups, template
 * copies and parented transforms leave behind. The fixture registers scenes A, B and C, which
 * build one root object each with a Recorder that writes into a shared journal, so a test can tell
 * from the counts whether a scene was created or destroyed. A request for a known scene only
 * queues a switch, so frames must run before the active scene changes. Background loads are
 * steered through the returned handle, whose activation flag and lifetime decide whether the queue
 * moves on.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/Recorder.hpp"

namespace pc {
namespace {

using test::Journal;
using test::Recorder;
constexpr double kDt = 0.02;

struct SceneTest : ::testing::Test {
  Journal j;  // outlives the engine, whose teardown still records
  Engine engine;
  SceneTest() {
    // The builders run later, when a scene is loaded, so each captures n by value. The literal it
    // points to lives as long as the program. Scene A gets the object rootA, whose journal entries
    // begin with "A.".
    for (const char* n : {"A", "B", "C"})
      engine.RegisterScene(
          n, [this, n](Scene& s) { s.CreateObject(std::string("root") + n).Add<Recorder>(j, n); });
  }
};

TEST_F(SceneTest, ImmediateLoadSwitchesAtTheEndOfTheFrame) {
  engine.LoadScene("A");
  EXPECT_EQ(engine.activeSceneName(), "");
  engine.Frame(kDt);
  EXPECT_EQ(engine.activeSceneName(), "A");
  EXPECT_NE(engine.Find("rootA"), nullptr);
  engine.LoadScene("B");
  engine.Frame(kDt);
  // The switch to B destroys what A built: the lookup by name fails and the recorder of rootA
  // reports its end once.
  EXPECT_EQ(engine.Find("rootA"), nullptr);
  EXPECT_EQ(j.Count("A.destroy"), 1);
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithALogLine) {
  LogCapture logs;
  engine.LoadScene("Nope");
  // A refused background load still hands back a handle, already done and failed, so a caller that
  // waits for isDone() does not wait forever. Each of the two requests logs one line and the frame
  // after them adds none.
  auto load = engine.LoadSceneAsync("Nope");
  EXPECT_TRUE(load->isDone());
  EXPECT_TRUE(load->failed());
  engine.Frame(kDt);
  EXPECT_EQ(logs.lines().size(), 2u);
  EXPECT_EQ(engine.activeSceneName(), "");
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  engine.LoadScene("A");
  engine.Frame(kDt);
  auto load = engine.LoadSceneAsync("B");
  load->allowSceneActivation = false;
  // Ten frames give the load ample time, so it is the flag alone that holds it: once the flag is
  // set below, a single frame completes the switch.
  for (int i = 0; i < 10; ++i) engine.Frame(kDt);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(engine.activeSceneName(), "A");
  EXPECT_EQ(j.Count("B.create"), 0) << "nothing of the new scene runs before activation";
  EXPECT_EQ(engine.Find("rootB"), nullptr);
  load->allowSceneActivation = true;
  engine.Frame(kDt);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(engine.activeSceneName(), "B");
  EXPECT_EQ(j.Count("B.create"), 1);
}

TEST_F(SceneTest, LoadsCompleteInTheOrderStarted) {
  auto first = engine.LoadSceneAsync("A");
  auto second = engine.LoadSceneAsync("B");
  // The hold has to be set before the next frame, which could otherwise go on to switch to A.
  first->allowSceneActivation = false;
  for (int i = 0; i < 5; ++i) engine.Frame(kDt);
  EXPECT_FALSE(second->isDone()) << "a later load waits for the held one";
  first->allowSceneActivation = true;
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    engine.Frame(kDt);
    // Notes a name only when it differs from the last one, so A, A, B, B, B, B would shrink to {A,
    // B}. An empty name would be noted too, so the expected list also requires A to be active
    // after the first of these frames.
    if (seen.empty() || seen.back() != engine.activeSceneName())
      seen.push_back(engine.activeSceneName());
  }
  EXPECT_TRUE(first->isDone());
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
}

// Asks for a background load with activation held back and holds it as long as it lives,
// as a loading sequence does until it allows the switch.
class HeldLoader final : public Component {
 public:
  PC_COMPONENT(HeldLoader)
  void Hold(std::string scene) {
    std::shared_ptr<SceneLoad> load = engine().LoadSceneAsync(std::move(scene));
    load->allowSceneActivation = false;
    // The local handle goes when Hold returns, which leaves the sequence's copy as the only one on
    // the requester's side. Whatever ends the sequence therefore also lets go of the load.
    StartSequence(Keep(load));
  }

 private:
  // The sequence's frame owns the handle: it goes when the sequence is stopped.
  static Sequence Keep(std::shared_ptr<SceneLoad> load) {
    while (!load->isDone()) co_await NextFrame();
  }
};

TEST_F(SceneTest, AHeldLoadWhoseRequesterIsGoneBlocksNoLoadBehindIt) {
  struct Case {
    const char* name;
    bool requesterDestroyed;  // else its scene ends, replaced by a load asked for before
  };
  // In the first case A stays active, C is dropped and a new load of B completes. In the second
  // the earlier request for B switches first and ends the requester together with A, so the new
  // load is A.
  for (const Case c :
       {Case{"requester destroyed", true}, Case{"requester's scene replaced", false}}) {
    SCOPED_TRACE(c.name);
    // Engine and journal carry over between the cases. The second starts with B active, which this
    // load replaces, and its count of C.create covers both passes.
    engine.LoadScene("A");
    engine.Frame(kDt);
    SceneObject& requester = engine.CreateObject("Requester");
    // The returned handle is dropped at once and B still loads: only a load whose activation is
    // held back depends on someone keeping its handle.
    if (!c.requesterDestroyed) engine.LoadSceneAsync("B");  // goes first and switches
    requester.Add<HeldLoader>().Hold("C");
    if (c.requesterDestroyed) {
      engine.Frame(kDt);
      engine.Destroy(&requester);
    }
    engine.RunFrames(4, kDt);
    EXPECT_EQ(engine.activeSceneName(), c.requesterDestroyed ? "A" : "B");
    EXPECT_FALSE(engine.sceneLoadPending()) << "nothing can allow C any more";
    auto later = engine.LoadSceneAsync(c.requesterDestroyed ? "B" : "A");
    engine.RunFrames(4, kDt);
    EXPECT_TRUE(later->isDone()) << "the load behind the held one completes";
    EXPECT_EQ(engine.activeSceneName(), c.requesterDestroyed ? "B" : "A");
    EXPECT_EQ(j.Count("C.create"), 0) << "the dropped load is never shown";
  }
}

TEST_F(SceneTest, ASecondRequestForAQueuedSceneJoinsItsLoad) {
  engine.LoadScene("A");
  engine.Frame(kDt);
  auto first = engine.LoadSceneAsync("B");
  first->allowSceneActivation = false;
  engine.Frame(kDt);
  auto second = engine.LoadSceneAsync("B");
  // Equal pointers mean that both requesters share one SceneLoad, so the hold set through first is
  // still in force and can be lifted through second.
  EXPECT_EQ(second, first) << "one scene is not queued twice";
  first.reset();  // the first requester is gone; the second holds the load now
  engine.RunFrames(3, kDt);
  EXPECT_EQ(engine.activeSceneName(), "A");
  second->allowSceneActivation = true;
  engine.RunFrames(3, kDt);
  EXPECT_EQ(engine.activeSceneName(), "B");
  EXPECT_EQ(j.Count("B.create"), 1) << "switched once";
  EXPECT_FALSE(engine.sceneLoadPending());
  auto again = engine.LoadSceneAsync("A");
  engine.RunFrames(3, kDt);
  EXPECT_EQ(engine.activeSceneName(), "A") << "later loads go on";
}

TEST_F(SceneTest, ASceneSwitchIsPendingFromTheRequestUntilItHappens) {
  EXPECT_FALSE(engine.sceneLoadPending());
  engine.LoadScene("A");
  EXPECT_TRUE(engine.sceneLoadPending());
  engine.Frame(kDt);
  EXPECT_FALSE(engine.sceneLoadPending());
  auto load = engine.LoadSceneAsync("B");
  load->allowSceneActivation = false;
  engine.RunFrames(3, kDt);
  EXPECT_TRUE(engine.sceneLoadPending()) << "held, and its holder may still allow it";
  // No frame runs between this and the check: the answer changes as soon as the last handle goes.
  load.reset();
  EXPECT_FALSE(engine.sceneLoadPending()) << "held by no one: it can never complete";
  engine.LoadSceneAsync("Nope");
  EXPECT_FALSE(engine.sceneLoadPending()) << "an unknown scene is refused at once";
}

TEST_F(SceneTest, AComponentOfASceneStillLoadingIsNotActiveAndTakesNoHandlerCall) {
  struct Pausable final : Component {
    int pauses = 0;
    Pausable() {
      // Registered in the constructor, so the handler exists before the scene is active. The
      // refusal below is thus due to the inactive component and not to an unknown name.
      Handler("Pause", [this] { ++pauses; });
    }
  };
  Pausable* hidden = nullptr;
  engine.RegisterScene("Hidden",
                       [&](Scene& s) { hidden = &s.CreateObject("Manager").Add<Pausable>(); });
  engine.LoadScene("A");
  engine.Frame(kDt);
  auto load = engine.LoadSceneAsync("Hidden");
  load->allowSceneActivation = false;
  engine.RunFrames(2, kDt);
  // The scene's builder sets this pointer, so a value here shows that the objects are built while
  // activation is still held. The assertion also stops the test before a null pointer is used.
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->isActiveAndEnabled());
  LogCapture logs;
  EXPECT_FALSE(engine.CallHandler(hidden->object(), "Pause"));
  EXPECT_EQ(hidden->pauses, 0);
  EXPECT_EQ(logs.lines().size(), 1u);
  load->allowSceneActivation = true;
  engine.Frame(kDt);
  EXPECT_TRUE(hidden->isActiveAndEnabled());
  EXPECT_TRUE(engine.CallHandler(hidden->object(), "Pause"));
  EXPECT_EQ(hidden->pauses, 1);
}

TEST_F(SceneTest, KeptObjectsSurviveLoadsAndKeepExactlyOnePatternHolds) {
  // A component that keeps exactly one instance of its object alive across loads.
  struct Single : Component {
    Single*& instance;
    explicit Single(Single*& i) : instance(i) {}
    void OnCreate() override {
      if (instance) {
        engine().Destroy(&object());
        // Without this return the surplus copy would take over the shared pointer and ask to be
        // kept as well. As it is, the loads of Menu after the first each build a copy that
        // destroys its own object.
        return;
      }
      instance = this;
      engine().KeepAcrossLoads(object());
    }
  };
  Single* instance = nullptr;  // the class-wide reference of the real thing
  engine.RegisterScene("Menu", [&](Scene& s) { s.CreateObject("Music").Add<Single>(instance); });
  for (int i = 0; i < 3; ++i) {
    engine.LoadScene("Menu");
    engine.RunFrames(2, kDt);
  }
  EXPECT_EQ(engine.FindAll<Single>().size(), 1u);
  // The kept object is now a root of the persistent scene, where the end of Menu does not reach
  // it.
  EXPECT_EQ(engine.persistentScene().roots().size(), 1u);
}

TEST_F(SceneTest, LookupsFindOnlyActiveObjects) {
  auto& cars = engine.CreateObject("Cars");
  auto& testObj = engine.CreateObject("test", &cars);
  auto& car1 = engine.CreateObject("PoliceCar1", &testObj);
  auto& car2 = engine.CreateObject("PoliceCar2", &testObj);
  // The innermost call runs first, since its result is the parent of the next: Chassis is made
  // under car1, then Lights, then Lamps.
  auto& lamps = engine.CreateObject(
      "Lamps", &engine.CreateObject("Lights", &engine.CreateObject("Chassis", &car1)));
  car2.SetActive(false);
  lamps.SetTag("AracLamp");
  // Both objects carry the tag, so a single result below shows that the inactive PoliceCar2 was
  // passed over.
  car2.SetTag("AracLamp");
  car1.Add<Recorder>(j, "car1", 0);

  EXPECT_EQ(engine.Find("Cars/test/PoliceCar1/Chassis/Lights/Lamps"), &lamps);
  EXPECT_EQ(engine.Find("/Cars/test/PoliceCar1"), &car1);
  EXPECT_EQ(engine.Find("test/PoliceCar1"), &car1) << "a path may start below a root";
  EXPECT_EQ(engine.Find("Cars/test/PoliceCar2"), nullptr);
  EXPECT_EQ(engine.Find("PoliceCar2"), nullptr);
  EXPECT_EQ(engine.FindByPathIncludingInactive("Cars/test/PoliceCar2"), &car2);
  EXPECT_EQ(engine.FindWithTag("AracLamp"), &lamps);
  EXPECT_EQ(engine.FindAllWithTag("AracLamp").size(), 1u);
  EXPECT_EQ(engine.FindFirst<Recorder>(), car1.Get<Recorder>());
  EXPECT_EQ(engine.FindFirstByTypeName("Recorder"), car1.Get<Recorder>());
  EXPECT_EQ(car1.FindChild("Chassis/Lights/Lamps"), &lamps);
  EXPECT_EQ(lamps.Path(), "Cars/test/PoliceCar1/Chassis/Lights/Lamps");
  // The plain lookup now gives null, while FindAll with true still returns the recorder on the
  // inactive car.
  car1.SetActive(false);
  EXPECT_EQ(engine.FindFirst<Recorder>(), nullptr);
  EXPECT_EQ(engine.FindAll<Recorder>(true).size(), 1u);
}

TEST_F(SceneTest, TemplatesAreCopiedWholeAndCreatedAfterBuilding) {
  ObjectTemplate fire{"Fire", [this](SceneObject& root) {
                        root.Add<Recorder>(j, "fireRoot");
                        auto& child = root.scene()->CreateObject("Spot", &root);
                        child.SetLocalPosition({1.f, 0.f, 0.f});
                        child.Add<Recorder>(j, "spot");
                        EXPECT_TRUE(j.calls.empty()) << "no step runs while the copy is built";
                      }};
  auto& a = engine.Instantiate(fire, {10.f, 0.f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f));
  EXPECT_EQ(j.Count("fireRoot.create"), 1);
  EXPECT_EQ(j.Count("spot.create"), 1);
  // The root stands at x = 10 unturned and the child is 1 away from it, which gives 11.
  EXPECT_NEAR(a.FindChild("Spot")->position().x, 11.f, 1e-5f);
  // The template's build checks for an empty journal each time it runs, so the first copy's
  // entries must go before the second is made.
  j.calls.clear();
  engine.Instantiate(fire, {}, Quat(1.f, 0.f, 0.f, 0.f));
  // Two copies with two recorders each.
  EXPECT_EQ(engine.FindAll<Recorder>().size(), 4u);
}

TEST_F(SceneTest, WorldTransformFollowsTheParent) {
  auto& p = engine.CreateObject("P");
  auto& c = engine.CreateObject("C", &p);
  p.SetPosition({0.f, 0.f, 5.f});
  p.SetRotation(glm::angleAxis(glm::radians(90.f), Vec3(0.f, 1.f, 0.f)));
  // The offset (0, 0, 1) is turned into (1, 0, 0) and added to the parent's (0, 0, 5), which gives
  // (1, 0, 5).
  c.SetLocalPosition({0.f, 0.f, 1.f});
  // Yaw 90 turns +Z towards +X.
  EXPECT_NEAR(c.position().x, 1.f, 1e-5f);
  EXPECT_NEAR(c.position().z, 5.f, 1e-5f);
  c.SetPosition({0.f, 2.f, 0.f});
  EXPECT_NEAR(c.position().y, 2.f, 1e-5f);
  c.SetParent(nullptr);
  EXPECT_NEAR(c.position().y, 2.f, 1e-5f) << "keeps its world pose";
}

}  // namespace
}  // namespace pc
