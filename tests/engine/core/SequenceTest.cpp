/*
 * Runs coroutine sequences on components inside an Engine and checks in which frame they resume
 * and what ends them. Resumed steps leave entries in a log, list or counter of the component,
 * which the tests read after a chosen number of 0.02 s frames. The handle from StartSequence
 * serves to stop a sequence or to ask whether it still runs. The last test begins its waits inside
 * a frame step, where the starting frame must not count.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/Recorder.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

struct Host : Component {
  std::vector<std::string> log;
  int restarts = 0;
  // StopsItself stops whatever this names, so the test has to store the handle here before it runs
  // frames.
  SequenceHandle self;

  Sequence GameWait(float s) {
    co_await WaitSeconds(s);
    log.push_back("game");
  }
  Sequence RealWait(float s) {
    co_await WaitRealSeconds(s);
    log.push_back("real");
  }
  Sequence Forever() {
    for (;;) {
      co_await NextFrame();
      log.push_back("tick");
    }
  }
  // Starts itself again as its last step, as a repeating timer would.
  Sequence Repeating() {
    co_await WaitSeconds(0.1f);
    ++restarts;
    // The successor starts while this run is still in its last step, so both exist for a moment
    // and self then names the new one.
    if (restarts < 5) self = StartSequence(Repeating());
  }
  Sequence StopsItself() {
    log.push_back("before");
    co_await NextFrame();
    // Stopping from inside does not cut the current step short: the next line still runs, but the
    // wait after it never returns.
    StopSequence(self);
    log.push_back("same step goes on");
    co_await NextFrame();
    log.push_back("never");
  }
  // The flag is read through the pointer in later frames, so it has to outlive the wait.
  Sequence WaitsFor(bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    log.push_back("condition");
  }
};

struct SequenceTest : ::testing::Test {
  // The order of these members matters: obj is made by the engine and host is added to obj.
  Engine engine;
  SceneObject* obj = &engine.CreateObject("Host");
  Host* host = &obj->Add<Host>();
  int Count(const std::string& s) {
    return static_cast<int>(std::count(host->log.begin(), host->log.end(), s));
  }
};

TEST_F(SequenceTest, GameTimeWaitsStandStillWhilePausedAndRealTimeWaitsGoOn) {
  host->StartSequence(host->GameWait(0.5f));
  host->StartSequence(host->RealWait(0.5f));
  engine.time().timeScale = 0.f;
  engine.RunFrames(50, kDt);  // one real second
  EXPECT_EQ(host->log, std::vector<std::string>{"real"});
  engine.time().timeScale = 1.f;
  engine.RunFrames(24, kDt);
  EXPECT_EQ(Count("game"), 0) << "0.48 s of game time so far";
  // One more frame would land on 0.5 s exactly, where rounding could go either way. Two make 0.52
  // s.
  engine.RunFrames(2, kDt);
  EXPECT_EQ(Count("game"), 1);
}

TEST_F(SequenceTest, AnyWaitLastsAtLeastOneFrame) {
  host->StartSequence(host->GameWait(0.f));
  EXPECT_EQ(Count("game"), 0);
  engine.Frame(kDt);
  EXPECT_EQ(Count("game"), 1);
}

TEST_F(SequenceTest, SequenceOfDestroyedObjectIsNeverResumed) {
  SequenceHandle h = host->StartSequence(host->Forever());
  engine.RunFrames(3, kDt);
  EXPECT_EQ(Count("tick"), 3);
  engine.Destroy(obj);
  engine.RunFrames(5, kDt);
  // The host goes with its object, so from here on the test asks the engine and no longer reads
  // the host's log.
  EXPECT_FALSE(engine.sequences().Running(h));
  EXPECT_EQ(engine.sequences().running(), 0u);
}

TEST_F(SequenceTest, DeactivationEndsSequencesAndReactivationDoesNotRevive) {
  SequenceHandle h = host->StartSequence(host->Forever());
  engine.RunFrames(2, kDt);
  obj->SetActive(false);
  engine.RunFrames(3, kDt);
  obj->SetActive(true);
  engine.RunFrames(3, kDt);
  // Both ticks date from before the deactivation. The six frames after it add none.
  EXPECT_EQ(Count("tick"), 2);
  EXPECT_FALSE(engine.sequences().Running(h));
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefused) {
  obj->SetActive(false);
  LogCapture logs;
  SequenceHandle h = host->StartSequence(host->Forever());
  EXPECT_FALSE(h);
  EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(SequenceTest, DisablingTheComponentKeepsItsSequences) {
  host->StartSequence(host->Forever());
  // Only the component is switched off. Its object stays active, and so the sequence goes on,
  // unlike after SetActive(false) on the object.
  host->SetEnabled(false);
  engine.RunFrames(2, kDt);
  EXPECT_EQ(Count("tick"), 2);
}

TEST_F(SequenceTest, SequenceMayRestartItselfAsItsLastStep) {
  host->self = host->StartSequence(host->Repeating());
  // Five waits of 0.1 s take about 0.5 s plus a possible extra frame each, so 40 frames leave
  // room. The fifth run starts no successor, which leaves nothing running.
  engine.RunFrames(40, kDt);  // 0.8 s
  EXPECT_EQ(host->restarts, 5);
  EXPECT_EQ(engine.sequences().running(), 0u);
}

TEST_F(SequenceTest, StopByHandleAndStopFromInside) {
  SequenceHandle h = host->StartSequence(host->Forever());
  engine.Frame(kDt);
  host->StopSequence(h);
  // StopSequence also clears the handle it is given.
  EXPECT_FALSE(h);
  engine.RunFrames(3, kDt);
  EXPECT_EQ(Count("tick"), 1);

  host->self = host->StartSequence(host->StopsItself());
  engine.RunFrames(3, kDt);
  EXPECT_EQ(host->log.back(), "same step goes on");
  EXPECT_EQ(Count("never"), 0);
}

TEST_F(SequenceTest, ConditionWaitResumesInTheFrameItHolds) {
  bool flag = false;
  host->StartSequence(host->WaitsFor(&flag));
  engine.RunFrames(3, kDt);
  EXPECT_EQ(Count("condition"), 0);
  flag = true;
  engine.Frame(kDt);
  EXPECT_EQ(Count("condition"), 1);
}

TEST_F(SequenceTest, ManyPendingWaitsResumeInDueOrder) {
  // clang-tidy 16 takes the local class's implicit copy constructor for a coroutine.
  struct Orderer : Component {  // NOLINT(cppcoreguidelines-avoid-reference-coroutine-parameters)
    std::vector<int> order;
    Sequence After(float s, int id) {
      co_await WaitSeconds(s);
      order.push_back(id);
    }
  };
  auto& o = obj->Add<Orderer>();
  o.StartSequence(o.After(0.3f, 3));
  o.StartSequence(o.After(0.1f, 1));
  o.StartSequence(o.After(0.2f, 2));
  o.StartSequence(o.After(0.1f, 11));  // same due time: in the order started
  // Twenty frames make 0.4 s, past the longest wait of 0.3 s.
  engine.RunFrames(20, kDt);
  EXPECT_EQ(o.order, (std::vector<int>{1, 11, 2, 3}));
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

// Starts its waits from its own frame step, as game components do from a handler or OnFrame.
struct FrameStarter : Component {
  int frame = 0;
  std::vector<std::pair<std::string, int>> resumed;  // (what, frame)
  FrameStarter() { UseSteps(kFrameStep); }
  Sequence Timed() {
    co_await WaitSeconds(1.f);
    resumed.emplace_back("timed", frame);
  }
  Sequence Next() {
    co_await NextFrame();
    resumed.emplace_back("next", frame);
  }
  void OnFrame() override {
    // The counter rises before the waits begin, so both start in frame 3.
    if (++frame == 3) {
      StartSequence(Timed());
      StartSequence(Next());
    }
  }
};

TEST(SequenceFromAStepTest, WaitsBegunInAFrameStepCountFromThatFrame) {
  Engine engine;
  auto& c = engine.CreateObject("Starter").Add<FrameStarter>();
  engine.RunFrames(60, kDt);
  ASSERT_EQ(c.resumed.size(), 2u);
  // The number noted is the counter at the moment of resuming: 3 + 1 = 4 for the next frame, 3 +
  // 50 = 53 for the full second. The shorter wait comes first although it was started second.
  EXPECT_EQ(c.resumed[0], (std::pair<std::string, int>{"next", 4}))
      << "not in the frame that began it";
  EXPECT_EQ(c.resumed[1], (std::pair<std::string, int>{"timed", 53}))
      << "a full second: 50 frames of 0.02 s";
}

}  // namespace
}  // namespace pc
