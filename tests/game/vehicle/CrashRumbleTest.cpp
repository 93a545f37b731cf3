// The controller's jolt on rams and crashes: a real Bullet world, the rumble test double.
#include "game/vehicle/CrashRumble.hpp"

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Rumble.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

// A 1,400 kg box sliding on ice towards a wall (static) and a parked 1,400 kg box (a body).
struct Rink : ::testing::Test {
  Engine engine;
  PhysicsWorld world;
  RecordingRumble rumble;
  SceneObject* car = nullptr;
  SceneObject* driver = nullptr;
  Rigidbody* body = nullptr;
  CrashRumble* jolt = nullptr;

  Rink() {
    world.Install(engine);
    // The recorder stands in as the engine's rumble service and keeps the requests, so a test can
    // read them without a controller.
    engine.SetService<Rumble>(&rumble);
    SceneObject& ice = engine.CreateObject("Ice");
    ice.SetPosition({0.f, -0.5f, 0.f});
    ice.Add<BoxCollider>(Vec3(400.f, 1.f, 400.f));
    SceneObject& wall = engine.CreateObject("Wall");
    wall.SetPosition({0.f, 1.f, 20.f});
    wall.Add<BoxCollider>(Vec3(20.f, 2.f, 1.f));
    SceneObject& parked = engine.CreateObject("Parked");
    parked.SetPosition({30.f, 0.5f, 20.f});
    parked.Add<BoxCollider>(Vec3(1.8f, 1.f, 4.f));
    // This body is what makes a hit here a ram; the wall has only a collider, so hitting it counts
    // as a crash.
    parked.Add<Rigidbody>(1400.f);
    car = &engine.CreateObject("Car");
    car->SetPosition({0.f, 0.5f, 0.f});
    car->Add<BoxCollider>(Vec3(1.8f, 1.f, 4.f));
    body = &car->Add<Rigidbody>(1400.f);
    driver = &engine.CreateObject("Driver", car);
    jolt = &car->Add<CrashRumble>();
    jolt->driver = driver;
    engine.RunFrames(10, kDt);
  }
  void Drive(Vec3 from, Vec3 velocity, float seconds) {
    // The identity rotation faces the car along +Z again, whatever turn the previous hit left it
    // with.
    car->SetPositionAndRotation(from, Quat(1.f, 0.f, 0.f, 0.f));
    // The speed is given once and nothing drives the car afterwards, so it arrives by sliding.
    body->SetVelocity(velocity);
    engine.RunFrames(static_cast<int>(seconds / kDt + 0.5), kDt);
  }
};

TEST_F(Rink, HitsAreFeltByTheirStrengthAndRamsLonger) {
  struct Case {
    const char* what;
    Vec3 from;
    Vec3 velocity;
    bool felt;
    bool ram;
  };
  // The parked box's near face is at z = 18 and the car's nose is 2 m ahead of its centre.
  // Starting from z = 10 they meet after 6 m, about half a second at 12 m/s, well inside the 1.5 s
  // run.
  const Case cases[] = {
      {"a touch of the wall", {0.f, 0.5f, 16.5f}, {0.f, 0.f, 0.3f}, false, false},
      {"into the wall at 15 m/s", {0.f, 0.5f, 12.f}, {0.f, 0.f, 15.f}, true, false},
      {"ramming a parked car at 12 m/s", {30.f, 0.5f, 10.f}, {0.f, 0.f, 12.f}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder is shared by the cases, so requests from the previous hit must go first.
    rumble.requests.clear();
    Drive(c.from, c.velocity, 1.5f);
    ASSERT_EQ(!rumble.requests.empty(), c.felt);
    // Nothing was recorded in this case, and front() on an empty list would be undefined.
    if (!c.felt) continue;
    EXPECT_LE(rumble.requests.size(), 3u) << "one hit is one jolt, not a drumroll";
    const RecordingRumble::Request& r = rumble.requests.front();
    EXPECT_GT(r.low, 0.35f);
    EXPECT_LE(r.low, 1.f);
    // The expected lengths are read from the component, so retuning them does not break the test.
    EXPECT_EQ(r.milliseconds, c.ram ? jolt->ramMs : jolt->crashMs);
  }
}

TEST_F(Rink, NothingIsFeltWhileTheOfficerIsOnFoot) {
  driver->SetActive(false);
  // The same run is felt in the test above, so the silence here comes from the inactive driver
  // object alone.
  Drive({0.f, 0.5f, 12.f}, {0.f, 0.f, 15.f}, 1.5f);
  EXPECT_TRUE(rumble.requests.empty());
}

}  // namespace
}  // namespace pc
