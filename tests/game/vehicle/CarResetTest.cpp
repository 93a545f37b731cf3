// Putting a stuck car back on the road, in a real Bullet world with a real raycast car.
#include "game/vehicle/CarReset.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/vehicle/CarController.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

// A flat street with one lane loop round a 40 m block (corners at x, z = +-20, driven
// anticlockwise seen from above), a wall block in the middle and a 1,400 kg car.
struct Street : ::testing::Test {
  // Declaration order matters: world refers into systems, and systems is destroyed before the
  // engine it was installed in.
  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
  PhysicsWorld& world = *systems.physics;
  SceneObject* car = nullptr;
  Rigidbody* body = nullptr;
  CarController* ctl = nullptr;
  CarReset* reset = nullptr;

  Street() {
    SceneObject& ground = engine.CreateObject("Ground");
    // The box is 1 m thick and centred at -0.5, so the street's surface lies at y = 0.
    ground.SetPosition({0.f, -0.5f, 0.f});
    ground.Add<BoxCollider>(Vec3(200.f, 1.f, 200.f));
    SceneObject& wall = engine.CreateObject("Block");
    wall.SetPosition({0.f, 5.f, 0.f});
    wall.Add<BoxCollider>(Vec3(30.f, 10.f, 30.f));
    SceneObject& lane = engine.CreateObject("Lane");
    // The order of the corners sets the lane's direction: +Z along x = 20, -X along z = 20, -Z
    // along x = -20, and back along +X from the last corner to the first.
    const Vec3 corners[] = {
        {20.f, 0.f, -20.f}, {20.f, 0.f, 20.f}, {-20.f, 0.f, 20.f}, {-20.f, 0.f, -20.f}};
    for (int i = 0; i < 4; ++i)
      engine.CreateObject("WP" + std::to_string(i), &lane).SetPosition(corners[i]);
    car = &engine.CreateObject("Car");
    car->SetPosition({40.f, 0.6f, 0.f});
    car->Add<BoxCollider>(Vec3(1.8f, 0.8f, 4.2f), Vec3(0.f, 0.3f, 0.f));
    body = &car->Add<Rigidbody>(1400.f);
    ctl = &car->Add<CarController>();
    reset = &car->Add<CarReset>();
    reset->lanes = {&lane};
    // Half a second, 25 frames, lets the car start up and drop onto its wheels before a test moves
    // it.
    Seconds(0.5f);
  }
  // Adding 0.5 rounds to the nearest frame count, so a quotient just under a whole number does not
  // lose a frame: 0.1 s gives 5 frames.
  void Seconds(float s) { engine.RunFrames(static_cast<int>(s / kDt + 0.5), kDt); }
};

TEST_F(Street, AStuckCarStandsAgainAtRestOnTheNearestLanePointFacingAlongTheLane) {
  struct Case {
    const char* how;
    Vec3 at;
    Quat pose;
    Vec3 velocity;
    Vec3 lanePoint;  // the nearest point of the lane
    float heading;   // degrees the lane runs there, 0 along +Z
  };
  // One case for each leg of the loop. At (27, 4) the nearest leg is x = 20, so the point is (20,
  // 4) with heading 0; at (3, -24) it is the closing leg z = -20, which runs along +X, heading 90.
  const Case cases[] = {
      {"on its side off the road",
       {27.f, 1.f, 4.f},
       Euler(0.f, 30.f, 90.f),
       Vec3(0.f),
       {20.f, 0.f, 4.f},
       0.f},
      {"on its roof",
       {-5.f, 1.2f, 23.f},
       Euler(180.f, 0.f, 0.f),
       Vec3(0.f),
       {-5.f, 0.f, 20.f},
       270.f},
      {"wedged against the block",
       {-16.f, 0.7f, -10.f},
       Euler(0.f, 80.f, 0.f),
       Vec3(0.f),
       {-20.f, 0.f, -10.f},
       180.f},
      {"sliding",
       {3.f, 0.7f, -24.f},
       Euler(0.f, 200.f, 0.f),
       {0.f, 0.f, -12.f},
       {3.f, 0.f, -20.f},
       90.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    car->SetPositionAndRotation(c.at, c.pose);
    Seconds(0.1f);
    // Set after the settling frames and just before the reset, so the sliding car still has its 12
    // m/s when ResetCar has to stop it.
    body->SetVelocity(c.velocity);
    ASSERT_TRUE(reset->ResetCar());
    engine.Frame(kDt);
    // Only x and z are compared with the lane point, because the car's origin rides above the
    // street.
    EXPECT_NEAR(car->position().x, c.lanePoint.x, 0.05f);
    EXPECT_NEAR(car->position().z, c.lanePoint.z, 0.05f);
    EXPECT_NEAR(Yaw(car->forward()), c.heading, 1.f);
    // 0.999 allows a lean of about 2.6 degrees.
    EXPECT_GT(glm::dot(car->up(), Up()), 0.999f) << "upright";
    EXPECT_LT(glm::length(body->velocity()), 0.5f) << "at rest";
    const Vec3 placed = car->position();
    // A car put down too high, or into the ground, would drop or be pushed away during this
    // second.
    Seconds(1.f);
    EXPECT_EQ(ctl->wheelsOnGround(), 4) << "on its wheels";
    EXPECT_LT(glm::length(car->position() - placed), 0.03f) << "standing where it was put";
  }
  // The four cases share one CarReset, so its count adds up over the loop.
  EXPECT_EQ(reset->resets(), 4);
}

TEST_F(Street, AFrozenCarOrOneWithoutALaneStaysWhereItIs) {
  car->SetPositionAndRotation({30.f, 0.6f, 5.f}, Euler(0.f, 0.f, 90.f));
  Seconds(0.1f);
  body->SetKinematic(true);  // a mission has stopped it
  const Vec3 frozen = car->position();
  EXPECT_FALSE(reset->ResetCar());
  engine.Frame(kDt);
  // Exact equality holds because physics does not move a kinematic body.
  EXPECT_EQ(car->position(), frozen);

  body->SetKinematic(false);
  SceneObject& other = engine.CreateObject("Other");
  other.Add<Rigidbody>(100.f);
  other.Add<BoxCollider>(Vec3(1.f));
  // Its lanes are never assigned, and its body is not kinematic, so the refusal comes from the
  // missing lane alone.
  CarReset& laneless = other.Add<CarReset>();
  engine.Frame(kDt);
  EXPECT_FALSE(laneless.ResetCar());
  EXPECT_EQ(laneless.resets(), 0);
}

TEST_F(Street, TheRESETButtonReachesItByName) {
  car->SetPositionAndRotation({27.f, 1.f, -4.f}, Euler(0.f, 0.f, 90.f));
  Seconds(0.1f);
  // The handler is found by this string, so renaming it in the component would cut off callers
  // that use the name.
  ASSERT_TRUE(reset->HasHandler("ResetCar"));
  ASSERT_TRUE(engine.CallHandler(*car, "ResetCar"));
  engine.Frame(kDt);
  EXPECT_NEAR(car->position().x, 20.f, 0.05f);
}

}  // namespace
}  // namespace pc
