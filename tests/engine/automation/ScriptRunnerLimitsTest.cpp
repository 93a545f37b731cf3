// Values a script may not ask for are refused with an error instead of running for ever or
// answering a success that did nothing; a failed save is an error; the state hash is the
// same for the same run.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/store/PersistentStore.hpp"

namespace pc {
namespace {

using nlohmann::json;

// A whole world for one run. The engine is given a pointer to store, and the runner is built from
// engine and out, so the declaration order keeps each alive longer than what uses it.
struct Runner {
  MemoryStore store;
  Engine engine;
  std::ostringstream out;
  ScriptRunner runner;
  explicit Runner(double frameTime = 0.02, uint64_t seed = 1)
      : engine(EngineConfig{.seed = seed}), runner(engine, out, frameTime) {
    engine.SetStore(&store);
    engine.RegisterScene("Test", [](Scene& s) {
      auto& a = s.CreateObject("A");
      s.CreateObject("B", &a).SetPosition(Vec3(1.f, 2.f, 3.f));
    });
    // Runs in the constructor, so with the default frame time the frame count is already past zero
    // when a test starts.
    runner.Execute("load Test");
  }
  json Run(std::string_view line) { return runner.Execute(line); }
};

TEST(ScriptRunnerLimits, OutOfRangeValuesAreRefusedWithAnError) {
  // Each of these used to hang or to answer ok having done nothing.
  struct Case {
    const char* line;
  };
  // Several values lie just past a limit that the next test accepts: 101 against 100 for
  // timescale, 3601 against 3600 seconds. Others do not fit the type they are meant for, such as
  // 1e300 for a float.
  for (const Case& c :
       {Case{"timescale 1e30"}, Case{"timescale 101"}, Case{"advance 1e300"}, Case{"advance 3601"},
        Case{"step 1000001"}, Case{"step 99999999999999"}, Case{"wait scene Nowhere 1e30"},
        Case{"wait scene Nowhere -1"}, Case{"store set volume float 1e300"},
        Case{"place A 1e300 0 0"}, Case{"place A 0 0 2e6"}, Case{"pointer down 1e300 0"},
        Case{"pointer down 1 1 99999999999"}}) {
    // A new world for each line, so no command can affect the next one.
    Runner r;
    // An unchanged count shows that the value was refused before any frame ran, not after a long
    // wait.
    const uint64_t frame = r.engine.time().frameCount;
    const json j = r.Run(c.line);
    EXPECT_FALSE(j["ok"].get<bool>()) << c.line << " -> " << j.dump();
    EXPECT_TRUE(j.contains("error")) << c.line;
    EXPECT_EQ(r.engine.time().frameCount, frame) << c.line << " ran frames";
  }
}

TEST(ScriptRunnerLimits, ValuesAtTheLimitsAreAccepted) {
  Runner r;
  EXPECT_TRUE(r.Run("timescale 100")["ok"].get<bool>());
  EXPECT_TRUE(r.Run("timescale 1")["ok"].get<bool>());
  // Test is already the active scene, so the wait ends at once; running out the full 3600 s would
  // take 180000 frames.
  EXPECT_TRUE(r.Run("wait scene Test 3600")["ok"].get<bool>());
  const json j = r.Run("advance 2");
  EXPECT_TRUE(j["ok"].get<bool>());
  // 2 s at 0.02 s a frame. The timescale had to go back to 1 first, or far fewer frames would do.
  EXPECT_EQ(j["frames"].get<int>(), 100);
}

TEST(ScriptRunnerLimits, AdvanceThatCannotReachItsTimeIsAnError) {
  Runner r;
  // Each frame now adds only 2e-11 s of game time, so one second would need 5e10 frames. The
  // command must give up at the frame limit and say that it failed.
  ASSERT_TRUE(r.Run("timescale 1e-9")["ok"].get<bool>());
  const json j = r.Run("advance 1");
  EXPECT_FALSE(j["ok"].get<bool>()) << j.dump();
  EXPECT_EQ(j["frames"].get<long long>(), kMaxFramesPerCommand);
}

TEST(ScriptRunnerLimits, AFrameTimeOutOfRangeRefusesEveryCommand) {
  for (double ft : {1e-9, 0.0, -1.0, 2.0}) {
    // The load in the constructor is refused as well, which is why the frame count is still 0
    // below.
    Runner r(ft);
    const json j = r.Run("wait scene Nowhere 60");
    EXPECT_FALSE(j["ok"].get<bool>()) << ft;
    EXPECT_NE(j["error"].get<std::string>().find("frame time"), std::string::npos) << j.dump();
    EXPECT_EQ(r.engine.time().frameCount, 0u) << ft;
  }
  EXPECT_TRUE(FrameTimeInRange(1.0 / 60.0));
  EXPECT_FALSE(FrameTimeInRange(std::numeric_limits<double>::quiet_NaN()));
}

TEST(ScriptRunnerSave, AFailedSaveIsAnErrorThatSaysWhy) {
  Runner r;
  r.Run("store set coin int 5");
  r.store.SetSaveFailure(SaveProblem::DiskFull);
  json j = r.Run("store save");
  EXPECT_FALSE(j["ok"].get<bool>()) << j.dump();
  EXPECT_FALSE(j["saved"].get<bool>());
  EXPECT_EQ(j["problem"], "disk full");
  // The failed save leaves the value waiting to be written, and "store status" goes on reporting
  // the problem until a save succeeds.
  EXPECT_TRUE(j["unsaved"].get<bool>());
  j = r.Run("store status");
  EXPECT_FALSE(j["ok"].get<bool>());
  EXPECT_EQ(j["problem"], "disk full");

  r.store.SetSaveFailure(SaveProblem::None);
  j = r.Run("store save");
  EXPECT_TRUE(j["ok"].get<bool>()) << j.dump();
  EXPECT_TRUE(j["saved"].get<bool>());
  EXPECT_TRUE(r.Run("store status")["ok"].get<bool>());
}

TEST(ScriptRunnerHash, SameSeedAndScriptGiveTheSameHashAndAnyChangeAnother) {
  // Plays a complete run in a new world. The extra command comes just before the hash, so two
  // results differ by that command alone.
  auto play = [](uint64_t seed, const char* extra) {
    Runner r(0.02, seed);
    r.Run("store set coin int 700");
    r.Run("store set volume float 0.5");
    r.Run("advance 1");
    if (*extra) r.Run(extra);
    return r.Run("hash");
  };
  const json a = play(1, ""), b = play(1, "");
  ASSERT_TRUE(a["ok"].get<bool>());
  EXPECT_EQ(a["hash"], b["hash"]);
  EXPECT_EQ(a["keys"].get<int>(), 2);
  EXPECT_EQ(a["objectCount"].get<int>(), 2);
  // The answer has separate hashes for the store and the objects besides the overall one. Each
  // extra command is checked against the part it changes, and a move of 0.001 is enough.
  EXPECT_NE(play(1, "store set coin int 701")["store"], a["store"]);
  EXPECT_NE(play(1, "place A/B 1 2 3.001")["objects"], a["objects"]);
  EXPECT_NE(play(1, "step 1")["hash"], a["hash"]);
}

}  // namespace
}  // namespace pc
