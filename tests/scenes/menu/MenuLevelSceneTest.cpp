// The level scene of the kill-count level set: what the set-up switches on, the suspects
// each level sends out, the kills counted from their arrests, the win that advances the
// stored progress, the patrol levels and the return to the menu after the last level.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Math.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Button.hpp"
#include "game/dispatch/onfoot/KarakterHareket.hpp"
#include "game/gameplay/flow/LevelsOyun.hpp"
#include "game/gameplay/missions/MissionWaypoint.hpp"
#include "game/gameplay/missions/TargetArrow.hpp"
#include "game/menu/LevelKills.hpp"
#include "tests/scenes/menu/MenuWorld.hpp"

namespace pc {
namespace {

using test::MenuWorld;

// Every helper looks its object up afresh, because a won level reloads the scene and replaces them
// all. A reference taken from one must not be used after a reload; a Ref may be kept, as it turns
// empty when its object goes.
struct LevelSceneTest : MenuWorld {
  LevelsOyun& set() const { return *At("LevelSet").Get<LevelsOyun>(); }
  LevelKills& kills(int n) const {
    return *At("Levels/Level" + std::to_string(n)).Get<LevelKills>();
  }
  // Needs a loaded scene with an object tagged "Player"; the lookup's result is not checked for
  // null.
  SceneObject& car() const { return *engine.FindWithTag("Player"); }
  std::string count() const { return TextAt("LevelCanvas/KillPlate/Arrests"); }
  bool completeShown() const { return At("NoticeCanvas/MissionComplete").activeSelf(); }
  // Gives the number of the one active level, 0 when none is, and -1 for several. With levels 3
  // and 7 active it holds 3, then turns to -1 at 7, and stays -1 whatever follows.
  int setUpLevel() const {
    int active = 0;
    for (int n = 1; n <= LevelsOyun::kLevelCount; ++n)
      if (At("Levels/Level" + std::to_string(n)).activeSelf()) active = active ? -1 : n;
    return active;  // -1: more than one
  }
  // Rams a suspect the way the car's collision reaction does, from behind.
  static void Ram(KarakterHareket& k) {
    // The hit lands 1 m above the suspect's origin and pushes along +Z.
    const Vec3 p = k.object().position();
    k.EnableRagdoll(p + Vec3(0.f, 1.f, 0.f), Vec3(0.f, 0.f, 400.f));
  }
  // Rams all of the level's suspects at once.
  void RamAll(int n) {
    // A failed ASSERT_TRUE leaves only this helper, not the test that called it.
    for (const Ref<KarakterHareket>& r : kills(n).sentOut()) {
      ASSERT_TRUE(r);
      Ram(*r);
    }
  }
};

TEST_F(LevelSceneTest, AFirstVisitSetsUpLevelOneWithItsLabelsSuspectAndCarAtTheStart) {
  // The stored car counts from 0 and the object names from 1, so 4 puts PoliceCar5 on the road.
  store.SetInt(keys::kWhichCar, 4);
  Load(kMenuLevelScene);
  // The store held no progress, so the load itself must have written the 1.
  EXPECT_EQ(store.GetInt(keys::kLevelsNew), 1);
  EXPECT_EQ(setUpLevel(), 1);
  EXPECT_EQ(TextAt("LevelCanvas/levelBelirt"), "Mission 1");
  EXPECT_EQ(TextAt("LevelCanvas/RewardPlate/coin"), "400");
  EXPECT_EQ(TextAt("LevelCanvas/KillPlate/killedEnemy"), "1 Kill");
  EXPECT_EQ(count(), "0 / 1");
  EXPECT_EQ(kills(1).sentOut().size(), 1u);
  EXPECT_EQ(engine.FindAll<KarakterHareket>().size(), 1u)
      << "only the enabled level sends suspects out";
  EXPECT_FALSE(completeShown());
  EXPECT_FALSE(At("LoadingCanvas").activeSelf());

  EXPECT_EQ(car().name(), "PoliceCar5");
  EXPECT_TRUE(car().Get<Rigidbody>());
  // The car stands on a road of this city, not at the set's table point.
  Seconds(1.f);
  EXPECT_LT(car().position().y, 2.f);
  EXPECT_GT(car().position().y, 0.f);
  EXPECT_LT(glm::length(car().Get<Rigidbody>()->velocity()), 0.5f) << "settled on its wheels";
}

TEST_F(LevelSceneTest, EachLevelSendsOutOneSuspectPerKillOfItsTarget) {
  for (int n : {5, 11, 16}) {
    Progress(n, n);
    Load(kMenuLevelScene);
    ASSERT_EQ(setUpLevel(), n);
    // Taken from the level table, so the test follows a change to a level's kill count.
    const int target = LevelsOyun::RowOf(n).kills;
    EXPECT_EQ(kills(n).target, target);
    EXPECT_EQ(static_cast<int>(kills(n).sentOut().size()), target) << n;
    EXPECT_EQ(TextAt("LevelCanvas/KillPlate/killedEnemy"), std::to_string(target) + " Kill");
    EXPECT_EQ(count(), "0 / " + std::to_string(target));
    for (const Ref<KarakterHareket>& k : kills(n).sentOut()) {
      ASSERT_TRUE(k);
      EXPECT_EQ(k->object().parent(), nullptr) << "a suspect is a scene root";
      EXPECT_TRUE(k->waypointsContainer) << "it runs a sidewalk loop";
      EXPECT_GT(glm::length(k->object().position() - car().position()), 20.f)
          << "none starts at the car";
    }
  }
}

TEST_F(LevelSceneTest, ArrestingTheTargetWinsTheLevelAndTheReloadSetsUpTheNext) {
  // Level 5 asks for two kills, which lets the test see the count halfway, at 1 / 2, before the
  // win.
  Progress(5, 5);
  store.SetInt(keys::kCoins, 1000);
  Load(kMenuLevelScene);
  ASSERT_EQ(setUpLevel(), 5);
  ASSERT_EQ(kills(5).target, 2);
  Seconds(0.5f);

  const Ref<KarakterHareket> first = kills(5).sentOut()[0];
  Ram(*first);
  Seconds(2.f);
  EXPECT_EQ(count(), "0 / 2") << "a kill counts when the arrest pays out, 3 s after the hit";
  // A reward above 0 marks the payout. With the 2 s already run, this waits up to 4 s after the
  // hit, past the 3 s it takes.
  ASSERT_TRUE(StepUntil([&] { return first->reward() > 0; }, 2.f));
  // One more frame lets the level count the payout and the label show it, whichever of them
  // updates first.
  Step(1);
  EXPECT_EQ(count(), "1 / 2");
  EXPECT_FALSE(kills(5).won());

  Ram(*first);  // hitting the same suspect again counts nothing
  const Ref<KarakterHareket> second = kills(5).sentOut()[1];
  Ram(*second);
  ASSERT_TRUE(StepUntil([&] { return second->reward() > 0; }, 4.f));
  Step(1);
  EXPECT_EQ(count(), "2 / 2");
  EXPECT_TRUE(kills(5).won());
  EXPECT_TRUE(completeShown());
  EXPECT_EQ(store.GetInt(keys::kLevelsNew), 5) << "counted after the win's pause";

  // The reload brings back a scene of the same name, so the name cannot show that it happened.
  // This Ref turns empty when the old set is destroyed, and that does.
  const Ref<LevelsOyun> before = &set();
  ASSERT_TRUE(StepUntil([&] { return !before; }, kills(5).winDelay + 0.5f));
  Step(2);
  EXPECT_EQ(engine.activeSceneName(), kMenuLevelScene);
  EXPECT_EQ(store.GetInt(keys::kLevelsNew), 6);
  EXPECT_EQ(store.GetInt(keys::kLevelSec), 6);
  // The 1000 from before plus the level's reward of 400.
  EXPECT_EQ(store.GetInt(keys::kCoins), 1400);
  EXPECT_GE(store.GetInt(keys::kCoin), 2 * KarakterHareket::kMinReward)
      << "the arrests paid the balance too";
  EXPECT_EQ(setUpLevel(), 6);
  EXPECT_EQ(TextAt("LevelCanvas/levelBelirt"), "Mission 6");
  EXPECT_EQ(count(), "0 / 3");
}

TEST_F(LevelSceneTest, ASuspectGoneWithoutAnArrestIsNoKill) {
  Progress(1, 1);
  Load(kMenuLevelScene);
  ASSERT_EQ(kills(1).sentOut().size(), 1u);
  // Takes the suspect away with no hit and so no reward. The 5 s that follow outlast the 3 s an
  // arrest needs to pay out, so a late count would show.
  engine.Destroy(&kills(1).sentOut()[0]->object());
  Seconds(5.f);
  EXPECT_EQ(count(), "0 / 1");
  EXPECT_FALSE(kills(1).won());
  EXPECT_EQ(store.GetInt(keys::kLevelsNew), 1);
}

TEST_F(LevelSceneTest, APatrolLevelIsWonByDrivingIntoItsPoint) {
  for (int n : {3, 4}) {
    Progress(n, n);
    Load(kMenuLevelScene);
    ASSERT_EQ(setUpLevel(), n);
    // Dies with the reload after the win. The last use is winDelay in the wait below, read before
    // that wait begins to step; after it only n is used.
    LevelKills& level = kills(n);
    EXPECT_EQ(level.target, 0);
    EXPECT_TRUE(level.sentOut().empty());
    ASSERT_TRUE(level.patrolPoint);
    EXPECT_TRUE(level.patrolPoint->activeInHierarchy());
    Seconds(1.f);
    EXPECT_FALSE(level.won()) << "a target of 0 is not won by standing still";

    // Puts the car straight onto the point, 0.8 m up to keep its body clear of the road.
    car().SetPosition(level.patrolPoint->position() + Vec3(0.f, 0.8f, 0.f));
    ASSERT_TRUE(StepUntil([&] { return level.won(); }, 1.f)) << n;
    EXPECT_TRUE(completeShown());
    ASSERT_TRUE(
        StepUntil([&] { return store.GetInt(keys::kLevelsNew) == n + 1; }, level.winDelay + 0.5f));
    Step(2);
    EXPECT_EQ(setUpLevel(), n + 1);
  }
}

// The marker and the arrow over the car point at the nearest of the level's suspects still
// free; a patrol level's at its point; a won level's at nothing.
TEST_F(LevelSceneTest, TheGuidancePointsAtTheLevelsSuspectsOneAfterAnotherOrAtItsPatrolPoint) {
  Progress(5, 5);
  Load(kMenuLevelScene);
  Seconds(0.5f);
  MissionWaypoint* wp = engine.FindFirst<MissionWaypoint>();
  ASSERT_NE(wp, nullptr);
  SceneObject* arrow = wp->object().FindChild("TargetArrow");
  ASSERT_NE(arrow, nullptr);
  ASSERT_EQ(kills(5).sentOut().size(), 2u);
  auto markerOf = [&](std::size_t i) { return kills(5).sentOut()[i]->target.get(); };
  // Which suspect is nearest depends on where they have run, so either is accepted and the rest of
  // the test works from the one found.
  SceneObject* first = wp->target.get();
  ASSERT_TRUE(first == markerOf(0) || first == markerOf(1)) << "at one of the level's suspects";
  EXPECT_TRUE(At("LevelCanvas/TargetMarker").activeSelf());
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_EQ(arrow->Get<TargetArrow>()->target.get(), first);

  // Ram the one it points at: its marker goes with the arrest, the other one is next.
  for (const Ref<KarakterHareket>& k : kills(5).sentOut())
    if (k->target.get() == first) Ram(*k);
  // Far less than the 3 s to the payout, so the guidance has to move on at the hit, not at the
  // reward.
  Seconds(0.2f);
  SceneObject* other = first == markerOf(0) ? markerOf(1) : markerOf(0);
  EXPECT_EQ(wp->target.get(), other);

  Progress(3, 3);  // a patrol
  Load(kMenuLevelScene);
  Seconds(0.5f);
  // Looked up again because the load replaced the scene the first one belonged to.
  wp = engine.FindFirst<MissionWaypoint>();
  ASSERT_NE(wp, nullptr);
  ASSERT_NE(wp->target.get(), nullptr);
  EXPECT_EQ(wp->target->Path(), "Levels/Level3/PatrolPoint");
  // Reports the point as reached without driving there; the drive itself has its own test.
  kills(3).PatrolReached();
  Seconds(0.2f);
  EXPECT_FALSE(At("LevelCanvas/TargetMarker").activeSelf()) << "won: nothing left to find";
}

TEST_F(LevelSceneTest, LevelThreeStartsAtTheStationAndTheOthersAtTheirOwnCrossing) {
  Progress(3, 3);
  Load(kMenuLevelScene);
  // Positions are kept as values, since each load replaces the car.
  const Vec3 station = car().position();
  Progress(4, 4);
  Load(kMenuLevelScene);
  const Vec3 four = car().position();
  Progress(5, 5);
  Load(kMenuLevelScene);
  EXPECT_GT(glm::length(four - station), 10.f);
  EXPECT_GT(glm::length(car().position() - four), 10.f);
  EXPECT_EQ(set().player.get(), nullptr) << "the set's own start table is not used";
}

TEST_F(LevelSceneTest, PastTheLastLevelTheSetGoesBackToTheMenuShowingTheCoinsEarned) {
  Progress(20, 20);
  // With the last level's 400 this makes the 8000 the menu shows.
  store.SetInt(keys::kCoins, 7600);
  Load(kMenuLevelScene);
  ASSERT_EQ(setUpLevel(), 20);
  RamAll(20);
  // 8 s has to cover the 3 s to the payout, the pause after the win and the change of scene.
  ASSERT_TRUE(StepUntil([&] { return engine.activeSceneName() == "Menu"; }, 8.f));
  Step(2);
  EXPECT_EQ(store.GetInt(keys::kLevelsNew), 21);
  EXPECT_EQ(TextAt("MenuCanvas/CoinsBadge/coin"), "8000");
  EXPECT_EQ(TextAt("MenuCanvas/PlayButton/Text"), "ALL MISSIONS DONE");
}

TEST_F(LevelSceneTest, TheMenuButtonLeavesWithoutCountingTheLevel) {
  Progress(2, 2);
  Load(kMenuLevelScene);
  // Leaves from a stopped clock: the click must work at time scale 0 and put it back to 1, or the
  // menu would come up frozen.
  engine.time().timeScale = 0.f;
  ASSERT_TRUE(At("LevelCanvas/MenuButton").Get<Button>()->Click());
  Step(2);
  EXPECT_EQ(engine.activeSceneName(), "Menu");
  EXPECT_EQ(engine.time().timeScale, 1.f);
  EXPECT_EQ(store.GetInt(keys::kLevelsNew), 2);
  EXPECT_EQ(TextAt("MenuCanvas/PlayButton/Text"), "PLAY MISSION 2");
}

}  // namespace
}  // namespace pc
