// Traffic that is solid to the player's car but never traps it, and cars of one loop that
// never hold each other for good, in a real Bullet world stepped at 0.02 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Rigidbody.hpp"
#include "tests/game/city/TrafficWorld.hpp"

namespace pc {
namespace {

using test::kCarLength;
using test::kDt;
using test::TrafficCar;
using test::TrafficWorld;

// The patrol car's engine as a speed controller along +Z: the force that brings its body to
// `target` m/s within one step, never more than kDriveForce (about a patrol car's engine
// force at the wheels).
constexpr float kDriveForce = 9000.f;  // N
void Drive(Rigidbody& body, float target) {
  const float v = body.velocity().z;
  const float f =
      std::clamp(body.mass() * (target - v) / static_cast<float>(kDt), -kDriveForce, kDriveForce);
  body.AddForce({0.f, 0.f, f});
}

struct TrafficKnockTest : ::testing::Test {
  TrafficWorld w;
  TrafficKnockTest() { w.Ground(); }

  // A traffic car standing at red across the patrol car's road: its lane runs east along
  // z = 20, and it is held by a stop volume over it.
  TrafficCar CarAtRed() {
    TrafficCar t = w.Car("Traffic", {0.f, 0.f, 20.f}, w.Route("East", {{1000.f, 0.f, 20.f}}));
    t.car->SetRotation(LookRotation({1.f, 0.f, 0.f}));
    w.Knockable(t);
    t.ai->maxSpeed = 8.f;
    w.Volume("TrafikDur", {0.f, 1.f, 20.f}, {6.f, 2.f, 3.f});
    return t;
  }
};

TEST_F(TrafficKnockTest, ThePatrolCarRunningIntoATrafficCarIsStoppedPushesItAsideAndBacksAway) {
  TrafficCar traffic = CarAtRed();
  w.Seconds(1.0);
  ASSERT_FLOAT_EQ(traffic.ai->speed, 0.f) << "held at red";
  // The patrol car comes from the south at 10 m/s and drives into the car's side, which its
  // volume ahead does not see.
  SceneObject& patrol = w.PatrolCar({0.f, 0.f, 0.f});
  auto& body = *patrol.Get<Rigidbody>();
  body.SetVelocity({0.f, 0.f, 10.f});
  // Centres along z at touching: half the patrol car's length and half the car's width.
  constexpr float kTouching = 2.25f + 0.9f;
  float minGap = 1e9f, speedBefore = 0.f, speedAfter = 1e9f;
  bool hit = false;
  for (int i = 0; i < 150; ++i) {  // 3 s at full throttle
    Drive(body, 10.f);
    const float before = body.velocity().z;
    w.Step();
    const float gap = traffic.car->position().z - patrol.position().z;
    minGap = std::min(minGap, gap);
    if (!hit && gap < kTouching + 0.05f) {
      hit = true;
      speedBefore = before;
    }
    if (hit) speedAfter = std::min(speedAfter, body.velocity().z);
  }
  ASSERT_TRUE(hit) << "the patrol car reached the car";
  EXPECT_GT(minGap, kTouching - 0.5f) << "no driving through it";
  EXPECT_LT(speedAfter, speedBefore * 0.6f) << "the impact stopped it short";
  EXPECT_GT(traffic.car->position().z, 20.5f) << "and it pushed the car aside";
  EXPECT_NEAR(traffic.car->up().y, 1.f, 1e-3f) << "which stays on its wheels";

  // Reverse: it is free to back away at once.
  const float from = patrol.position().z;
  for (int i = 0; i < 150; ++i) {  // 3 s
    Drive(body, -6.f);
    w.Step();
  }
  EXPECT_LT(patrol.position().z, from - 5.f) << "backed away within 3 s";
}

TEST_F(TrafficKnockTest, AKnockedCarStandsAsideThenDrivesOnAlongItsLane) {
  TrafficCar traffic = CarAtRed();
  TrafficKnock& knock = *traffic.car->Get<TrafficKnock>();
  w.Seconds(1.0);
  SceneObject& patrol = w.PatrolCar({0.f, 0.f, 10.f});
  auto& body = *patrol.Get<Rigidbody>();
  body.SetVelocity({0.f, 0.f, 8.f});
  w.Seconds(1.2);  // 6.85 m to its side at 8 m/s
  EXPECT_TRUE(knock.knocked());
  EXPECT_FALSE(traffic.car->Get<Rigidbody>()->isKinematic()) << "a dynamic body while knocked";
  EXPECT_TRUE(traffic.ai->held());
  // The patrol car backs off; the car comes to rest and is kinematic on its loop again.
  for (int i = 0; i < 100; ++i) {
    Drive(body, -5.f);
    w.Step();
  }
  body.SetVelocity(Vec3(0.f));
  w.Seconds(4.0);
  EXPECT_FALSE(knock.knocked());
  EXPECT_TRUE(traffic.car->Get<Rigidbody>()->isKinematic());
  EXPECT_FALSE(traffic.ai->held());
  // It still stands in the stop volume: the light turns green over it and it drives on.
  w.Volume("TrafikGec", traffic.car->position() + Vec3(0.f, 1.f, 0.f), {8.f, 2.f, 8.f});
  const Vec3 at = traffic.car->position();
  w.Seconds(4.0);
  EXPECT_GT(traffic.car->position().x, at.x + 5.f) << "on along its lane, eastwards";
  EXPECT_GT(traffic.ai->speed, 1.f);
}

// Who runs into a standing traffic car, and whether that knocks it.
struct Bump {
  const char* name;
  float mass;   // kg
  float speed;  // m/s
  bool knocks;
};

class TrafficBumpTest : public TrafficKnockTest, public ::testing::WithParamInterface<Bump> {};

TEST_P(TrafficBumpTest, OnlyAHeavyBodyComingFastEnoughKnocksTheCarLoose) {
  const Bump b = GetParam();
  TrafficCar traffic = CarAtRed();
  w.Seconds(0.5);
  SceneObject& other = w.PatrolCar({0.f, 0.f, 16.5f}, "Someone");
  auto& body = *other.Get<Rigidbody>();
  body.SetMass(b.mass);
  body.SetVelocity({0.f, 0.f, b.speed});
  bool dynamic = false;
  for (int i = 0; i < 150; ++i) {  // 3 s
    w.Step();
    dynamic |= !traffic.car->Get<Rigidbody>()->isKinematic();
  }
  EXPECT_EQ(traffic.car->Get<TrafficKnock>()->knocks() > 0, b.knocks);
  EXPECT_EQ(dynamic, b.knocks);
}

INSTANTIATE_TEST_SUITE_P(Bodies, TrafficBumpTest,
                         ::testing::Values(Bump{"PatrolCar", 1450.f, 8.f, true},
                                           Bump{"Motorbike", 320.f, 6.f, true},
                                           Bump{"Officer", 80.f, 4.f, false},
                                           Bump{"CreepingCar", 1450.f, 0.4f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficKnockTest, ACarSwitchedOffWhileKnockedComesBackKinematicAndDriving) {
  TrafficCar traffic = CarAtRed();
  w.Seconds(0.5);
  SceneObject& patrol = w.PatrolCar({0.f, 0.f, 10.f});
  patrol.Get<Rigidbody>()->SetVelocity({0.f, 0.f, 8.f});
  w.Seconds(1.2);
  ASSERT_TRUE(traffic.car->Get<TrafficKnock>()->knocked());
  traffic.car->SetActive(false);
  w.engine.Destroy(&patrol);
  w.Step();
  traffic.car->SetActive(true);
  w.Step();
  EXPECT_FALSE(traffic.car->Get<TrafficKnock>()->knocked());
  EXPECT_TRUE(traffic.car->Get<Rigidbody>()->isKinematic());
  EXPECT_FALSE(traffic.ai->held());
}

// Two cars of one road held at red, the faster one behind: when the light turns green
// over both, the one behind waits until the one ahead has left its volume, and catching up
// later it stops behind it again; it never drives into it.
TEST_F(TrafficKnockTest, ACarBehindAnotherNeverDrivesIntoItWhenTheLightTurnsGreenOverBoth) {
  const auto road = w.Route("Road", {{0.f, 0.f, 1000.f}});
  TrafficCar front = w.Car("Front", {0.f, 0.f, 10.f}, road);
  TrafficCar back = w.Car("Back", {0.f, 0.f, 0.f}, road);
  front.ai->maxSpeed = 5.f;
  back.ai->maxSpeed = 12.f;
  SceneObject& red = w.Volume("TrafikDur", {0.f, 1.f, 15.f}, {4.f, 2.f, 1.5f});
  w.Seconds(10.0);
  ASSERT_FLOAT_EQ(front.ai->speed, 0.f) << "held at red";
  ASSERT_FLOAT_EQ(back.ai->speed, 0.f) << "held behind it";
  // Green, as the light switches it: the stop volume off, the go volume on over both.
  red.SetActive(false);
  w.Volume("TrafikGec", {0.f, 1.f, 8.f}, {4.f, 2.f, 20.f});
  float minGap = 1e9f;
  for (int i = 0; i < 1000; ++i) {  // 20 s
    w.Step();
    minGap = std::min(minGap, front.car->position().z - back.car->position().z);
  }
  EXPECT_GT(front.car->position().z, 60.f) << "the front car went on";
  EXPECT_GT(back.car->position().z, 50.f) << "and the one behind followed";
  EXPECT_GT(minGap, kCarLength) << "never into it";
}

// Cars that overlap as one is switched on where another stood, or that meet face to face
// (each in the other's volume): waiting for each other they would stand for good.
struct Meeting {
  const char* name;
  Vec3 second;         // where the second car starts; the first stands at the origin
  Vec3 secondHeading;  // its heading; the first heads +Z
};

class OverlapTest : public TrafficKnockTest, public ::testing::WithParamInterface<Meeting> {};

TEST_P(OverlapTest, NeitherStandsForGood) {
  const Meeting m = GetParam();
  TrafficCar first = w.Car("First", {0.f, 0.f, 0.f}, w.Route("North", {{0.f, 0.f, 1000.f}}));
  TrafficCar second =
      w.Car("Second", m.second, w.Route("Away", {m.second + m.secondHeading * 1000.f}));
  second.car->SetRotation(LookRotation(m.secondHeading));
  first.ai->maxSpeed = second.ai->maxSpeed = 10.f;
  const Vec3 a = first.car->position(), b = second.car->position();
  w.Seconds(12.0);
  EXPECT_GT(glm::length(first.car->position() - a), 20.f);
  EXPECT_GT(glm::length(second.car->position() - b), 20.f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OverlapTest,
    ::testing::Values(Meeting{"SwitchedOnBehindTheOther", {0.f, 0.f, -2.f}, {0.f, 0.f, 1.f}},
                      Meeting{"SwitchedOnInFrontOfTheOther", {0.f, 0.f, 2.f}, {0.f, 0.f, 1.f}},
                      Meeting{"FaceToFace", {0.f, 0.f, 7.f}, {0.f, 0.f, -1.f}},
                      Meeting{"FaceToFaceOffset", {0.6f, 0.f, 7.f}, {0.f, 0.f, -1.f}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pc
