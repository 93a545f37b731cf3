// The finish of a numbered mission: the kept reward, the countdown, completion by the
// trigger volume and by GorevBitti, time-over, and the wrap after the last mission.
#include <gtest/gtest.h>

#include "engine/core/Format.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/store/SqliteStore.hpp"
#include "game/gameplay/flow/FinishNew.hpp"
#include "game/gameplay/flow/Genel.hpp"
#include "tests/game/gameplay/flow/FlowTestSupport.hpp"

namespace pc {
namespace {

using test::GameRun;

// Writes the mode and the mission number that the scene reads while it is set up, so it has to run
// before the load. It does not save; a test that needs the values on disk relies on a later save
// or on the store closing.
void StartCheckpointMode(PersistentStore& store, int level) {
  store.SetInt(keys::kStartGO, keys::kModeCheckpoint);
  store.SetInt(keys::kLevels, level);
}

// Retry() and the next-mission buttons load in the background; wait for the new copy.
void WaitForReload(GameRun& run) {
  // Remembered before stepping, because the reload shows itself only as a further build of the
  // scene.
  const int builds = run.oyunBuilds;
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_TRUE(run.StepUntil([&] { return run.oyunBuilds > builds; }, 50));
  run.Step(2);  // its creation steps ran at the switch; now its start steps
}

// Three blocks stand for three launches of the game on one save file. Each closes its store before
// the next opens it, so whatever carries over has gone through the file.
TEST(FinishNewRewardTest, KeptAcrossRetriesAndRestartsAndDrawnAnewAfterTheWin) {
  test::ScratchDir dir;
  const auto file = dir / "save.db";
  int32_t firstDraw = 0;
  {
    auto store = SqliteStore::Open(file);
    StartCheckpointMode(*store, 1);
    // The second argument picks the random numbers. The next launch uses another value, so an
    // equal reward there can only come from the store.
    GameRun run(*store, 1);
    run.Load("Oyun");
    ASSERT_NE(run.finish(), nullptr);
    firstDraw = run.finish()->VerilecekCoin;
    EXPECT_GE(firstDraw, 400);
    EXPECT_LE(firstDraw, 500);
    // The draw is stored as soon as the mission starts, which is what lets a retry or a restart
    // offer it again.
    EXPECT_EQ(store->GetInt(keys::kSavedReward), firstDraw);
    run.oyun.genel->Retry();
    WaitForReload(run);
    // run.finish() is asked for again after the reload, since the earlier copy went with the old
    // scene.
    EXPECT_EQ(run.finish()->VerilecekCoin, firstDraw) << "a retry offers the same reward";
  }
  {
    // Another launch with other random numbers: the stored draw is reused, then won.
    auto store = SqliteStore::Open(file);
    GameRun run(*store, 99);
    run.Load("Oyun");
    ASSERT_NE(run.finish(), nullptr);
    EXPECT_EQ(run.finish()->VerilecekCoin, firstDraw);
    run.finish()->Invoke("GorevBitti");
  }
  {
    auto store = SqliteStore::Open(file);
    // Read before any scene is loaded, so these values are what the win left in the file: the
    // reward paid, the counter moved on and the kept draw removed.
    EXPECT_EQ(store->GetInt(keys::kCoin), firstDraw);
    EXPECT_EQ(store->GetInt(keys::kLevels), 2);
    EXPECT_FALSE(store->HasKey(keys::kSavedReward));
    GameRun run(*store, 1);
    run.Load("Oyun");
    ASSERT_TRUE(run.oyun.level[2]->activeSelf());
    // Both ends of the range rise by 2 with each mission: 400 to 500 for the first, 402 to 502 for
    // the second.
    const int32_t next = run.finish()->VerilecekCoin;
    EXPECT_GE(next, 402) << "mission 2 draws from its own range";
    EXPECT_LE(next, 502);
    EXPECT_EQ(store->GetInt(keys::kSavedReward), next);
  }
}

// Covers a store that has the mode but no mission number, as opposed to one that holds a number
// already.
TEST(FinishNewRewardTest, AbsentLevelCounterIsCreatedAsMissionOne) {
  MemoryStore store;
  store.SetInt(keys::kStartGO, keys::kModeCheckpoint);
  GameRun run(store);
  run.Load("Oyun");
  // No "Levels": the level set-up enables Level0, whose finish starts the counter at 1.
  ASSERT_TRUE(run.oyun.level[0]->activeSelf());
  EXPECT_EQ(store.GetInt(keys::kLevels), 1);
  EXPECT_GE(run.finish()->VerilecekCoin, 400);
  EXPECT_LE(run.finish()->VerilecekCoin, 500);
  EXPECT_FALSE(store.HasUnsavedChanges()) << "counter and reward are saved at once";
}

// The distance to the finish, the time limit it should give, and the start of the text shown two
// frames into the countdown.
struct CountdownCase {
  float metres;
  float seconds;
  const char* text;
};

class FinishCountdownTest : public ::testing::TestWithParam<CountdownCase> {};

// A third of the distance in seconds, held between 20 and 120: 30 m gives 10 and is raised to 20,
// 150 m gives 50, and 900 m gives 300 and is cut to 120.
TEST_P(FinishCountdownTest, TimeLimitIsAThirdOfTheDistanceClampedToTwentyAndOneTwenty) {
  MemoryStore store;
  StartCheckpointMode(store, 1);
  GameRun run(store);
  // Has to be set before the load, because the scene is laid out from it while it is being built.
  run.layout.finishDistance = GetParam().metres;
  run.Load("Oyun");
  // One frame has already counted down.
  EXPECT_NEAR(run.finish()->remainingTime(), GetParam().seconds - 0.02f, 1e-3f);
  run.Step(1);
  EXPECT_NEAR(run.finish()->remainingTime(), GetParam().seconds - 0.04f, 1e-3f);
  // Minutes and seconds; the hundredths carry the float error of the subtraction.
  EXPECT_EQ(run.oyun.remaining->text().substr(0, 6), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Distances, FinishCountdownTest,
                         ::testing::Values(CountdownCase{30.f, 20.f, "00:19:"},
                                           CountdownCase{150.f, 50.f, "00:49:"},
                                           CountdownCase{900.f, 120.f, "01:59:"}));

// Losing by time must leave the store untouched, so that the retry at the end finds the same
// mission and the same reward.
TEST(FinishTimeOverTest, FreezesTheCarShowsTheScreenAndKeepsTheMissionForARetry) {
  MemoryStore store;
  StartCheckpointMode(store, 3);
  GameRun run(store);
  run.layout.finishDistance = 30.f;  // 20 s
  run.Load("Oyun");
  FinishNew* finish = run.finish();
  const int32_t reward = finish->VerilecekCoin;
  EXPECT_TRUE(run.oyun.deactive->activeSelf()) << "enabled at creation";
  // 900 frames of 0.02 s end two seconds before the limit, which rules out a time-over that comes
  // too early.
  run.Step(900);  // 18 s
  EXPECT_FALSE(finish->isTimeOver());
  EXPECT_FALSE(run.oyun.timeOver->activeSelf());
  // At most 4 s more. Together with the wait above this brackets the limit of 20 s from both
  // sides.
  ASSERT_TRUE(run.StepUntil([&] { return finish->isTimeOver(); }, 200));
  EXPECT_NEAR(run.engine.time().time, 20.0, 0.1);
  EXPECT_EQ(run.oyun.remaining->text(), "00:00:00") << "never a negative field";
  EXPECT_TRUE(run.oyun.car->Get<Rigidbody>()->isKinematic());
  EXPECT_TRUE(run.oyun.timeOver->activeSelf());
  EXPECT_FALSE(run.oyun.deactive->activeSelf());
  EXPECT_FALSE(run.oyun.failedMenu->activeSelf());
  // Mission number, kept reward and coins are as they were before the attempt.
  EXPECT_EQ(store.GetInt(keys::kLevels), 3);
  EXPECT_EQ(store.GetInt(keys::kSavedReward), reward);
  EXPECT_EQ(store.GetInt(keys::kCoin), 0);

  run.oyun.genel->Retry();
  WaitForReload(run);
  ASSERT_TRUE(run.oyun.level[3]->activeSelf());
  EXPECT_EQ(run.finish()->VerilecekCoin, reward);
  EXPECT_FALSE(run.finish()->isTimeOver());
}

// Follows a win in its order: the store is booked in the frame of contact, the first result panel
// appears with it, the second comes a second later, and only then do the coins count up.
TEST(FinishTriggerTest, PlayerCarDrivingInCompletesBooksAtOnceAndCountsUpASecondLater) {
  MemoryStore store;
  StartCheckpointMode(store, 1);
  // A balance that is not zero shows that the reward is added to it and does not replace it.
  store.SetInt(keys::kCoin, 1000);
  GameRun run(store);
  run.Load("Oyun");
  FinishNew* finish = run.finish();
  const int32_t reward = finish->VerilecekCoin;
  Rigidbody* body = run.oyun.car->Get<Rigidbody>();
  body->SetVelocity({30.f, 0.f, 0.f});  // reaches the volume's edge at about 146 m, 4.9 s

  // 400 frames are 8 s, which leaves room beyond the expected 4.9 s without reaching the shortest
  // possible limit of 20 s.
  ASSERT_TRUE(run.StepUntil([&] { return finish->completed(); }, 400));
  const double completedAt = run.engine.time().time;
  EXPECT_NEAR(completedAt, 4.9, 0.1);
  // The store first, before anything counts on screen.
  EXPECT_EQ(store.GetInt(keys::kCoin), 1000 + reward);
  EXPECT_EQ(store.GetInt(keys::kLevels), 2);
  EXPECT_FALSE(store.HasKey(keys::kSavedReward));
  // The booking is saved in the same frame, so quitting during the count on screen costs the
  // player nothing.
  EXPECT_FALSE(store.HasUnsavedChanges());
  // This is the number counting up on screen, not the balance. It is still zero although the store
  // already holds the whole reward.
  EXPECT_EQ(finish->Coin(), 0.f);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(run.oyun.finishScreen->activeSelf());
  EXPECT_TRUE(run.oyun.targetEkran->activeSelf());
  EXPECT_TRUE(run.oyun.elapsed1->activeSelf());
  EXPECT_FALSE(run.oyun.elapsed2->activeSelf());
  EXPECT_FALSE(run.oyun.deactive->activeSelf());
  EXPECT_FALSE(run.oyun.genel->clock.baslat);
  // The 4.9 s are cut to whole seconds, not rounded up.
  EXPECT_EQ(run.oyun.elapsedText->text(), "00:04");
  EXPECT_EQ(run.oyun.finishMission->text(), "MISSION 1") << "the mission just won";
  EXPECT_EQ(finish->remainingTime(), 20.f) << "recomputed from the short distance, clamped";

  ASSERT_TRUE(run.StepUntil([&] { return run.oyun.elapsed2->activeSelf(); }, 100));
  EXPECT_NEAR(run.engine.time().time - completedAt, 1.0, 0.03);
  int frames = 0;
  // The comma expression counts a frame at each check and then yields the condition that ends the
  // wait.
  ASSERT_TRUE(run.StepUntil([&] { return ++frames, !finish->countingUp(); }, 100));
  // At 0.02 s a frame adds 200 coins. A reward of 450 gives 450 / 200 = 2 in whole numbers, plus 2
  // frames of slack for the remainder and the start.
  EXPECT_LE(frames, reward / 200 + 2) << "10000 coins per second";
  EXPECT_EQ(finish->Coin(), static_cast<float>(reward));
  EXPECT_EQ(run.oyun.coinText->text(), FormatGrouped(reward));

  // A second Player body in the volume, and a long wait: nothing more happens.
  SceneObject& other = run.engine.CreateObject("Second");
  // Tagged like the player's car and placed inside the volume, so only the completed state can
  // stop a second payment.
  other.SetTag("Player");
  other.SetPosition(finish->object().position());
  // Without gravity the body stays in the volume and does not fall out of it.
  other.Add<Rigidbody>().SetUseGravity(false);
  other.Add<SphereCollider>(0.5f);
  // 60 s, well past the recomputed limit of 20 s, so a countdown still running would have ended in
  // time-over.
  run.Step(3000);
  EXPECT_EQ(store.GetInt(keys::kCoin), 1000 + reward);
  EXPECT_EQ(store.GetInt(keys::kLevels), 2);
  EXPECT_FALSE(finish->isTimeOver());
  EXPECT_FALSE(run.oyun.timeOver->activeSelf());
}

TEST(FinishTriggerTest, BodiesNotTaggedPlayerAreIgnored) {
  MemoryStore store;
  StartCheckpointMode(store, 1);
  GameRun run(store);
  run.Load("Oyun");
  // The same car takes the same road and only its tag differs, so the tag alone decides that
  // nothing is booked.
  run.oyun.car->SetTag("BotCar");
  run.oyun.car->Get<Rigidbody>()->SetVelocity({50.f, 0.f, 0.f});
  // 250 frames are 5 s, which at 50 m/s is about 250 m. The position check below proves that the
  // car really passed the volume.
  run.Step(250);  // through the volume and far beyond
  EXPECT_GT(run.oyun.car->position().x, 200.f);
  EXPECT_FALSE(run.finish()->completed());
  EXPECT_EQ(store.GetInt(keys::kLevels), 1);
  EXPECT_TRUE(run.oyun.genel->clock.baslat);
}

// Completion by call books the same as the trigger but leaves the car free and its display on, as
// there is no arrival at the volume.
TEST(FinishGorevBittiTest, CompletesWithoutFreezingAndStopsTheCountdownForGood) {
  MemoryStore store;
  StartCheckpointMode(store, 5);
  GameRun run(store);
  run.layout.finishDistance = 30.f;
  run.Load("Oyun");
  FinishNew* finish = run.finish();
  const int32_t reward = finish->VerilecekCoin;
  run.Step(100);
  // Called by name; the result tells whether a handler of that name was found.
  EXPECT_TRUE(finish->Invoke("GorevBitti"));
  EXPECT_EQ(store.GetInt(keys::kLevels), 6);
  EXPECT_EQ(store.GetInt(keys::kCoin), reward);
  EXPECT_FALSE(store.HasKey(keys::kSavedReward));
  EXPECT_FALSE(run.oyun.car->Get<Rigidbody>()->isKinematic());
  EXPECT_TRUE(run.oyun.deactive->activeSelf());
  EXPECT_TRUE(run.oyun.finishScreen->activeSelf());
  EXPECT_FALSE(run.oyun.genel->clock.baslat);
  // Compared exactly later on, because a stopped countdown must not change by even one
  // subtraction.
  const float left = finish->remainingTime();
  run.Step(2000);  // 40 s, twice the limit
  EXPECT_EQ(finish->remainingTime(), left);
  EXPECT_FALSE(finish->isTimeOver());
  EXPECT_FALSE(run.oyun.timeOver->activeSelf());
  EXPECT_EQ(finish->Coin(), static_cast<float>(reward));

  // A second completion must find the mission already won: without that check the counter would
  // reach 7 and the reward be paid twice.
  finish->GorevBitti();
  EXPECT_EQ(store.GetInt(keys::kLevels), 6);
  EXPECT_EQ(store.GetInt(keys::kCoin), reward);
}

// The trigger does two things that are checked apart: it freezes the car and hides the display
// even after the win, but booking happens once.
TEST(FinishGorevBittiTest, DrivingInAfterwardsFreezesTheCarButDoesNotPayTwice) {
  MemoryStore store;
  StartCheckpointMode(store, 2);
  GameRun run(store);
  run.Load("Oyun");
  FinishNew* finish = run.finish();
  const int32_t reward = finish->VerilecekCoin;
  finish->GorevBitti();
  run.oyun.car->Get<Rigidbody>()->SetVelocity({40.f, 0.f, 0.f});
  // 300 frames are 6 s, enough for 240 m at 40 m/s, so the car has time to reach the finish.
  ASSERT_TRUE(run.StepUntil([&] { return run.oyun.car->Get<Rigidbody>()->isKinematic(); }, 300));
  run.Step(10);
  EXPECT_EQ(store.GetInt(keys::kLevels), 3);
  EXPECT_EQ(store.GetInt(keys::kCoin), reward);
  EXPECT_FALSE(run.oyun.deactive->activeSelf());
}

// A value of the language setting and the mission label expected for it.
struct LabelCase {
  int language;
  const char* label;
};

class FinishLabelTest : public ::testing::TestWithParam<LabelCase> {};

// The language is written to the store before the load, since the label is filled in while the
// scene starts.
TEST_P(FinishLabelTest, MissionLabelFollowsTheLanguage) {
  MemoryStore store;
  StartCheckpointMode(store, 3);
  store.SetInt(keys::kLanguage, GetParam().language);
  GameRun run(store);
  run.Load("Oyun");
  EXPECT_EQ(run.oyun.finishMission->text(), GetParam().label);
}

// Languages 0 and 1 have a label of their own. For 2 the text placed in the scene stays as it is.
INSTANTIATE_TEST_SUITE_P(Languages, FinishLabelTest,
                         ::testing::Values(LabelCase{0, "MISSION 3"}, LabelCase{1, "BÖLÜM 3"},
                                           LabelCase{2, "scene text"}));

// The counter may wrap only on the win. If it wrapped when the last mission starts, quitting
// halfway would send the player back to mission 1.
TEST(LastMissionTest, MissionTwentyFourKeepsItsNumberUntilWonThenTheSeriesStartsOver) {
  test::ScratchDir dir;
  const auto file = dir / "save.db";
  int32_t reward = 0;
  {
    auto store = SqliteStore::Open(file);
    StartCheckpointMode(*store, 24);
    store->Save();
    GameRun run(*store);
    run.Load("Oyun");
    ASSERT_TRUE(run.oyun.level[24]->activeSelf());
    EXPECT_EQ(store->GetInt(keys::kLevels), 24);
    EXPECT_EQ(run.oyun.genelMission->text(), "MISSION 24");
    EXPECT_EQ(run.oyun.finishMission->text(), "MISSION 24");
    reward = run.finish()->VerilecekCoin;
    // Mission 24 lies 23 steps of 2 above the first: 400 + 46 = 446, and 546 at the upper end.
    EXPECT_GE(reward, 446);
    EXPECT_LE(reward, 546);
    run.Step(50);
    // The player quits in the middle of the mission; closing the store saves.
  }
  {
    auto store = SqliteStore::Open(file);
    EXPECT_EQ(store->GetInt(keys::kLevels), 24) << "quitting does not lose the mission";
    GameRun run(*store);
    run.Load("Oyun");
    ASSERT_TRUE(run.oyun.level[24]->activeSelf());
    // The reward drawn before quitting is offered again, so leaving and coming back cannot be used
    // to draw a better one.
    EXPECT_EQ(run.finish()->VerilecekCoin, reward);
    run.finish()->GorevBitti();
    // Past 24 the counter goes back to 1, not to 25 or 0.
    EXPECT_EQ(store->GetInt(keys::kLevels), 1);
    EXPECT_EQ(store->GetInt(keys::kCoin), reward);
    EXPECT_FALSE(store->HasKey(keys::kSavedReward));
    run.finish()->Continue();
    WaitForReload(run);
    EXPECT_TRUE(run.oyun.level[1]->activeSelf());
    EXPECT_EQ(run.oyun.genelMission->text(), "MISSION 1");
    // The new draw is within the first mission's upper limit again, so the range follows the
    // wrapped number.
    EXPECT_LE(run.finish()->VerilecekCoin, 500);
  }
}

// The win moves the counter from 7 to 8, and the reload then picks the level from the store, so
// the button itself needs no mission number.
TEST(FinishContinueTest, NextMissionButtonLoadsTheNextMissionBehindTheOverlay) {
  MemoryStore store;
  StartCheckpointMode(store, 7);
  GameRun run(store);
  run.Load("Oyun");
  run.finish()->GorevBitti();
  run.oyun.genel->Invoke("TriggerGorevBitti");
  // The overlay shows at once, before any frame has run, and covers the old scene during the
  // background load.
  EXPECT_TRUE(run.oyun.loading->activeSelf());
  WaitForReload(run);
  EXPECT_TRUE(run.oyun.level[8]->activeSelf());
  EXPECT_FALSE(run.oyun.level[7]->activeSelf());
  EXPECT_EQ(run.oyun.genelMission->text(), "MISSION 8");
}

TEST(FinishCountdownTest, AHeldCountdownIsShownInFullAndRunsFromStartCountdownOn) {
  MemoryStore store;
  StartCheckpointMode(store, 1);
  GameRun run(store);
  run.layout.finishDistance = 150.f;  // 50 s
  // Sets the flag on the finish of each level while the scene is being prepared, so it is in place
  // before the countdown could take its first frame off.
  run.extra = [](Scene&, test::OyunRefs& r) {
    for (SceneObject* level : r.level)
      level->FindChild("Finish")->Get<FinishNew>()->countdownHeld = true;
  };
  run.Load("Oyun");
  FinishNew* finish = run.finish();
  run.Step(1000);  // 20 s of a fly-in
  // After 1000 frames not even the first step has been taken off, unlike in the tests above, where
  // one frame has counted by the end of the load.
  EXPECT_FLOAT_EQ(finish->remainingTime(), 50.f);
  EXPECT_EQ(run.oyun.remaining->text(), "00:50:00");
  // Reached by handler name through the object, so the caller needs to know nothing of the finish
  // component.
  ASSERT_TRUE(run.engine.CallHandler(finish->object(), "StartCountdown"));
  run.Step(100);
  // 100 frames take off 2 s, so the countdown starts from the full 50 s.
  EXPECT_NEAR(finish->remainingTime(), 48.f, 1e-3f);
  ASSERT_TRUE(run.StepUntil([&] { return finish->isTimeOver(); }, 2500));
  EXPECT_NEAR(run.engine.time().time, 20.0 + 50.0, 0.1) << "the whole 50 s after the start";
}

// The next-mission button pressed twice, or after the garage button, must not load the
// scene a second time: a second background load would rebuild it behind the first.
TEST(FinishContinueTest, ASecondPressLoadsNothingMore) {
  MemoryStore store;
  StartCheckpointMode(store, 4);
  GameRun run(store);
  run.Load("Oyun");
  run.finish()->GorevBitti();
  const int builds = run.oyunBuilds;
  // The next mission is built in the background at once (the refs then name the new
  // copy); the old scene and its buttons stay until it is activated.
  const Ref<Genel> genel(run.oyun.genel);
  // Called through the handle to the old copy, since run.oyun may name the new one as soon as the
  // first press has started the build.
  genel->Invoke("TriggerGorevBitti");
  genel->Invoke("TriggerGorevBitti");  // a double tap within one frame
  run.Step(1);
  ASSERT_TRUE(genel) << "still on the finish screen";
  genel->Invoke("TriggerGorevBitti");  // and one more a frame later
  // Long enough for a second load, had one been queued, to show up in the build count.
  run.Step(100);
  // Exactly one more build for three presses. Mission 5 below also shows that the extra presses
  // did not move the counter on.
  EXPECT_EQ(run.oyunBuilds, builds + 1);
  EXPECT_TRUE(run.oyun.level[5]->activeSelf());
}

// The garage is asked for first, so a press that comes while it loads must be dropped and must not
// replace or follow that load.
TEST(FinishContinueTest, PressedWhileTheGarageLoadsItLeavesTheGarageToLoad) {
  MemoryStore store;
  StartCheckpointMode(store, 4);
  GameRun run(store);
  run.Load("Oyun");
  run.finish()->GorevBitti();
  const int builds = run.oyunBuilds;
  run.oyun.genel->Garage();
  run.Step(1);
  run.finish()->Continue();
  ASSERT_TRUE(run.StepUntil([&] { return run.engine.activeSceneName() == "Garage"; }, 50));
  // Goes on for 2 s after the switch, because a mission load waiting behind the garage would only
  // take over afterwards.
  run.Step(100);
  EXPECT_EQ(run.engine.activeSceneName(), "Garage");
  // The mission scene was not even built in the background, so the late press had no effect at
  // all.
  EXPECT_EQ(run.oyunBuilds, builds);
}

}  // namespace
}  // namespace pc
