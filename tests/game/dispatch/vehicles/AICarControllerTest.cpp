// The waypoint-driving suspect vehicle: its loop, its building ray, ramming damage and the
// arrest with its single reward, with real Bullet contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "engine/anim/Animation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/dispatch/vehicles/AICarController.hpp"
#include "tests/game/dispatch/vehicles/VehicleTestWorld.hpp"

namespace pc {
namespace {

using test::ContactCounter;
using test::VehicleWorld;

constexpr float kCarHalfWidth = 1.f;  // 2 x 1.5 x 4 m boxes, long along Z
constexpr float kCarY = 0.75f;

struct Suspect {
  SceneObject* root = nullptr;  // anaObje
  SceneObject* car = nullptr;   // body, collider, controller
  AICarController* ai = nullptr;
  Rigidbody* body = nullptr;
  SceneObject* marker = nullptr;
  SceneObject* bar = nullptr;
  Slider* slider = nullptr;
  Text* label = nullptr;
  Animation* notice = nullptr;
  AudioSource* sound = nullptr;
  ContactCounter* contacts = nullptr;
};

// A suspect car at `at` with every scene reference filled in, as a dispatch template has.
Suspect SpawnSuspect(VehicleWorld& w, const Vec3& at, bool withReferences = true) {
  Suspect s;
  Engine& e = w.engine;
  s.root = &e.CreateObject("Suspect");
  s.root->SetPosition(at);
  s.car = &e.CreateObject("Car", s.root);
  s.body = &s.car->Add<Rigidbody>(1500.f);
  s.car->Add<BoxCollider>(Vec3(2.f, 1.5f, 4.f));
  s.contacts = &s.car->Add<ContactCounter>("Player");
  s.ai = &s.car->Add<AICarController>();
  s.ai->anaObje = s.root;
  if (!withReferences) return s;
  s.marker = &e.CreateObject("TargetMarker", s.root);
  s.bar = &e.CreateObject("HealthBar", s.car);
  s.bar->SetLocalPosition({0.f, 2.f, 0.f});
  s.slider = &s.bar->Add<Slider>();
  s.ai->Target = s.marker;
  s.ai->slider = s.bar;
  s.ai->healthSlider = s.slider;
  SceneObject& labelObj = e.CreateObject("KazanilanPara");
  s.label = &labelObj.Add<Text>("");
  labelObj.SetActive(false);
  s.ai->kazanilanParaText = s.label;
  SceneObject& noticeObj = e.CreateObject("Tutuklandi");
  s.notice = &noticeObj.Add<Animation>();
  s.notice->playAutomatically = false;
  s.notice->AddClip(AnimationClip("tutuklandi").Scale("", {{0.f, Vec3(0.f)}, {0.5f, Vec3(1.f)}}));
  s.notice->AddClip(
      AnimationClip("tutuklandiTers").Scale("", {{0.f, Vec3(1.f)}, {0.5f, Vec3(0.f)}}));
  s.ai->tutuklandi = s.notice;
  s.sound =
      &s.car->Add<AudioSource>(AudioClip::FromFloat("arrest", 8000, std::vector<float>(8000, 0.f)));
  s.sound->playOnAwake = false;
  s.ai->tutuklanmaSes = s.sound;
  return s;
}

// Drives the patrol car into the suspect from its -X side at 10 m/s until the suspect has
// taken one more contact from it, then pulls the patrol car away so that the pair
// separates. The suspect is put back in place first (rams push it). False when no contact
// came within a second.
bool Ram(
    VehicleWorld& w, Suspect& s, SceneObject& police,
    const std::function<void()>& afterEachStep = [] {}) {
  const int before = s.contacts->count;
  if (!s.body->isKinematic()) {
    s.car->SetPosition(s.root->position());
    s.body->SetVelocity(Vec3(0.f));
    s.body->SetAngularVelocity(Vec3(0.f));
  }
  auto* pb = police.Get<Rigidbody>();
  police.SetPositionAndRotation(s.car->position() + Vec3(-2.f * kCarHalfWidth - 2.f, 0.f, 0.f),
                                QuatIdentity());
  pb->SetVelocity({10.f, 0.f, 0.f});
  pb->SetAngularVelocity(Vec3(0.f));
  for (int i = 0; i < 50 && s.contacts->count == before; ++i) {
    w.Step();
    afterEachStep();
  }
  police.SetPosition(s.car->position() + Vec3(-30.f, 0.f, 0.f));
  pb->SetVelocity(Vec3(0.f));
  for (int i = 0; i < 2; ++i) {
    w.Step();
    afterEachStep();
  }
  return s.contacts->count == before + 1;
}

TEST(AICarControllerTest, StartLocksTheBodyUprightAndFillsTheHealthBar) {
  VehicleWorld w;
  Suspect s = SpawnSuspect(w, {0.f, kCarY, 0.f});
  w.Step();
  EXPECT_EQ(s.body->constraints(), kFreezePositionY | kFreezeRotationX | kFreezeRotationZ);
  EXPECT_EQ(s.body->interpolation(), Interpolation::Interpolate);
  EXPECT_EQ(s.body->collisionDetection(), CollisionDetection::Discrete);
  EXPECT_FLOAT_EQ(s.ai->currentHealth(), 100.f);
  EXPECT_FLOAT_EQ(s.slider->maxValue(), 100.f);
  EXPECT_FLOAT_EQ(s.slider->value(), 100.f);
}

TEST(AICarControllerTest, DrivesItsWaypointsInOrderAndLoopsBackToTheFirst) {
  VehicleWorld w;
  Suspect s = SpawnSuspect(w, {0.f, kCarY, 0.f});
  const std::vector<Vec3> corners = {{40.f, kCarY, 0.f}, {40.f, kCarY, 40.f}, {0.f, kCarY, 40.f}};
  for (std::size_t i = 0; i < corners.size(); ++i) {
    SceneObject& wp = w.engine.CreateObject("W" + std::to_string(i));
    wp.SetPosition(corners[i]);
    s.ai->waypoints.push_back(&wp);
  }
  std::vector<int> visits = {s.ai->currentWaypointIndex()};
  std::vector<float> closest(corners.size(), 1e9f);
  for (int frame = 0; frame < 400; ++frame) {  // 8 s at 50 m/s: more than two laps of 135 m
    w.Step();
    const int i = s.ai->currentWaypointIndex();
    if (i != visits.back()) visits.push_back(i);
    for (std::size_t c = 0; c < corners.size(); ++c)
      closest[c] = std::min(closest[c], glm::distance(s.car->position(), corners[c]));
  }
  ASSERT_GE(visits.size(), 7u);
  for (std::size_t k = 0; k < visits.size(); ++k)
    EXPECT_EQ(visits[k], static_cast<int>(k % 3)) << "visit " << k << ": after 2 comes 0 again";
  for (float d : closest) EXPECT_LT(d, 5.f) << "each waypoint is reached, not skipped";
  EXPECT_NEAR(s.car->position().y, kCarY, 1e-3f) << "vertical position locked";
}

TEST(AICarControllerTest, WheelsTurnOnceASecondWhileDrivingAndStopWithTheVehicle) {
  VehicleWorld w;
  Suspect s = SpawnSuspect(w, {0.f, kCarY, 0.f});
  SceneObject& wheel = w.engine.CreateObject("FrontLeft", s.car);
  s.ai->frontLeftWheel = &wheel;
  SceneObject& far = w.engine.CreateObject("Far");
  far.SetPosition({0.f, kCarY, 10000.f});
  s.ai->waypoints.push_back(&far);
  w.Step(25);  // half a second of physics steps
  EXPECT_NEAR(Angle(wheel.localRotation(), QuatIdentity()), 180.f, 0.5f);
  const Vec3 axis = glm::normalize(
      Vec3(wheel.localRotation().x, wheel.localRotation().y, wheel.localRotation().z));
  EXPECT_NEAR(std::abs(axis.x), 1.f, 1e-3f) << "about its own sideways axis";
  s.ai->stopWheels = true;
  const Quat held = wheel.localRotation();
  w.Step();  // the shown pose trails the simulation by one step (interpolation is on)
  const Vec3 at = s.car->position();
  w.Step(10);
  EXPECT_EQ(wheel.localRotation(), held);
  EXPECT_NEAR(glm::distance(s.car->position(), at), 0.f, 0.05f) << "stopWheels halts driving";
}

// A building ahead slows the body to 30 % per physics step; the ray starts one metre above
// the vehicle's origin, is obstacleDetectionRange long and only "Bina" counts.
struct BuildingCase {
  const char* name;
  float faceDistance;  // m from the vehicle's origin to the box's near face
  float height;        // of the box standing on the ground (y = 0)
  const char* tag;
  bool slows;
};

TEST(AICarControllerTest, ABuildingAheadCutsTheVelocityEveryStep) {
  const BuildingCase cases[] = {
      {"building within range", 4.f, 6.f, "Bina", true},
      {"building beyond range", 5.5f, 6.f, "Bina", false},
      {"untagged wall within range", 4.f, 6.f, "", false},
      {"low building under the ray", 4.f, 1.5f, "Bina", false},
  };
  for (const BuildingCase& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleWorld w;
    Suspect s = SpawnSuspect(w, {0.f, kCarY, 0.f});
    s.ai->maxSpeed = 1.f;  // 2 cm a step: the building stays ahead for the whole test
    SceneObject& goal = w.engine.CreateObject("Goal");
    goal.SetPosition({0.f, kCarY, 1000.f});
    s.ai->waypoints.push_back(&goal);
    w.StaticBox("Building", {0.f, c.height / 2.f, c.faceDistance + 5.f}, {20.f, c.height, 10.f},
                c.tag);
    w.Step();  // start
    s.body->SetVelocity({0.f, 0.f, 10.f});
    w.Step();
    const float expected1 = c.slows ? 3.f : 10.f;
    EXPECT_NEAR(s.body->velocity().z, expected1, 0.01f);
    w.Step();
    const float expected2 = c.slows ? 0.9f : 10.f;
    EXPECT_NEAR(s.body->velocity().z, expected2, 0.01f) << "again while it stays ahead";
  }
}

TEST(AICarControllerTest, EachRamTakesFiveToTwentyPointsAndAnArrestNeedsFiveToTwentyRams) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    VehicleWorld w(seed);
    Suspect s = SpawnSuspect(w, {0.f, kCarY, 0.f});
    SceneObject& police = w.PatrolCar({-30.f, kCarY, 0.f});
    w.Step();
    int rams = 0;
    float health = s.ai->currentHealth();
    while (!s.ai->isDestroyed() && rams < 30) {
      ASSERT_TRUE(Ram(w, s, police));
      ++rams;
      const float taken = health - s.ai->currentHealth();
      health = s.ai->currentHealth();
      EXPECT_GE(health, 0.f);
      EXPECT_LE(taken, 20.f);
      if (health > 0.f) {
        EXPECT_GE(taken, 5.f);
      }
    }
    EXPECT_TRUE(s.ai->isDestroyed());
    EXPECT_EQ(health, 0.f);
    EXPECT_GE(rams, 5);
    EXPECT_LE(rams, 20);
  }
}

