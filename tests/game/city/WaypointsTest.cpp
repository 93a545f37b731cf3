// Traffic cars on their loops: the speed ramp, the route, the wheels, stopping and driving
// on for other cars, the player and the lights' volumes, the horn, and bad content, with
// real Bullet triggers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Log.hpp"
#include "tests/game/city/TrafficWorld.hpp"

namespace pc {
namespace {

using test::kCarLength;
using test::kDt;
using test::TrafficCar;
using test::TrafficWorld;

constexpr float kDtF = static_cast<float>(kDt);

// Log lines that contain `text`.
std::size_t Lines(const LogCapture& log, const std::string& text) {
  std::size_t n = 0;
  for (const LogLine& l : log.lines()) n += l.text.find(text) != std::string::npos;
  return n;
}

// A straight road north along x = 0, far enough never to reach its end in a test.
struct WaypointsTest : ::testing::Test {
  TrafficWorld w;
  std::vector<Ref<SceneObject>> Road() { return w.Route("Road", {{0.f, 0.f, 1000.f}}); }
};

TEST_F(WaypointsTest, DrivesItsLoopRampingUpToTheLimitAndTurningToEachPoint) {
  // A square loop, 40 m a side, driven from its south-west corner.
  TrafficCar t = w.Car(
      "Car", {0.f, 0.f, 0.f},
      w.Route("Loop", {{0.f, 0.f, 40.f}, {40.f, 0.f, 40.f}, {40.f, 0.f, 0.f}, {0.f, 0.f, 0.f}}));
  t.ai->maxSpeed = 10.f;
  w.Step();
  EXPECT_NEAR(t.ai->speed, 2.f * kDtF, 1e-5f) << "hizArtis 2 per second from a standstill";
  w.Seconds(4.98);
  EXPECT_NEAR(t.ai->speed, 10.f, 1e-3f);
  w.Seconds(2.0);
  EXPECT_FLOAT_EQ(t.ai->speed, 10.f) << "never past maxSpeed";

  std::set<int> seen;
  float maxOff = 0.f;
  int southbound = 0;
  for (int i = 0; i < 1000; ++i) {  // 20 s: one lap and a bit
    w.Step();
    seen.insert(t.ai->current);
    const Vec3 p = t.car->position();
    // On the square's edges all the way, but for the corners it cuts inside WPradius:
    // the distance to the nearest edge.
    const float off =
        std::min({std::fabs(p.x), std::fabs(p.x - 40.f), std::fabs(p.z), std::fabs(p.z - 40.f)});
    maxOff = std::max(maxOff, off);
    EXPECT_FLOAT_EQ(p.y, 0.f);
    // Mid-way down the east edge, turned to face south.
    if (t.ai->current == 2 && p.z > 8.f && p.z < 28.f) {
      ++southbound;
      EXPECT_LT(t.car->forward().z, -0.99f) << "at z " << p.z;
    }
  }
  EXPECT_EQ(seen.size(), 4u) << "every point in turn, and round again";
  EXPECT_LT(maxOff, 1.5f);
  EXPECT_GT(southbound, 50);
}

// The speed update: what one frame does from a given state.
struct SpeedCase {
  const char* name;
  float speed, maxSpeed;
  bool hiz;
  float expected;
};

class SpeedUpdateTest : public WaypointsTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedUpdateTest, OneFrame) {
  const SpeedCase& k = GetParam();
  TrafficCar t = w.Car("Car", {0.f, 0.f, 0.f}, Road());
  t.ai->speed = k.speed;
  t.ai->maxSpeed = k.maxSpeed;
  t.ai->hiz = k.hiz;
  t.ai->hizEvet = k.hiz;
  w.Step();
  EXPECT_NEAR(t.ai->speed, k.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedUpdateTest,
    ::testing::Values(SpeedCase{"Accelerates", 5.f, 20.f, false, 5.f + 2.f * kDtF},
                      SpeedCase{"CappedAtTheLimit", 19.99f, 20.f, false, 20.f},
                      SpeedCase{"ALoweredLimitCapsAtOnce", 20.f, 8.f, false, 8.f},
                      SpeedCase{"Brakes", 10.f, 20.f, true, 10.f - 25.f * kDtF},
                      SpeedCase{"BrakesToAStandstillNotBelow", 0.3f, 20.f, true, 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaypointsTest, ArabaHareketEtDropsAFasterCarToEightInTheNextFrame) {
  TrafficCar t = w.Car("Car", {0.f, 0.f, 0.f}, Road());
  t.ai->speed = 20.f;
  w.Step();
  ASSERT_FLOAT_EQ(t.ai->speed, 20.f);
  ASSERT_TRUE(t.car->Get<Waypoints>()->Invoke("ArabaHareketEt"));
  w.Step();
  EXPECT_FLOAT_EQ(t.ai->speed, 8.f);
  EXPECT_FLOAT_EQ(t.ai->maxSpeed, 8.f);

  t.ai->ArabayiDurdur();
  const Vec3 at = t.car->position();
  w.Seconds(1.0);
  EXPECT_FLOAT_EQ(t.ai->speed, 0.f);
  EXPECT_EQ(t.car->position(), at) << "halted until maxSpeed is raised";
}

TEST_F(WaypointsTest, AStopRequestReachesTheSpeedFromTheNextFrameOn) {
  TrafficCar t = w.Car("Car", {0.f, 0.f, 0.f}, Road());
  t.ai->speed = 10.f;
  t.ai->maxSpeed = 10.f;
  w.Step();
  t.ai->hizEvet = true;  // as a trigger callback would set it
  w.Step();
  EXPECT_FLOAT_EQ(t.ai->speed, 10.f) << "this frame still drives";
  EXPECT_TRUE(t.ai->hiz);
  w.Step();
  EXPECT_NEAR(t.ai->speed, 10.f - 25.f * kDtF, 1e-4f);
}

TEST_F(WaypointsTest, WheelsSpinAt250DegreesASecondAboutTheChosenAxisUntilStopped) {
  for (float tekerSec : {0.f, 1.f}) {
    TrafficCar t =
        w.Car("Car" + std::to_string(static_cast<int>(tekerSec)), {0.f, 0.f, 0.f}, Road());
    t.ai->tekerSec = tekerSec;
    t.ai->maxSpeed = 0.f;  // the spin does not depend on the speed
    w.Step(10);            // 0.2 s: 50 degrees
    const Vec3 axis = tekerSec == 0.f ? Right() : Up();
    for (SceneObject* wheel : t.wheels)
      EXPECT_LT(Angle(wheel->localRotation(), AngleAxis(50.f, axis)), 0.01f)
          << "tekerSec " << tekerSec;
    t.ai->TekeriDurdur();
    const Quat held = t.wheels[0]->localRotation();
    w.Step(10);
    EXPECT_EQ(t.wheels[0]->localRotation(), held);
    t.ai->TekeriHareketEt();
    w.Step();
    EXPECT_NE(t.wheels[0]->localRotation(), held);
    t.car->SetActive(false);
  }
}

// --- Stopping and driving on --------------------------------------------------------------

// How the car standing ahead goes away.
enum class Gone { DrivesOff, SwitchedOff, ParentSwitchedOff, Destroyed };

class CarAheadTest : public WaypointsTest, public ::testing::WithParamInterface<Gone> {};

TEST_P(CarAheadTest, ACarWaitingBehindAnotherDrivesOnOnceItIsGone) {
  SceneObject& group = w.engine.CreateObject("AheadGroup");
  TrafficCar ahead = w.Car("Ahead", {0.f, 0.f, 30.f}, Road());
  ahead.car->SetParent(&group);
  ahead.ai->ArabayiDurdur();  // broken down in the lane
  TrafficCar behind = w.Car("Behind", {0.f, 0.f, 0.f}, Road());
  behind.ai->maxSpeed = 10.f;
  w.Seconds(10.0);
  EXPECT_FLOAT_EQ(behind.ai->speed, 0.f);
  EXPECT_TRUE(behind.ai->hizEvet);
  EXPECT_TRUE(behind.ai->tekerYeni) << "the wheels stand too";
  const float gap = ahead.car->position().z - behind.car->position().z;
  EXPECT_GT(gap, kCarLength);                     // never into it
  EXPECT_LT(gap, kCarLength + test::kLookAhead);  // but where its volume reaches

  switch (GetParam()) {
    case Gone::DrivesOff:
      ahead.ai->ArabaHareketEt();
      ahead.ai->speed = 8.f;
      break;
    case Gone::SwitchedOff: ahead.car->SetActive(false); break;
    case Gone::ParentSwitchedOff: group.SetActive(false); break;
    case Gone::Destroyed: w.engine.Destroy(ahead.car); break;
  }
  w.Seconds(3.0);
  EXPECT_FALSE(behind.ai->hizEvet);
  EXPECT_GT(behind.ai->speed, 1.f) << "it drives on";
}

INSTANTIATE_TEST_SUITE_P(Ways, CarAheadTest,
                         ::testing::Values(Gone::DrivesOff, Gone::SwitchedOff,
                                           Gone::ParentSwitchedOff, Gone::Destroyed),
                         [](const auto& info) {
                           switch (info.param) {
                             case Gone::DrivesOff: return std::string("DrivesOff");
                             case Gone::SwitchedOff: return std::string("SwitchedOff");
                             case Gone::ParentSwitchedOff: return std::string("ParentSwitchedOff");
                             default: return std::string("Destroyed");
                           }
                         });

TEST_F(WaypointsTest, ACarHeldAtRedDrivesOffWhenAGreenVolumeIsEnabledOverIt) {
  TrafficCar t = w.Car("Car", {0.f, 0.f, 0.f}, Road());
  t.ai->maxSpeed = 10.f;
  SceneObject& stop = w.Volume("TrafikDur", {0.f, 1.f, 20.f});
  // The go volume covers the stop line and the cars waiting at it.
  SceneObject& go = w.Volume("TrafikGec", {0.f, 1.f, 14.f}, {4.f, 2.f, 14.f});
  go.SetActive(false);
  w.Seconds(8.0);
  ASSERT_FLOAT_EQ(t.ai->speed, 0.f) << "held at red";
  const float heldAt = t.car->position().z;
  EXPECT_LT(heldAt, 20.f);

  // Green: the stop volume goes, the go volume comes on over the standing car.
  stop.SetActive(false);
  go.SetActive(true);
  w.Seconds(2.0);
  EXPECT_FALSE(t.ai->hizEvet);
  EXPECT_GT(t.car->position().z, heldAt + 1.f);
}

TEST_F(WaypointsTest, LeavingAStopOrGoVolumeChangesNothing) {
  TrafficCar t = w.Car("Car", {0.f, 0.f, 0.f}, Road());
  t.ai->maxSpeed = 10.f;
  w.Volume("TrafikGec", {0.f, 1.f, 12.f});
  w.Seconds(4.0);
  EXPECT_FALSE(t.ai->hizEvet);
  t.ai->hizEvet = true;  // stopped by something else meanwhile
  w.Seconds(3.0);        // and out of the go volume by now
  EXPECT_TRUE(t.ai->hizEvet) << "leaving the go volume does not drive it";
}

TEST_F(WaypointsTest, ACarHeldAtRedDrivesOffWhenTheCarOrPlayerInItsVolumeLeaves) {
  // The last event wins: a car stopped at red with someone in its volume drives off when
  // that one leaves, although the light is still red.
  for (const char* tag : {"BotCar", "Player", "Oyuncu"}) {
    TrafficWorld world;
    TrafficCar t = world.Car("Car", {0.f, 0.f, 0.f}, world.Route("Road", {{0.f, 0.f, 1000.f}}));
    t.ai->maxSpeed = 10.f;
    world.Volume("TrafikDur", {0.f, 1.f, 20.f});
    world.Seconds(8.0);
    ASSERT_FLOAT_EQ(t.ai->speed, 0.f) << tag;
    SceneObject& other = world.PatrolCar(t.car->position() + Vec3(0.f, 0.f, 6.f), tag);
    world.Seconds(1.0);
    EXPECT_TRUE(t.ai->hizEvet) << tag;
    other.SetPosition({30.f, 0.f, 0.f});  // away across the verge
    world.Seconds(1.0);
    EXPECT_FALSE(t.ai->hizEvet) << tag;
    EXPECT_GT(t.ai->speed, 0.f) << tag << ": drives off though the light is still red";
  }
}

TEST_F(WaypointsTest, AnUntaggedBodyInTheVolumeChangesNothing) {
  TrafficCar t = w.Car("Car", {0.f, 0.f, 0.f}, Road());
  w.PatrolCar({0.f, 0.f, 12.f}, "");
  w.Seconds(4.0);
  EXPECT_FALSE(t.ai->hizEvet);
  EXPECT_GT(t.car->position().z, 12.f) << "drove through it: a kinematic car is not pushed";
}

// --- The horn ---------------------------------------------------------------------------

TEST_F(WaypointsTest, HornsForThePatrolCarAtOnceThenNoMoreThanOnceIn20Seconds) {
  TrafficCar t = w.Car("Car", {0.f, 0.f, 0.f}, Road());
  t.ai->maxSpeed = 0.f;  // stands; the patrol car comes and goes in front of it
  SceneObject& patrol = w.PatrolCar({30.f, 0.f, 0.f});
  const Vec3 inFront{0.f, 0.f, kCarLength * 0.5f + 3.f};
  auto visit = [&] {
    patrol.SetPosition(inFront);
    w.Step(5);
    EXPECT_TRUE(t.ai->hizEvet);
    patrol.SetPosition({30.f, 0.f, 0.f});
    w.Step(5);
    EXPECT_FALSE(t.ai->hizEvet);
  };
  w.Step();
  visit();  // at 0.1 s of the scene
  EXPECT_EQ(w.Horns(), 1) << "the first horn may sound as soon as the scene starts";
  EXPECT_EQ(t.ai->hornsSounded(), 1);
  const double first = t.ai->sonCalmaZamani();
  EXPECT_LT(first, 0.2);
  w.Seconds(10.0);
  visit();
  EXPECT_EQ(w.Horns(), 1) << "10 s later: too soon";
  w.Seconds(9.5);  // 19.9 s after the first, when the patrol car arrives
  visit();
  EXPECT_EQ(w.Horns(), 1) << "19.9 s: still too soon";
  w.Seconds(0.3);
  visit();
  EXPECT_EQ(w.Horns(), 2);
  EXPECT_GE(t.ai->sonCalmaZamani() - first, 20.0);
}

TEST_F(WaypointsTest, OnlyThePatrolCarsSolidBodySetsOffTheHornButAnyPlayerVolumeStopsTheCar) {
  TrafficCar t = w.Car("Car", {0.f, 0.f, 0.f}, Road());
  t.ai->maxSpeed = 0.f;
  // A trigger tagged "Player" (as a patrol car's zone would be, were it tagged).
  SceneObject& zone = w.Volume("Player", {0.f, 1.f, kCarLength * 0.5f + 2.f});
  w.Step(3);
  EXPECT_TRUE(t.ai->hizEvet) << "it stops the car";
  EXPECT_EQ(w.Horns(), 0) << "but is not the car's body";
  zone.SetActive(false);
  w.Step(3);
  EXPECT_FALSE(t.ai->hizEvet) << "switched off over the car: it drives again";

  w.PatrolCar({0.f, 0.f, kCarLength * 0.5f + 3.f}, "Oyuncu");
  w.Step(3);
  EXPECT_TRUE(t.ai->hizEvet);
  EXPECT_EQ(w.Horns(), 0) << "the officer is no car";
}

TEST(WaypointsHornTest, TheHornIsChosenOnceAtTheStartFromTheRunsSeed) {
  std::set<std::string> chosen;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
      TrafficWorld w(seed);
      TrafficCar t = w.Car("Car", {0.f, 0.f, 0.f}, w.Route("Road", {{0.f, 0.f, 100.f}}));
      w.Step();
      ASSERT_TRUE(t.ai->secilenSes());
      const std::string name = t.ai->secilenSes()->name();
      if (run == 0) first = name;
      EXPECT_EQ(name, first) << "the same seed, the same horn";
      w.Seconds(1.0);
      EXPECT_EQ(t.ai->secilenSes()->name(), name) << "kept for the car's life";
    }
    chosen.insert(first);
  }
  EXPECT_EQ(chosen.size(), 3u) << "each of the three clips is drawn by some seed";
}

TEST_F(WaypointsTest, WithoutHornClipsTheCarNeverHorns) {
  TrafficCar t = w.Car("Car", {0.f, 0.f, 0.f}, Road());
  t.ai->sesler.clear();
  t.ai->maxSpeed = 0.f;
  w.PatrolCar({0.f, 0.f, kCarLength * 0.5f + 3.f});
  w.Step(5);
  EXPECT_TRUE(t.ai->hizEvet);
  EXPECT_EQ(w.Horns(), 0);
}

// --- Switched off and on, bad content -----------------------------------------------------

TEST_F(WaypointsTest, SwitchedOffAndOnItGoesOnFromWhereItWas) {
  TrafficCar t = w.Car("Car", {0.f, 0.f, 0.f},
                       w.Route("Loop", {{0.f, 0.f, 20.f}, {20.f, 0.f, 20.f}, {20.f, 0.f, 0.f}}));
  w.Seconds(6.0);
  const Vec3 at = t.car->position();
  const int current = t.ai->current;
  const float speed = t.ai->speed;
  t.car->SetActive(false);
  w.Seconds(5.0);
  EXPECT_EQ(t.car->position(), at) << "stands while off";
  t.car->SetActive(true);
  EXPECT_EQ(t.ai->current, current);
  EXPECT_FLOAT_EQ(t.ai->speed, speed);
  w.Step();
  EXPECT_GT(glm::length(t.car->position() - at), 0.f);
}

TEST_F(WaypointsTest, ACarSwitchedOffWhileWaitingIsNotHeldByACauseThatLeftMeanwhile) {
  TrafficCar ahead = w.Car("Ahead", {0.f, 0.f, 30.f}, Road());
  ahead.ai->ArabayiDurdur();
  TrafficCar behind = w.Car("Behind", {0.f, 0.f, 0.f}, Road());
  behind.ai->maxSpeed = 10.f;
  w.Seconds(8.0);
  ASSERT_TRUE(behind.ai->hizEvet);
  behind.car->SetActive(false);  // far from the player now
  w.Step(5);
  ahead.car->SetPosition({0.f, 0.f, 300.f});  // gone on while nobody watched
  w.Step(5);
  behind.car->SetActive(true);
  w.Seconds(2.0);
  EXPECT_FALSE(behind.ai->hizEvet);
  EXPECT_GT(behind.ai->speed, 1.f);

  // And one still in front when it comes back on stops it again.
  ahead.car->SetPosition(behind.car->position() + Vec3(0.f, 0.f, kCarLength + 2.f));
  w.Step(3);
  ASSERT_TRUE(behind.ai->hizEvet);
  behind.car->SetActive(false);
  w.Step(3);
  behind.car->SetActive(true);
  w.Step(3);
  EXPECT_TRUE(behind.ai->hizEvet) << "its volume's entry stops it again";
}

TEST_F(WaypointsTest, AnEmptyRouteOrAGonePointIsLoggedOnceAndTheCarStands) {
  LogCapture log;
  std::vector<Ref<SceneObject>> route = w.Route("Short", {{10.f, 0.f, 50.f}});
  w.engine.Destroy(route[0].get());
  w.Step();
  TrafficCar empty = w.Car("Empty", {0.f, 0.f, 0.f}, {});
  TrafficCar broken = w.Car("Broken", {10.f, 0.f, 0.f}, route);
  w.Seconds(2.0);
  EXPECT_EQ(empty.car->position(), Vec3(0.f));
  EXPECT_EQ(broken.car->position(), Vec3(10.f, 0.f, 0.f));
  EXPECT_EQ(Lines(log, "'Empty': the route has no points; the car stands"), 1u);
  EXPECT_EQ(Lines(log, "'Broken': a route point is gone; the car stands"), 1u);
}

TEST_F(WaypointsTest, AMissingWheelIsLoggedAndTheCarDrivesOnItsOtherWheels) {
  LogCapture log;
  TrafficCar t = w.Car("Car", {0.f, 0.f, 0.f}, Road());
  t.ai->teker2.reset();  // never set
  w.Step();
  w.engine.Destroy(t.wheels[2]);  // lost while it drives: skipped without a word
  w.Seconds(1.0);
  EXPECT_GT(t.car->position().z, 0.5f);
  EXPECT_EQ(Lines(log, "'Car': wheel teker2 is not set; it is not spun"), 1u);
  EXPECT_EQ(Lines(log, "is not set"), 1u);
  EXPECT_NE(t.wheels[0]->localRotation(), QuatIdentity());
  EXPECT_EQ(t.wheels[1]->localRotation(), QuatIdentity());
}

}  // namespace
}  // namespace pc
