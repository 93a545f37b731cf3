// The street lamp that the player's car knocks down, through real Bullet contacts: removed
// 10 s after the first of its touches, knocked over by the car, left standing by any other
// body.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "game/city/SokakLambasi.hpp"
#include "game/core/Tags.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;  // one frame is one physics step

struct LampWorld : ::testing::Test {
  LampWorld() {
    SceneObject& slab = engine.CreateObject("Ground");
    slab.SetPosition({0.f, -0.5f, 0.f});
    slab.Add<BoxCollider>(Vec3(80.f, 1.f, 80.f));
    // As the city builds it: a 7 m post on a kinematic body.
    SceneObject& lamp = engine.CreateObject("StreetLamp");
    lamp.Add<Rigidbody>(150.f).SetKinematic(true);
    lamp.Add<BoxCollider>(Vec3(0.3f, 7.f, 0.3f), Vec3(0.f, 3.5f, 0.f));
    sokak = &lamp.Add<SokakLambasi>();
    this->lamp = &lamp;
  }

  // A 1200 kg box (a car's size) at bumper height, floating, sliding at the post along -z
  // from 3 m away.
  SceneObject& Car(const std::string& tag, float speed = 6.f) {
    SceneObject& car = engine.CreateObject("Car");
    car.SetPosition({0.f, 0.8f, 3.f});
    if (!tag.empty()) car.SetTag(tag);
    auto& body = car.Add<Rigidbody>(1200.f);
    body.SetUseGravity(false);
    car.Add<BoxCollider>(Vec3(1.8f, 1.2f, 4.f), Vec3(0.f, 0.f, 0.f));
    body.SetVelocity({0.f, 0.f, -speed});
    return car;
  }
  // A 30 kg ball of the player's car dropped onto what is left of the lamp from above.
  SceneObject& DropOn(const Vec3& where) {
    SceneObject& ball = engine.CreateObject("Drop");
    ball.SetPosition(where + Vec3(0.f, 1.5f, 0.f));
    ball.SetTag(tags::kPlayer);
    ball.Add<Rigidbody>(30.f);
    ball.Add<SphereCollider>(0.4f);
    return ball;
  }

  void Step(int frames = 1) { engine.RunFrames(frames, kDt); }
  // Steps until the lamp has `n` touches; false after `frames` frames without.
  bool StepUntilTouches(int n, int frames = 200) {
    for (int f = 0; f < frames && sokak->touches() < n; ++f) Step();
    return sokak->touches() >= n;
  }
  // How far the post's up axis leans from the vertical, degrees.
  float Lean() const {
    return std::acos(std::clamp(glm::dot(lamp->rotation() * Up(), Up()), -1.f, 1.f)) * kRad2Deg;
  }
  Vec3 Top() const { return lamp->TransformPoint({0.f, 6.5f, 0.f}); }

  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
  SceneObject* lamp = nullptr;
  SokakLambasi* sokak = nullptr;
};

TEST_F(LampWorld, TouchedAtZeroAndFourSecondsTheLampGoesTenSecondsAfterTheFirst) {
  Ref<SceneObject> handle = lamp;
  SceneObject& car = Car(tags::kPlayer);
  ASSERT_TRUE(StepUntilTouches(1));
  const double first = engine.time().time;
  engine.Destroy(&car);
  // The second touch, 4 s later, on the fallen post.
  while (engine.time().time < first + 4.0) Step();
  ASSERT_TRUE(handle);
  DropOn(lamp->TransformPoint({0.f, 2.f, 0.f}));
  ASSERT_TRUE(StepUntilTouches(2, 100)) << "the ball lands on the post";
  const double second = engine.time().time;
  EXPECT_NEAR(second - first, 4.0, 0.5);
  while (engine.time().time < first + 9.9) Step();
  EXPECT_TRUE(handle) << "still there before 10 s";
  while (engine.time().time < first + 10.0 + 1.5 * kDt) Step();
  EXPECT_FALSE(handle) << "removed 10 s after the first touch, not after the second";
}

TEST_F(LampWorld, TheCarKnocksThePostOver) {
  Car(tags::kPlayer);
  ASSERT_TRUE(StepUntilTouches(1));
  EXPECT_TRUE(sokak->knocked());
  EXPECT_FALSE(lamp->Get<Rigidbody>()->isKinematic()) << "let go as a dynamic body";
  Step(150);  // 3 s
  EXPECT_GT(Lean(), 60.f) << "the post lies on the ground";
  EXPECT_LT(Top().z, -2.f) << "it fell the way the car was going";
}

TEST_F(LampWorld, ALampTouchedOnlyByOtherBodiesStaysUpright) {
  Ref<SceneObject> handle = lamp;
  for (const char* tag : {"", "BotCar", tags::kPeople}) {
    SCOPED_TRACE(tag);
    SceneObject& car = Car(tag);
    Step(100);
    engine.Destroy(&car);
    Step();
  }
  Step(static_cast<int>(12.0 / kDt));
  ASSERT_TRUE(handle);
  EXPECT_EQ(sokak->touches(), 0);
  EXPECT_FALSE(sokak->knocked());
  EXPECT_TRUE(lamp->Get<Rigidbody>()->isKinematic());
  EXPECT_LT(Lean(), 0.01f);
}

TEST_F(LampWorld, ALampWithoutABodyIsStillRemoved) {
  // The post as a static collider alone: the car's touch still removes it.
  engine.Destroy(lamp->Get<Rigidbody>());
  Step();
  Ref<SceneObject> handle = lamp;
  Car(tags::kPlayer);
  ASSERT_TRUE(StepUntilTouches(1));
  Step(static_cast<int>(10.0 / kDt) + 2);
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace pc