TEST(AICarControllerTest, OnlyThePlayerCarDoesDamage) {
  VehicleWorld w;
  Suspect s = SpawnSuspect(w, {0.f, kCarY, 0.f});
  auto& traffic = w.engine.CreateObject("Traffic");
  traffic.SetPosition({0.f, kCarY, 8.f});
  traffic.Add<Rigidbody>(1000.f).SetUseGravity(false);
  traffic.Add<BoxCollider>(Vec3(2.f, 1.5f, 4.f));
  auto& trafficHits = s.car->Add<ContactCounter>("");
  traffic.Get<Rigidbody>()->SetVelocity({0.f, 0.f, -10.f});
  w.Step(40);
  ASSERT_EQ(trafficHits.count, 1) << "the traffic car did hit";
  EXPECT_FLOAT_EQ(s.ai->currentHealth(), 100.f);
}

TEST(AICarControllerTest, ATagGivenAfterTheStartStillCounts) {
  VehicleWorld w;
  Suspect s = SpawnSuspect(w, {0.f, kCarY, 0.f});
  SceneObject& police = w.PatrolCar({-30.f, kCarY, 0.f}, "Untagged");
  w.Step();  // the controller starts: no "Player" to face
  police.SetTag("Player");
  ASSERT_TRUE(Ram(w, s, police));
  EXPECT_LT(s.ai->currentHealth(), 100.f);
}

