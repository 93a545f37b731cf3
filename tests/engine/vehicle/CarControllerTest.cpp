/*
 * Drives a simulated car through a physics world and checks how it settles, accelerates, brakes,
 * steers, sleeps and wakes. The CarTest fixture loads a small road scene; a test then writes the
 * controller's controls or settings, runs frames, and reads the outcome from the controller and
 * from the car's position. ParkedCarTest puts a settling phase in front, so its tests start from a
 * sleeping car. Tests that need another suspension, or a car with no body, build their own engine,
 * and the JSON test needs none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/vehicle/CarController.hpp"

namespace pc {
namespace {

// One frame of this length is one 50 Hz physics step, so seconds convert directly to steps (2 s is
// 100) and a test can look at the work of a single step.
constexpr double kDt = 0.02;

// A car on a wide flat road, with a trigger volume lying across the road ahead.
struct CarTest : ::testing::Test {
  // Declared before `systems`, because members are destroyed in reverse order: the physics goes
  // first, while the engine it was installed in still exists.
  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
  PhysicsWorld& world = *systems.physics;
  SceneObject* car = nullptr;
  CarController* ctl = nullptr;

  // The scene builder fills `car` and `ctl`; the load and one frame come before any test body,
  // which can then use both without a null check. The road's box is 1 m thick and centred at y =
  // -0.5, so its surface is y = 0 and heights in the tests read as metres above the road.
  CarTest() {
    engine.RegisterScene("Road", [this](Scene& s) {
      auto& ground = s.CreateObject("Ground");
      ground.SetPosition({0.f, -0.5f, 0.f});
      ground.Add<BoxCollider>(Vec3(600.f, 1.f, 600.f));
      auto& finish = s.CreateObject("Finish");
      finish.SetPosition({0.f, 1.f, 30.f});
      // Spans z = 28 to 32 and y = 0 to 2, right across the car's path. The chassis has to pass
      // through it, and the wheels have to find the road below it.
      finish.Add<BoxCollider>(Vec3(20.f, 2.f, 4.f)).SetTrigger(true);
      car = &s.CreateObject("Car");
      car->SetPosition({0.f, 0.9f, 0.f});
      // The box is 0.8 m high and centred 0.3 m above the origin, so its underside lies 0.1 m
      // below the car's origin.
      car->Add<BoxCollider>(Vec3(1.8f, 0.8f, 4.2f), Vec3(0.f, 0.3f, 0.f));
      car->Add<Rigidbody>(1400.f);
      ctl = &car->Add<CarController>();
    });
    engine.LoadScene("Road");
    engine.Frame(kDt);
  }
  // Rounds to the nearest whole frame. Without the added half, a quotient that lands just under a
  // whole number would be cut down and lose a frame.
  void Drive(double seconds) { engine.RunFrames(static_cast<int>(seconds / kDt + 0.5), kDt); }
  // Passing x before z puts zero at +Z: a car facing (1, 0, 0) gives atan2(1, 0) * 57.2958, or 90
  // degrees.
  float Heading() const {
    const Vec3 f = car->forward();
    return std::atan2(f.x, f.z) * 57.2958f;  // degrees, + towards +X
  }
};

TEST_F(CarTest, SettlesOnItsFourWheelsAndStaysPut) {
  Drive(2.0);
  EXPECT_EQ(ctl->wheelsOnGround(), 4);
  EXPECT_NEAR(car->position().x, 0.f, 0.05f);
  EXPECT_NEAR(car->position().z, 0.f, 0.05f);
  EXPECT_GT(car->position().y, 0.3f) << "the body rides on its suspension, not on the road";
  EXPECT_NEAR(ctl->speedKmh(), 0.f, 0.5f);
}

TEST_F(CarTest, ThrottleDrivesForwardAndThroughATriggerVolumeOnTheRoad) {
  Drive(1.0);
  ctl->controls.throttle = 1.f;
  bool allWheelsOverTheFinish = true;
  for (int i = 0; i < 250 && car->position().z < 40.f; ++i) {
    engine.Frame(kDt);
    // Counts only frames with the car's origin inside the volume, from z = 29 to 31. Below 100 m/s
    // a step covers less than these 2 m, so the band cannot be jumped over unchecked.
    if (std::fabs(car->position().z - 30.f) < 1.f)
      allWheelsOverTheFinish &= ctl->wheelsOnGround() == 4;
  }
  EXPECT_GT(car->position().z, 40.f);
  EXPECT_GT(ctl->speedKmh(), 30.f);
  EXPECT_TRUE(allWheelsOverTheFinish) << "the suspension must not fall through a trigger volume";
  EXPECT_NEAR(car->position().x, 0.f, 0.5f) << "straight on with the wheel centred";
}

TEST_F(CarTest, SpeedLevelsOffBelowTheTopSpeed) {
  // A changed setting is followed by ApplySettings, unlike the controls, which are simply written.
  // The two bounds below want the speed to level off within 5 km/h under the limit without passing
  // it.
  ctl->settings.maxSpeedKmh = 60.f;
  ctl->ApplySettings();
  ctl->controls.throttle = 1.f;
  Drive(12.0);  // about 130 m: still on the road
  EXPECT_LT(ctl->speedKmh(), 60.f);
  EXPECT_GT(ctl->speedKmh(), 55.f);
}

TEST_F(CarTest, BrakeStopsTheCarThenHeldItReverses) {
  ctl->controls.throttle = 1.f;
  Drive(4.0);
  const float fast = ctl->speedKmh();
  ASSERT_GT(fast, 30.f);
  ctl->controls.throttle = 0.f;
  ctl->controls.brake = 1.f;
  int framesToStop = 0;
  // The cap of 500 frames, 10 s, keeps a car that does not stop from hanging the test; the limit
  // actually asked for is 250 * 0.02 = 5 s.
  while (ctl->speedKmh() > 0.5f && framesToStop < 500) {
    engine.Frame(kDt);
    ++framesToStop;
  }
  EXPECT_LT(framesToStop, 250) << "a full brake from " << fast << " km/h stops within 5 s";
  EXPECT_FALSE(ctl->reversing() && framesToStop == 0);
  // The brake is still fully on from the stop above: the same control that slowed the car now has
  // to reverse it.
  Drive(3.0);
  EXPECT_TRUE(ctl->reversing());
  EXPECT_LT(ctl->speedKmh(), -3.f) << "the held brake backs the car up";
  // Speed is negative in reverse, so the cap is a lower bound: with a limit of 20 km/h, -21 would
  // still pass.
  EXPECT_GE(ctl->speedKmh(), -ctl->settings.maxReverseKmh - 1.f);
  ctl->controls.brake = 0.f;
  ctl->controls.throttle = 1.f;
  engine.Frame(kDt);
  EXPECT_FALSE(ctl->reversing()) << "the throttle always means forward";
}

TEST_F(CarTest, SteeringRightTurnsTowardsPlusXAndTheLockNarrowsWithSpeed) {
  ctl->controls.throttle = 0.5f;
  ctl->controls.steer = 1.f;
  Drive(3.0);
  EXPECT_GT(Heading(), 20.f);
  EXPECT_GT(car->position().x, 1.f);
  // The lock reached under half throttle is the yardstick for the one at high speed. Only sizes
  // are compared, since the second turn goes the other way.
  const float slowLock = std::fabs(ctl->steerAngleDegrees());

  // Straightens out and gains speed first, so the next lock is measured on a faster car.
  ctl->controls.steer = 0.f;
  ctl->controls.throttle = 1.f;
  Drive(8.0);
  ctl->controls.steer = -1.f;
  Drive(1.0);
  EXPECT_LT(ctl->steerAngleDegrees(), 0.f) << "left is negative";
  EXPECT_LT(std::fabs(ctl->steerAngleDegrees()), slowLock);
}

TEST_F(CarTest, AKinematicCarStaysWhereAMissionFroze) {
  Drive(1.0);
  car->Get<Rigidbody>()->SetKinematic(true);
  const Vec3 at = car->position();
  // The throttle stays down through both halves: the frozen car has to ignore it, and the thawed
  // car has to obey it without any new input.
  ctl->controls.throttle = 1.f;
  Drive(2.0);
  EXPECT_NEAR(glm::length(car->position() - at), 0.f, 1e-3f);
  car->Get<Rigidbody>()->SetKinematic(false);
  Drive(2.0);
  EXPECT_GT(car->position().z, at.z + 2.f) << "thawed, it drives again";
}

TEST_F(CarTest, DisablingTheControllerLetsTheCarCoast) {
  ctl->controls.throttle = 1.f;
  Drive(3.0);
  ctl->SetEnabled(false);
  const float z = car->position().z;
  Drive(1.0);
  EXPECT_GT(car->position().z, z) << "it still rolls, as a body";
  ctl->SetEnabled(true);
  // Gives the wheels time to find the road again after the controller was off.
  Drive(1.0);
  EXPECT_EQ(ctl->wheelsOnGround(), 4);
}

TEST_F(CarTest, CarsOfEveryMassRideOnTheirSpringsAtOneHeight) {
  // The springs are per unit of mass, so a van sits as high as a small car.
  Drive(3.0);
  // The height at the default mass is the reference for the other three.
  const float light = car->position().y;
  for (float kg : {900.f, 2400.f, 3500.f}) {
    ctl->settings.mass = kg;
    ctl->ApplySettings();
    // Lifts the car to its starting height again, so each mass settles from the same drop. With
    // springs scaled by mass, twice the weight meets twice the force and the compression stays
    // equal.
    car->SetPositionAndRotation({0.f, 0.9f, 0.f}, QuatIdentity());
    Drive(3.0);
    EXPECT_NEAR(car->position().y, light, 0.02f) << kg << " kg";
    EXPECT_EQ(ctl->wheelsOnGround(), 4) << kg << " kg";
  }
}

// Places a car at the height RestRideHeight predicts for each suspension, then tracks its highest
// and lowest point for 100 frames. The spread is tested rather than the final height, because a
// car that started wrong and bounced would still end up at the right height.
TEST(CarRestHeightTest, ACarPlacedAtItsRestHeightStandsStillOnItsWheelsFromTheFirstStep) {
  struct Case {
    const char* name;
    float stiffness, rest, radius, mountY;
  };
  for (const Case c :
       {Case{"default", 30.f, 0.30f, 0.36f, 0.f}, Case{"stiff", 60.f, 0.30f, 0.36f, 0.f},
        Case{"soft, big wheels", 20.f, 0.35f, 0.45f, 0.f},
        Case{"mounts below the origin", 30.f, 0.25f, 0.36f, -0.2f}}) {
    SCOPED_TRACE(c.name);
    Engine engine;
    EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
    PhysicsWorld& world = *systems.physics;
    SceneObject& ground = engine.CreateObject("Ground");
    ground.SetPosition({0.f, -0.5f, 0.f});
    ground.Add<BoxCollider>(Vec3(100.f, 1.f, 100.f));
    CarSettings settings;
    settings.suspensionStiffness = c.stiffness;
    settings.suspensionRest = c.rest;
    settings.wheelRadius = c.radius;
    settings.wheels = CarSettings::FourWheels(0.8f, 1.3f, -1.3f, c.mountY);
    SceneObject& car = engine.CreateObject("Car");
    // The function takes gravity as a positive size, while the world holds it as a vector, hence
    // the length.
    const float height = RestRideHeight(settings, glm::length(world.gravity()));
    car.SetPosition({0.f, height, 0.f});
    car.Add<BoxCollider>(Vec3(1.8f, 0.8f, 4.2f), Vec3(0.f, 0.3f, 0.f));
    car.Add<Rigidbody>(1400.f);
    auto& ctl = car.Add<CarController>();
    // Written before the first frame, since a step on other springs would spoil the start from
    // rest.
    ctl.settings = settings;
    float lowest = height, highest = height;
    for (int f = 0; f < 100; ++f) {
      engine.Frame(kDt);
      lowest = std::min(lowest, car.position().y);
      highest = std::max(highest, car.position().y);
      // Wheel contact is required from the second frame on; the height range includes the first
      // frame too.
      if (f > 0) {
        EXPECT_EQ(ctl.wheelsOnGround(), 4) << "frame " << f;
      }
    }
    EXPECT_LT(highest - lowest, 0.015f) << "m of bounce over two seconds from " << height;
  }
}

TEST_F(CarTest, WheelModelsStayOnTheShownBodyAtSpeedWithInterpolation) {
  // At 60 frames a second the shown body trails the 50 Hz simulation by up to a step.
  Drive(0.5);
  car->Get<Rigidbody>()->SetInterpolation(Interpolation::Interpolate);
  Scene& scene = engine.activeScene();
  // One model per wheel, in the order of `settings.wheels`, because the checks below pair the two
  // lists by index.
  for (int i = 0; i < 4; ++i)
    ctl->wheelVisuals.emplace_back(&scene.CreateObject("Wheel" + std::to_string(i)));
  const std::vector<WheelSettings> wheels = ctl->settings.wheels;
  ASSERT_EQ(wheels.size(), 4u);
  ctl->controls.throttle = 1.f;
  float worst = 0.f;
  for (int frame = 0; frame < 360; ++frame) {
    // Five physics steps fall in every six of these frames, so the shown pose usually lies between
    // two steps.
    engine.Frame(1.0 / 60.0);
    if (frame < 120) continue;  // up to speed first
    for (std::size_t i = 0; i < 4; ++i) {
      // Measured against the shown body, a wheel posed from the raw simulation could be a whole
      // step of travel away: at 60 km/h that is 16.7 m/s * 0.02 s = 0.33 m, far beyond the 0.02 m
      // allowed.
      const Vec3 local = car->InverseTransformPoint(ctl->wheelVisuals[i]->position());
      worst = std::max(worst, std::fabs(local.x - wheels[i].connection.x));
      worst = std::max(worst, std::fabs(local.z - wheels[i].connection.z));
      // The spring moves the wheel up and down, so height gets a range instead of a fixed value:
      // below the mount, but no further than the rest length plus 5 cm.
      EXPECT_LT(local.y, wheels[i].connection.y) << "below its suspension mount";
      EXPECT_GT(local.y, wheels[i].connection.y - ctl->settings.suspensionRest - 0.05f);
    }
  }
  ASSERT_GT(ctl->speedKmh(), 60.f);
  EXPECT_LT(worst, 0.02f) << "metres off the wheel's mount, in the body's frame";
  EXPECT_EQ(ctl->wheelsOnGround(), 4) << "posing the models keeps the wheels' ground contact";
}

TEST(CarSettingsTest, ReadsFieldsAndRejectsBadValuesWithoutHalfReading) {
  CarSettings s;
  std::string error;
  ASSERT_TRUE(CarSettingsFromJson(nlohmann::json::parse(R"({"mass": 900, "maxSpeedKmh": 150,
      "wheels": [{"connection": [0.7, 0, 1.2], "steered": true}, {"connection": [0.7, 0, -1.2], "driven": true}]})"),
                                  s, error))
      << error;
  EXPECT_EQ(s.mass, 900.f);
  EXPECT_EQ(s.maxSpeedKmh, 150.f);
  ASSERT_EQ(s.wheels.size(), 2u);
  EXPECT_TRUE(s.wheels[0].steered);
  EXPECT_TRUE(s.wheels[1].driven);

  struct Bad {
    const char* json;
    const char* mentions;
  };
  // Covers a wrong type, values out of range, an empty wheel list, a point with two coordinates
  // and a root that is not an object.
  for (const Bad& b :
       {Bad{R"({"mass": "heavy"})", "mass"}, Bad{R"({"mass": -5})", "mass"},
        Bad{R"({"rollInfluence": 2})", "rollInfluence"},
        Bad{R"({"suspensionForceLimit": 0.5})", "suspensionForceLimit"},
        Bad{R"({"wheels": []})", "wheels"},
        Bad{R"({"wheels": [{"connection": [1, 2]}]})", "connection"}, Bad{R"([1, 2])", "object"}}) {
    // Starts from the good settings, so the mass of 900 shows whether a refused read wrote
    // anything.
    CarSettings t = s;
    // A message left by the previous case must not satisfy this one.
    error.clear();
    EXPECT_FALSE(CarSettingsFromJson(nlohmann::json::parse(b.json), t, error)) << b.json;
    EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    EXPECT_EQ(t.mass, 900.f) << "nothing is taken from a rejected file";
  }
}

TEST_F(CarTest, ACarWhoseBodyIsGoneDoesNothingAndDoesNotCrash) {
  ctl->controls.throttle = 1.f;
  ctl->controls.steer = 0.5f;
  Drive(2.0);
  ASSERT_GT(ctl->speedKmh(), 10.f);
  // Only the body goes. The controller stays on the car with throttle and steering still applied.
  engine.Destroy(car->Get<Rigidbody>());
  engine.Frame(kDt);  // destroyed at the end of this frame
  ASSERT_EQ(car->Get<Rigidbody>(), nullptr);
  const Vec3 at = car->position();
  // Every way in: the steps, a settings change, and switching the controller off and on.
  Drive(1.0);
  ctl->ApplySettings();
  ctl->SetEnabled(false);
  ctl->SetEnabled(true);
  Drive(1.0);
  EXPECT_EQ(ctl->speedKmh(), 0.f);
  EXPECT_EQ(ctl->forwardSpeed(), 0.f);
  EXPECT_EQ(ctl->wheelsOnGround(), 0);
  EXPECT_EQ(car->position(), at) << "nothing is left to move the car";
  // Finally removes the car too, so the controller is torn down with its body already gone.
  engine.Destroy(car);
  engine.Frame(kDt);
}

// A parked car: settled, then left alone past Bullet's two seconds of stillness.
struct ParkedCarTest : CarTest {
  Rigidbody* body = nullptr;
  // Runs after the CarTest constructor, so `car` and `ctl` are set. Resting has to be switched on,
  // and 4 s leaves time to settle before the still period begins. A failed ASSERT here keeps the
  // test body from running on a car that is awake.
  void SetUp() override {
    body = car->Get<Rigidbody>();
    ctl->SetRestWhenAsleep(true);
    Drive(4.0);
    ASSERT_TRUE(body->IsSleeping()) << "a car at rest with no input falls asleep";
    ASSERT_TRUE(ctl->resting());
  }
};

TEST_F(ParkedCarTest, RestsOnItsWheelsAndCastsNoRays) {
  // The counter adds up over time, so only its change matters. An awake car casts four rays a
  // step, which would add 1000 over the 250 steps.
  const uint64_t rays = ctl->groundRaysCast();
  const Vec3 at = car->position();
  Drive(5.0);
  EXPECT_EQ(ctl->groundRaysCast(), rays) << "no suspension ray in 250 steps";
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_EQ(ctl->wheelsOnGround(), 4) << "the wheels keep the ground they rest on";
  EXPECT_EQ(car->position(), at);
  EXPECT_NEAR(ctl->speedKmh(), 0.f, 0.5f);
}

TEST_F(ParkedCarTest, WakesInTheStepOfTheThrottleAndDrivesOff) {
  const uint64_t rays = ctl->groundRaysCast();
  ctl->controls.throttle = 1.f;
  // A single step, so the exact count of four new rays shows that the car woke within it and not
  // one step later.
  engine.Frame(kDt);
  EXPECT_FALSE(ctl->resting());
  EXPECT_EQ(ctl->groundRaysCast(), rays + 4) << "one ray per wheel in the first step";
  Drive(2.0);
  EXPECT_GT(car->position().z, 3.f);
}

TEST_F(ParkedCarTest, ARamWakesItAndShovesItAside) {
  SceneObject& ram = engine.CreateObject("Ram");
  // The gap is 6 - 0.75 - 0.9 = 4.35 m from the ram's side to the car's. At 10 m/s that takes
  // about 22 steps, well inside the 50 allowed.
  ram.SetPosition({6.f, 0.8f, 0.f});
  ram.Add<BoxCollider>(Vec3(1.5f, 1.f, 3.f));
  ram.Add<Rigidbody>(1500.f).SetVelocity({-10.f, 0.f, 0.f});
  bool wokeWhenHit = false;
  for (int i = 0; i < 50 && !wokeWhenHit; ++i) {
    engine.Frame(kDt);
    wokeWhenHit = !body->IsSleeping();
  }
  ASSERT_TRUE(wokeWhenHit);
  Drive(1.0);
  EXPECT_LT(car->position().x, -0.3f) << "pushed sideways by the ram";
  Drive(4.0);
  EXPECT_EQ(ctl->wheelsOnGround(), 4) << "and back on its wheels";
}

TEST_F(ParkedCarTest, DropsWhenTheGroundUnderItIsRemoved) {
  const float y = car->position().y;
  engine.Destroy(engine.Find("Ground"));
  // A free fall lasting this second covers about 4.9 m at 9.81 m/s², so the 2 m asked for leaves
  // room for a late wake.
  Drive(1.0);
  EXPECT_FALSE(ctl->resting());
  EXPECT_LT(car->position().y, y - 2.f) << "nothing holds it up any more";
  EXPECT_EQ(ctl->wheelsOnGround(), 0);
}

TEST_F(ParkedCarTest, WakesForABodyRollingUnderItThatNeverTouchesTheChassis) {
  // A small box slid along the road, under the car between its wheels, kinematically.
  SceneObject& cart = engine.CreateObject("Cart");
  cart.SetPosition({-5.f, 0.1f, 0.f});
  // The top of the box is at y = 0.2. The settled car's origin rides above 0.3 and its underside
  // 0.1 lower, so the box passes beneath without contact.
  cart.Add<BoxCollider>(Vec3(0.2f, 0.2f, 0.2f));
  Rigidbody& rb = cart.Add<Rigidbody>(5.f);
  rb.SetKinematic(true);
  bool awake = false;
  for (int i = 0; i < 100 && !awake; ++i) {
    // At 0.05 m a step, 100 steps bring the box from x = -5 to the car's centre line at most.
    rb.MovePosition(cart.position() + Vec3(0.05f, 0.f, 0.f));  // 2.5 m/s
    engine.Frame(kDt);
    awake = !ctl->resting();
  }
  EXPECT_TRUE(awake);
  EXPECT_LT(cart.position().x, -0.6f) << "woken before it reached the car's side";
}

TEST_F(ParkedCarTest, AStillPersonStandingBesideItLetsItRest) {
  SceneObject& person = engine.CreateObject("Person");
  // With a radius of 0.3 the capsule reaches to x = 1.3, leaving 0.4 m to the car's side at 0.9.
  // Frozen rotation keeps it from tipping over onto the car.
  person.SetPosition({1.6f, 0.9f, 0.f});
  person.Add<CapsuleCollider>(0.3f, 1.8f);
  person.Add<Rigidbody>(80.f).SetConstraints(kFreezeRotation);
  Drive(4.0);  // the person settles and sleeps; the car wakes at most for a moment
  const uint64_t rays = ctl->groundRaysCast();
  Drive(2.0);
  EXPECT_TRUE(ctl->resting());
  EXPECT_EQ(ctl->groundRaysCast(), rays);
}

TEST(CarWithoutBodyTest, LogsAndDoesNothing) {
  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
  // Starts capturing before the scene loads, so the message is caught however early the controller
  // logs it.
  LogCapture logs;
  engine.RegisterScene("S", [](Scene& s) { s.CreateObject("Bare").Add<CarController>(); });
  engine.LoadScene("S");
  engine.RunFrames(3, kDt);
  EXPECT_TRUE(logs.Contains("car 'Bare' has no Rigidbody; it cannot drive"));
}

}  // namespace
}  // namespace pc
