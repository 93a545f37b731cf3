// Numbered missions played to their wins the way a scene's buttons and an automation
// script reach them: handlers by name on objects found by path, state read through the
// store and the components' readable fields.
#include <gtest/gtest.h>

#include "engine/store/PersistentStore.hpp"
#include "tests/game/gameplay/flow/FlowTestSupport.hpp"

namespace pc {
namespace {

using test::GameRun;

int64_t Field(const Component& c, std::string_view name) {
  Inspection in;
  c.Inspect(in);
  const InspectValue* v = in.Find(name);
  EXPECT_NE(v, nullptr) << name;
  return v ? std::get<int64_t>(*v) : -1;
}

TEST(MissionRunTest, LastTwoMissionsWonThroughNamedHandlersWrapTheSeries) {
  MemoryStore store;
  store.SetInt(keys::kStartGO, keys::kModeCheckpoint);
  store.SetInt(keys::kLevels, 23);
  store.SetInt(keys::kCoin, 50);
  GameRun run(store);
  run.Load("Oyun");

  int32_t paid = 0;
  for (int mission : {23, 24}) {
    SCOPED_TRACE(mission);
    SceneObject* finish = run.engine.Find("Levels/Level" + std::to_string(mission) + "/Finish");
    ASSERT_NE(finish, nullptr);
    const int64_t reward = Field(*finish->Get<FinishNew>(), "VerilecekCoin");
    EXPECT_EQ(store.GetInt(keys::kSavedReward), reward);
    run.Step(100);
    ASSERT_TRUE(run.engine.CallHandler(*finish, "GorevBitti"));
    paid += static_cast<int32_t>(reward);
    EXPECT_EQ(store.GetInt(keys::kCoin), 50 + paid);
    EXPECT_FALSE(store.HasKey(keys::kSavedReward));
    EXPECT_EQ(Field(*run.oyun.genel, "seconds"), 2);
    const int builds = run.oyunBuilds;
    ASSERT_TRUE(run.engine.CallHandler(*run.engine.Find("Manager"), "TriggerGorevBitti"));
    ASSERT_TRUE(run.StepUntil([&] { return run.oyunBuilds > builds; }, 50));
    run.Step(2);
  }
  EXPECT_EQ(store.GetInt(keys::kLevels), 1);
  EXPECT_NE(run.engine.Find("Levels/Level1/Finish"), nullptr);
  EXPECT_EQ(run.oyun.genelMission->text(), "MISSION 1");
  EXPECT_TRUE(store.HasKey(keys::kSavedReward)) << "mission 1 drew its reward anew";
}

}  // namespace
}  // namespace pc