// The arrest sequence on the game clock, from the contact that empties the health bar.
TEST(AICarControllerTest, ArrestPaysOnceCountsUpAndRemovesTheVehicleAfterTheCountUp) {
  VehicleWorld w(7);
  w.store.SetInt(keys::kCoin, 250);
  Suspect s = SpawnSuspect(w, {0.f, kCarY, 0.f});
  SceneObject& police = w.PatrolCar({-30.f, kCarY, 0.f});
  Ref<SceneObject> root = s.root, marker = s.marker, bar = s.bar;
  w.Step();
  double hit = -1, stoppedAt = -1, paidAt = -1, reversedAt = -1, labelHiddenAt = -1, removedAt = -1;
  int reward = 0;
  std::vector<int> shown;
  auto observe = [&] {
    if (hit < 0) {
      if (s.ai->isDestroyed()) hit = w.engine.time().time;
      return;
    }
    const double now = w.engine.time().time - hit;
    if (now == 0.0) {
      EXPECT_FALSE(marker.alive()) << "marker and bar go at once";
      EXPECT_FALSE(bar.alive());
    }
    if (!root.alive()) {
      if (removedAt < 0) removedAt = now;
      return;
    }
    if (stoppedAt < 0 && s.ai->stopWheels) {
      stoppedAt = now;
      EXPECT_TRUE(s.body->isKinematic());
      EXPECT_EQ(s.body->velocity(), Vec3(0.f));
    }
    if (paidAt < 0 && w.store.GetInt(keys::kCoin) != 250) {
      paidAt = now;
      reward = s.ai->reward();
      EXPECT_TRUE(s.sound->isPlaying());
      EXPECT_TRUE(s.notice->IsPlaying("tutuklandi"));
    }
    if (paidAt >= 0 && labelHiddenAt < 0) {
      if (!s.label->object().activeSelf())
        labelHiddenAt = now;
      else
        shown.push_back(std::stoi(s.label->text()));
    }
    if (reversedAt < 0 && s.notice->IsPlaying("tutuklandiTers")) reversedAt = now;
  };
  while (!s.ai->isDestroyed()) ASSERT_TRUE(Ram(w, s, police, observe));
  // Rams after the health ran out, while the arrest plays, change nothing.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Ram(w, s, police, observe));
  EXPECT_EQ(s.ai->currentHealth(), 0.f);
  while (w.engine.time().time < hit + 10.0) {
    w.Step();
    observe();
  }
  EXPECT_NEAR(stoppedAt, 1.0, 0.03);
  EXPECT_NEAR(paidAt, 3.0, 0.03);
  EXPECT_NEAR(reversedAt, 6.0, 0.03);
  EXPECT_NEAR(labelHiddenAt, 7.0, 0.05) << "2 s of counting and 2 s of holding";
  // Each of the four waits may resume up to a frame late on the float clock.
  EXPECT_GE(removedAt, 8.0 - 1e-6);
  EXPECT_LE(removedAt, 8.1);
  EXPECT_LT(labelHiddenAt, removedAt) << "removed only after the count-up and its hold";

  EXPECT_GE(reward, 600);
  EXPECT_LE(reward, 1400);
  EXPECT_EQ(w.store.GetInt(keys::kCoin), 250 + reward) << "credited exactly once";
  EXPECT_EQ(w.store.saveCount(), 1);
  EXPECT_FALSE(w.store.HasUnsavedChanges());
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "never counts down";
  EXPECT_EQ(shown.back(), reward);
  EXPECT_EQ(w.engine.sequences().running(), 0u);
}

