// The numbered missions and the parking mission as the gameplay scene builds them: one
// objective, one countdown and one final screen per mission, a stored mission number the
// series does not have, the fly-in cut short by a key or a tap, the parking mission's own
// label, and where a fire mission's fire burns.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Text.hpp"
#include "game/city/CityLayout.hpp"
#include "game/gameplay/action/LevelCamera.hpp"
#include "game/gameplay/flow/FinishNew.hpp"
#include "game/gameplay/flow/Genel.hpp"
#include "game/gameplay/flow/LevelText.hpp"
#include "game/gameplay/missions/Checkpoint.hpp"
#include "game/gameplay/missions/ParkingMission.hpp"
#include "game/gameplay/missions/Timeleft.hpp"
#include "scenes/city/CityBuilder.hpp"
#include "scenes/oyun/OyunMissions.hpp"
#include "scenes/oyun/OyunProps.hpp"
#include "tests/scenes/oyun/MissionScene.hpp"

namespace pc {
namespace {

using test::MissionScene;

const char* const kCar = "Cars/test/PoliceCar1";

struct OyunMissionsTest : MissionScene {
  SceneObject& Car() { return *engine.Find(kCar); }
  FinishNew* Finish() {
    SceneObject* t = engine.FindWithTag("Target");
    return t ? t->Get<FinishNew>() : nullptr;
  }
  std::string TextAt(const std::string& path) {
    SceneObject* o = engine.FindByPathIncludingInactive(path);
    const Text* t = o ? o->Get<Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  // At the wheel, `back` metres short of `target` on `heading`, at speed with the
  // accelerator held until `done`.
  template <class F>
  bool DriveInto(const Vec3& target, const Vec3& heading, F done, float back = 12.f) {
    SceneObject& car = Car();
    const Vec3 d = glm::normalize(Vec3(heading.x, 0.f, heading.z));
    car.SetPositionAndRotation(Vec3(target.x, car.position().y, target.z) - d * back,
                               LookRotation(d));
    car.Get<Rigidbody>()->SetVelocity(d * 10.f);
    input->KeyDown("Up");
    const bool ok = RunUntil(done, 6.0);
    input->KeyUp("Up");
    return ok;
  }
};

// A checkpoint mission is one mission: its gates lead to the mission's finish, where the
// final gate counts the run and pays its bonus on the mission's own finish screen; there is
// one countdown and one label; the next mission follows.
class CheckpointMissionTest : public OyunMissionsTest, public ::testing::WithParamInterface<int> {};

TEST_P(CheckpointMissionTest, GatesLeadToTheFinishAndTheWinMovesTheSeriesOn) {
  const int mission = GetParam();
  store.SetInt(keys::kCoin, 100);
  Start(keys::kModeCheckpoint, mission);
  EXPECT_EQ(CountActive<FinishNew>(), 1);
  EXPECT_EQ(CountActive<Timeleft>(), 0) << "one countdown: the mission's";
  EXPECT_TRUE(engine.FindAll<LevelText>(true).empty()) << "one label: the mission's";
  const std::string level = "Levels/Level" + std::to_string(mission);
  CheckpointRun* run = engine.Find(level + "/CheckpointRun")->Get<CheckpointRun>();
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(run->gates.size(), 4u);
  EXPECT_FALSE(Active("FireNew")) << "no fire to put out on a checkpoint run";
  FinishNew* finish = Finish();
  const int32_t reward = finish->VerilecekCoin;
  const int32_t bonus = 150 + 10 * mission;
  engine.FindFirst<Genel>()->DurumDegistirGenel();
  RunSeconds(10.5);  // the fly-in

  for (std::size_t k = 0; k < run->gates.size(); ++k) {
    SCOPED_TRACE(k);
    SceneObject* gate = run->NextTarget();
    ASSERT_EQ(gate, &run->gates[k]->object());
    ASSERT_TRUE(DriveInto(gate->position(), gate->forward(),
                          [&] { return run->gatesPassed() == static_cast<int>(k) + 1; }));
    if (k + 1 < run->gates.size()) {
      EXPECT_FALSE(finish->completed());
    }
  }
  EXPECT_TRUE(finish->completed()) << "the final gate is the finish";
  Run(5);
  EXPECT_EQ(store.GetInt(keys::kLevels), mission + 1);
  EXPECT_EQ(store.GetInt(keys::kCheckpoint), 1) << "the run is counted";
  EXPECT_EQ(store.GetInt(keys::kCoin), 100 + reward + bonus)
      << "the mission's reward and the run's bonus";
  EXPECT_TRUE(On("Screens/FinishScreen"));
  EXPECT_TRUE(On("Screens/FinishScreen/Box/CheckpointBonus"));
  EXPECT_EQ(TextAt("Screens/FinishScreen/Box/CheckpointBonus/Value"), std::to_string(bonus));
  EXPECT_FALSE(On("Screens/CheckpointFinal")) << "no second final screen";
  // Long after the countdown would have run out, nothing claims the time is up.
  RunSeconds(130);
  EXPECT_FALSE(On("Screens/TimeOver"));
  EXPECT_FALSE(On("Screens/Failed"));

  const int before = builds;
  ASSERT_TRUE(engine.CallHandler(*engine.Find("Manager"), "TriggerGorevBitti"));
  ASSERT_TRUE(RunUntil(
      [&] { return builds > before && Active("Levels/Level" + std::to_string(mission + 1)); }, 5));
  Run(2);
  EXPECT_EQ(TextAt("Canvas1/MissionText"), "MISSION " + std::to_string(mission + 1));
}

INSTANTIATE_TEST_SUITE_P(Missions, CheckpointMissionTest, ::testing::Values(3, 12));

TEST_F(OyunMissionsTest, DrivingStraightToTheFinishWinsTheMissionWithoutTheRunsBonus) {
  store.SetInt(keys::kCoin, 0);
  Start(keys::kModeCheckpoint, 3);
  FinishNew* finish = Finish();
  engine.FindFirst<Genel>()->DurumDegistirGenel();
  RunSeconds(10.5);
  const Vec3 to = finish->object().position() - Car().position();
  ASSERT_TRUE(DriveInto(finish->object().position(), to, [&] { return finish->completed(); }));
  Run(5);
  EXPECT_EQ(store.GetInt(keys::kLevels), 4);
  EXPECT_EQ(store.GetInt(keys::kCheckpoint), 0) << "the gates were skipped";
  EXPECT_EQ(store.GetInt(keys::kCoin), finish->VerilecekCoin);
  EXPECT_TRUE(On("Screens/FinishScreen"));
  EXPECT_FALSE(On("Screens/FinishScreen/Box/CheckpointBonus"));
}

// A stored mission number beyond the series (an edited or older save): no level object,
// so no finish, countdown, fire or failure; the car stays the player's.
TEST_F(OyunMissionsTest, AMissionNumberBeyondTheSeriesRunsWithoutMissionObjects) {
  Start(keys::kModeCheckpoint, 30);
  EXPECT_EQ(CountActive<FinishNew>(), 0);
  EXPECT_EQ(CountActive<Timeleft>(), 0);
  EXPECT_FALSE(Active("FireNew"));
  EXPECT_EQ(engine.FindWithTag("Target"), nullptr);
  RunSeconds(45);
  EXPECT_FALSE(Car().Get<Rigidbody>()->isKinematic());
  EXPECT_FALSE(On("Screens/TimeOver"));
  EXPECT_FALSE(On("Screens/Failed"));
  engine.FindFirst<Genel>()->DurumDegistirGenel();
  input->KeyDown("Up");
  RunSeconds(2);
  input->KeyUp("Up");
  EXPECT_GT(glm::length(Car().Get<Rigidbody>()->velocity()), 3.f) << "the car drives";
}

// The fly-in cut short by Space, Enter or a tap ends as the full fly-in does: the
// interface back, the news gone, the main camera drawing, and the mission's countdown
// starting in full there.
struct SkipCase {
  const char* name;
  const char* key;  // null: a tap in the middle of the screen
};
void PrintTo(const SkipCase& c, std::ostream* os) {
  *os << c.name;
}

class FlyInSkipTest : public OyunMissionsTest, public ::testing::WithParamInterface<SkipCase> {
 protected:
  struct State {
    bool canvas, news, skipButton, introOver;
    float farClip, countdown;
  };
  State Now() {
    const Camera* main = engine.FindWithTag("MainCamera")->Get<Camera>();
    return {On("Canvas1"),
            On("NewsCanvas/BreakingNew"),
            On("NewsCanvas/SkipIntro"),
            engine.FindFirst<LevelCamera>()->introOver(),
            main->farClip,
            Finish()->remainingTime()};
  }
};

TEST_P(FlyInSkipTest, EndsAtOnceInTheStateOfTheFullFlyIn) {
  Start(keys::kModeCheckpoint, 1);
  const float full = Finish()->remainingTime();
  RunSeconds(2);
  EXPECT_TRUE(On("NewsCanvas/SkipIntro"));
  EXPECT_FALSE(Now().introOver);
  EXPECT_FLOAT_EQ(Finish()->remainingTime(), full) << "the countdown waits for the fly-in";
  if (GetParam().key) {
    Tap(GetParam().key);
  } else {
    input->PointerDown(0, {960.f, 540.f});
    Run(1);
    input->PointerUp(0, {960.f, 540.f});
    Run(1);
  }
  const State skipped = Now();
  EXPECT_TRUE(skipped.introOver);
  EXPECT_TRUE(skipped.canvas);
  EXPECT_FALSE(skipped.news);
  EXPECT_FALSE(skipped.skipButton);
  EXPECT_EQ(skipped.farClip, 300.f);
  EXPECT_NEAR(skipped.countdown, full, 0.05f) << "the countdown starts at the cut, in full";
  RunSeconds(3);
  EXPECT_NEAR(Finish()->remainingTime(), full - 3.f, 0.1f);
  RunSeconds(6);  // past the 10 s the fly-in would have lasted: nothing changes back
  EXPECT_TRUE(On("Canvas1"));
  EXPECT_FALSE(On("NewsCanvas/BreakingNew"));
  EXPECT_NEAR(Finish()->remainingTime(), full - 9.f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Ways, FlyInSkipTest,
                         ::testing::Values(SkipCase{"Space", "Space"}, SkipCase{"Enter", "Return"},
                                           SkipCase{"Tap", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OyunMissionsTest, TheFullFlyInStartsTheCountdownInFullAtItsEnd) {
  Start(keys::kModeCheckpoint, 1);
  const float full = Finish()->remainingTime();
  RunSeconds(9.9);
  EXPECT_FLOAT_EQ(Finish()->remainingTime(), full);
  EXPECT_FALSE(On("Canvas1"));
  RunSeconds(0.3);
  EXPECT_TRUE(On("Canvas1"));
  EXPECT_FALSE(On("NewsCanvas/SkipIntro"));
  EXPECT_EQ(engine.FindWithTag("MainCamera")->Get<Camera>()->farClip, 300.f);
  EXPECT_NEAR(Finish()->remainingTime(), full - 0.2f, 0.05f);
  Tap("Space");  // too late to skip: nothing happens
  EXPECT_TRUE(On("Canvas1"));
}

// A parking mission names itself: its own number on the plate and on the finish screen,
// no numbered mission's and no second level label.
TEST_F(OyunMissionsTest, AParkingMissionShowsItsOwnNumberOnThePlateAndTheFinishScreen) {
  Start(keys::kModeParking, /*level=*/5, /*parkLevel=*/3);
  EXPECT_TRUE(engine.FindAll<LevelText>(true).empty());
  EXPECT_EQ(TextAt("Canvas1/MissionText"), "MISSION 3");
  EXPECT_EQ(TextAt("Screens/FinishScreen/Box/Mission"), "MISSION 3");
  RunSeconds(10.5);
  SceneObject& car = Car();
  const Vec3 bay = engine.Find("ParkCity/FreeBay")->position();
  car.SetPosition(Vec3(bay.x, car.position().y, bay.z));
  car.Get<Rigidbody>()->SetVelocity(Vec3(0.f));
  ASSERT_TRUE(RunUntil([&] { return car.Get<ParkingMission>()->isMissionCompleted(); }, 5));
  Run(2);
  EXPECT_EQ(store.GetInt(keys::kLevelsPark), 4);
  EXPECT_TRUE(On("Screens/FinishScreen"));
  EXPECT_EQ(TextAt("Screens/FinishScreen/Box/Mission"), "MISSION 3")
      << "the mission just completed";
  EXPECT_EQ(TextAt("Canvas1/MissionText"), "MISSION 3");
}

// --- Content -------------------------------------------------------------------------

// The game's city and its mission plans, built into a scene of their own.
struct PlannedCity : ::testing::Test {
  Engine engine;
  CityInfo city;
  std::array<LevelPlan, kLevelObjects> plans;
  std::array<std::vector<SceneObject*>, kLevelObjects> firePlaces;
  PlannedCity() {
    log::SetEchoToStderr(false);
    engine.RegisterScene("City", [this](Scene& s) {
      city = BuildCity(s, LoadCityLayout());
      plans = PlanLevels(city);
      for (int n = 0; n < kLevelObjects; ++n) {
        const LevelPlan& plan = plans[static_cast<std::size_t>(n)];
        firePlaces[static_cast<std::size_t>(n)] =
            LevelFirePlaces(s, plan, FirePlaces(s, city, {plan.start, plan.finish, plan.motorway}));
      }
    });
    engine.LoadScene("City");
    engine.Frame(0.02);
  }

  static float Along(const LevelPlan& p) {
    float total = 0.f;
    Vec3 a = p.start;
    for (const Vec3& b : p.route) total += glm::length(Vec2(b.x - a.x, b.z - a.z)), a = b;
    return total;
  }
  static float Countdown(const LevelPlan& p) {
    return std::clamp(glm::length(Vec2(p.finish.x - p.start.x, p.finish.z - p.start.z)) / 3.f, 20.f,
                      120.f);
  }
};

// The shipped table plans every mission; a table whose missions could not be read (bad
// content, reported at start) plans none, so that the scene runs without mission objects
// rather than with a wrong mission.
TEST_F(PlannedCity, OnlyATableWithEveryMissionPlansThem) {
  for (const LevelPlan& p : plans) EXPECT_TRUE(p.planned);
  EXPECT_EQ(plans[7].flyIn.farClip, Missions().flyIn.farClip);
  MissionTable broken = Missions();
  broken.missions.pop_back();
  for (const LevelPlan& p : PlanLevels(city, broken)) {
    EXPECT_FALSE(p.planned);
    EXPECT_TRUE(p.route.empty());
  }
}

// Every finish lies ahead of the start or round one corner, on the roads, and its
// countdown leaves a cautious new player (8 m/s on average along the roads, a quarter of a
// minute to find the car and to go wrong once) time to spare; a fire mission besides has
// half a minute for the fire. (Driven by keys, the missions leave more: MissionDriveTest.)
TEST_F(PlannedCity, EveryMissionIsWithinReachOfItsCountdown) {
  for (int n = 1; n < kLevelObjects; ++n) {
    SCOPED_TRACE(n);
    const LevelPlan& p = plans[static_cast<std::size_t>(n)];
    ASSERT_FALSE(p.route.empty());
    EXPECT_LE(p.route.size(), 2u) << "at most one turn";
    EXPECT_EQ(p.route.back(), p.finish);
    const float fire = p.kind == LevelKind::Fire ? 30.f : 0.f;
    EXPECT_GE(Countdown(p), 15.f + Along(p) / 8.f + fire);
    if (p.kind == LevelKind::Checkpoints) {
      ASSERT_EQ(p.checkpoints.size(), 4u);
      EXPECT_EQ(p.checkpoints.back(), p.finish) << "the final gate is the finish";
    }
  }
}

// A fire mission's fire burns on its way (beside the route, between a quarter and three
// quarters of it), the motorway's in its lane ahead; the other missions have none.
TEST_F(PlannedCity, AFireMissionsFireBurnsOnItsWay) {
  for (int n = 1; n < kLevelObjects; ++n) {
    SCOPED_TRACE(n);
    const LevelPlan& p = plans[static_cast<std::size_t>(n)];
    const std::vector<SceneObject*>& places = firePlaces[static_cast<std::size_t>(n)];
    if (p.kind != LevelKind::Fire) {
      EXPECT_TRUE(places.empty());
      continue;
    }
    ASSERT_FALSE(places.empty());
    for (SceneObject* place : places) {
      // Distance to the route's segments, and how far along it the place lies.
      float best = 1e9f, at = 0.f, along = 0.f;
      Vec3 a = p.start;
      for (const Vec3& b : p.route) {
        const Vec2 ab(b.x - a.x, b.z - a.z),
            ap(place->position().x - a.x, place->position().z - a.z);
        const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.f, 1.f);
        const float d = glm::length(ap - ab * t);
        if (d < best) best = d, at = along + t * glm::length(ab);
        along += glm::length(ab);
        a = b;
      }
      EXPECT_LE(best, 10.f) << place->Path();
      EXPECT_GE(at, 0.25f * along - 0.5f);
      EXPECT_LE(at, 0.75f * along + 0.5f);
      if (p.motorway) {
        EXPECT_LT(place->position().z, 0.f) << "on the motorway, south of the grid";
      }
    }
  }
}

TEST_F(OyunMissionsTest, OnlyAFireMissionHasAFire) {
  Start(keys::kModeCheckpoint, 1);
  EXPECT_FALSE(Active("FireNew"));
  EXPECT_FALSE(On("Canvas1/DistancePanel"));
}

}  // namespace
}  // namespace pc