TEST(AICarControllerTest, AVehicleWithoutBarTextOrSoundIsStillArrestedAndPaid) {
  VehicleWorld w(3);
  Suspect s = SpawnSuspect(w, {0.f, kCarY, 0.f}, /*withReferences=*/false);
  Ref<SceneObject> root = s.root;
  SceneObject& police = w.PatrolCar({-30.f, kCarY, 0.f});
  w.Step();
  while (!s.ai->isDestroyed()) ASSERT_TRUE(Ram(w, s, police));
  w.Step(static_cast<int>(8.5 / test::kDt));
  EXPECT_FALSE(root.alive());
  EXPECT_GE(w.store.GetInt(keys::kCoin), 600);
  EXPECT_LE(w.store.GetInt(keys::kCoin), 1400);
}

TEST(AICarControllerTest, HealthBarFacesThePlayerAndEasesTowardsTheHealth) {
  VehicleWorld w(5);
  Suspect s = SpawnSuspect(w, {0.f, kCarY, 0.f});
  SceneObject& police = w.PatrolCar({-30.f, kCarY, 0.f});
  w.Step();
  ASSERT_TRUE(Ram(w, s, police));
  police.SetPosition({0.f, 10.f, 30.f});  // above and ahead: only the horizontal offset counts
  w.Step(6);                              // more than 0.1 s
  EXPECT_NEAR(glm::dot(s.bar->forward(), Vec3(0.f, 0.f, 1.f)), 1.f, 1e-3f);
  w.Step(30);
  EXPECT_NEAR(s.slider->value(), s.ai->currentHealth(), 0.1f);
}

// The reward over many arrests from one seed: always 600 to 1400, both ends reached in
// practice and no lean to either side. Each of the vehicles needs a single ram
// (maxHealth 1) and has its own patrol car, all rammed together.
TEST(AICarControllerTest, RewardsStayWithinSixHundredAndFourteenHundredWithoutBias) {
  constexpr int kVehicles = 300;
  VehicleWorld w(2024);
  std::vector<Suspect> suspects;
  for (int i = 0; i < kVehicles; ++i) {
    const Vec3 at{static_cast<float>(i % 20) * 20.f, kCarY, static_cast<float>(i / 20) * 20.f};
    Suspect s = SpawnSuspect(w, at, /*withReferences=*/false);
    s.ai->maxHealth = 1.f;
    suspects.push_back(s);
    SceneObject& police = w.PatrolCar(at + Vec3(-4.f, 0.f, 0.f));
    police.Get<Rigidbody>()->SetVelocity({10.f, 0.f, 0.f});
  }
  w.Step(static_cast<int>(4.0 / test::kDt));  // rammed within the first frames, paid at 3 s
  std::vector<int> rewards;
  for (const Suspect& s : suspects) {
    ASSERT_TRUE(s.ai->isDestroyed());
    rewards.push_back(s.ai->reward());
  }
  EXPECT_EQ(w.store.GetInt(keys::kCoin), std::accumulate(rewards.begin(), rewards.end(), 0));
  const auto [lo, hi] = std::minmax_element(rewards.begin(), rewards.end());
  EXPECT_GE(*lo, 600);
  EXPECT_LE(*hi, 1400);
  EXPECT_LT(*lo, 640) << "300 uniform draws of 801 values reach near the low end";
  EXPECT_GT(*hi, 1360);
  const double mean = std::accumulate(rewards.begin(), rewards.end(), 0.0) / kVehicles;
  EXPECT_NEAR(mean, 1000.0, 40.0) << "three standard errors";
  w.Step(static_cast<int>(5.0 / test::kDt));
  EXPECT_EQ(w.engine.Find("Suspect"), nullptr) << "every vehicle arrested and removed";
}

}  // namespace
}  // namespace pc
