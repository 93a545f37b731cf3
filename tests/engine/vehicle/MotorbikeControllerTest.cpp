// The motorbike on a real Bullet world: two wheels in line, held upright, ridden through the
// same controls struct as the cars.
#include "engine/vehicle/MotorbikeController.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

// A bike standing on a wide flat road at the origin, facing +Z.
struct BikeTest : ::testing::Test {
  // Outlives `world`, which is declared after it and so destroyed first.
  Engine engine;
  PhysicsWorld world;
  SceneObject* bike = nullptr;
  Rigidbody* body = nullptr;
  MotorbikeController* ctl = nullptr;
  SceneObject* lean = nullptr;

  // Builds the bike directly in the engine and lets it settle for half a second before a test
  // starts. The wheel mounts are fitted to gravity before the first frame, so that at rest the
  // tyres touch the road at the height of the bike's origin.
  BikeTest() {
    world.Install(engine);
    SceneObject& ground = engine.CreateObject("Ground");
    ground.SetPosition({0.f, -0.5f, 0.f});
    // Not much larger: Bullet's ray test against a very large box is off by centimetres.
    ground.Add<BoxCollider>(Vec3(300.f, 1.f, 300.f));
    bike = &engine.CreateObject("Bike");
    bike->Add<BoxCollider>(Vec3(0.6f, 0.9f, 1.9f), Vec3(0.f, 0.75f, 0.f));
    body = &bike->Add<Rigidbody>(320.f);
    ctl = &bike->Add<MotorbikeController>();
    ctl->SetRidden(true);
    MountWheelsForGroundOrigin(ctl->settings, glm::length(world.gravity()));
    // A child of the bike, so the lean is added on top of the body's own rotation and can be
    // measured apart from it.
    lean = &engine.CreateObject("Model", bike);
    ctl->leanVisual = lean;
    Drive(0.5);
  }
  void Drive(double seconds) { engine.RunFrames(static_cast<int>(seconds / kDt + 0.5), kDt); }
  // Taken as a difference from zero to get a signed angle, which lets the turn test tell left from
  // right.
  float Heading() const { return DeltaAngle(0.f, Yaw(bike->forward())); }  // degrees, + towards +X
  // Runs `seconds` and returns the largest roll off the vertical met meanwhile.
  float DriveWatchingRoll(double seconds) {
    // Watches every frame, since a wobble that has died out by the end would not show in the final
    // roll.
    float worst = 0.f;
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) {
      engine.Frame(kDt);
      worst = std::max(worst, std::fabs(ctl->rollDegrees()));
    }
    return worst;
  }
};

TEST_F(BikeTest, StandsOnItsTwoWheelsUprightWithItsOriginOnTheRoad) {
  const float worst = DriveWatchingRoll(3.0);
  EXPECT_EQ(ctl->wheelsOnGround(), 2);
  EXPECT_LT(worst, 1.f) << "degrees of roll while standing";
  EXPECT_NEAR(bike->position().y, 0.f, 0.03f) << "the tyres touch where the origin is";
  EXPECT_NEAR(bike->position().x, 0.f, 0.05f);
  EXPECT_NEAR(bike->position().z, 0.f, 0.05f);
  EXPECT_NEAR(ctl->currentSpeed(), 0.f, 0.5f);
}

TEST_F(BikeTest, RidesStraightOnWithTheBarsCentred) {
  ctl->controls.throttle = 1.f;
  const float worst = DriveWatchingRoll(5.0);
  EXPECT_GT(bike->position().z, 40.f);
  EXPECT_GT(ctl->speedKmh(), 50.f);
  EXPECT_NEAR(bike->position().x, 0.f, 0.5f);
  EXPECT_NEAR(Heading(), 0.f, 2.f);
  EXPECT_LT(worst, 2.f);
  EXPECT_EQ(ctl->wheelsOnGround(), 2);
}

TEST_F(BikeTest, TurnsEitherWayAtSpeedStayingUpAndLeaningIntoTheTurn) {
  struct Case {
    const char* name;
    float steer;
  };
  for (const Case c : {Case{"right", 1.f}, Case{"left", -1.f}}) {
    SCOPED_TRACE(c.name);
    // Clears pose, motion and controls, or the left turn would start with the speed and heading
    // the right turn left behind.
    bike->SetPositionAndRotation(Vec3(0.f), QuatIdentity());
    body->SetVelocity(Vec3(0.f));
    body->SetAngularVelocity(Vec3(0.f));
    ctl->controls = {};
    Drive(0.5);
    ctl->controls.throttle = 1.f;
    Drive(3.0);
    ASSERT_GT(ctl->speedKmh(), 40.f);
    ctl->controls.throttle = 0.4f;
    ctl->controls.steer = c.steer;
    const float worst = DriveWatchingRoll(2.0);
    // Multiplying by the steering sign lets one check serve both sides: a left turn to -40 degrees
    // gives -40 * -1 = 40, which passes.
    EXPECT_GT(Heading() * c.steer, 30.f) << "degrees turned towards the steering";
    EXPECT_GT(bike->position().x * c.steer, 3.f);
    // The body itself has to stay nearly upright; the visible lean is checked on the model below.
    EXPECT_LT(worst, 6.f) << "degrees the body rolled at speed in the turn";
    EXPECT_EQ(ctl->wheelsOnGround(), 2);
    EXPECT_GT(ctl->leanDegrees() * c.steer, 5.f) << "the model leans into the turn";
    // The model's up leans towards the inside of the turn.
    const Vec3 modelUp = glm::inverse(bike->rotation()) * lean->up();
    // In the bike's frame the sideways part of the model's up is the sine of its lean, so 0.05 is
    // about 3 degrees and a lean of 5 gives 0.087.
    EXPECT_GT(modelUp.x * c.steer, 0.05f);
  }
}

TEST_F(BikeTest, BrakesToAStopThenHeldItBacksUpSlowly) {
  ctl->controls.throttle = 1.f;
  Drive(4.0);
  const float fast = ctl->speedKmh();
  ASSERT_GT(fast, 45.f);
  ctl->controls.throttle = 0.f;
  ctl->controls.brake = 1.f;
  const float z0 = bike->position().z;
  int frames = 0;
  float worst = 0.f;
  // Stops after 600 frames, 12 s, if the bike does not slow down; the checks below demand 5 s and
  // 60 m.
  while (ctl->speedKmh() > 0.5f && frames < 600) {
    engine.Frame(kDt);
    worst = std::max(worst, std::fabs(ctl->rollDegrees()));
    ++frames;
  }
  EXPECT_LT(frames, 250) << "a full brake from " << fast << " km/h stops within 5 s";
  EXPECT_LT(bike->position().z - z0, 60.f) << "metres to stop";
  EXPECT_LT(worst, 3.f);
  Drive(3.0);
  EXPECT_TRUE(ctl->reversing());
  EXPECT_LT(ctl->speedKmh(), -1.f) << "the held brake backs the bike up";
  // Reverse speed is negative, so the limit is checked from below, with 1 km/h to spare.
  EXPECT_GE(ctl->speedKmh(), -ctl->settings.ride.maxReverseKmh - 1.f);
  ctl->controls.brake = 0.f;
  ctl->controls.throttle = 1.f;
  engine.Frame(kDt);
  EXPECT_FALSE(ctl->reversing()) << "the throttle always means forward";
}

// Drops the bike in a bad attitude or spinning and gives it 1.5 s to come upright. Each case sets
// pose, velocity and spin anew, so none depends on how the one before ended.
TEST_F(BikeTest, AKnockOnItsSideOrAFallRightsItWithinASecond) {
  struct Case {
    const char* name;
    float rollDegrees;
    float spin;  // rad/s about the forward axis
  };
  for (const Case c :
       {Case{"leaning 30 degrees right", 30.f, 0.f}, Case{"lying on its left side", -90.f, 0.f},
        Case{"rammed into a spin", 0.f, 6.f}}) {
    SCOPED_TRACE(c.name);
    // A positive turn about +Z tips up towards -X, so the sign is flipped to make positive roll
    // mean right: 30 degrees gives an up of (0.5, 0.87, 0). At 0.6 m the bike lying on its side is
    // clear of the road, as its box then reaches down to 0.3 m.
    bike->SetPositionAndRotation({0.f, 0.6f, 0.f}, AngleAxis(-c.rollDegrees, Forward()));
    body->SetVelocity(Vec3(0.f));
    body->SetAngularVelocity(Forward() * c.spin);
    Drive(1.5);
    EXPECT_LT(std::fabs(ctl->rollDegrees()), 2.f);
    EXPECT_EQ(ctl->wheelsOnGround(), 2);
  }
}

TEST_F(BikeTest, AFrozenBikeStaysAndTheControlsMoveNothing) {
  body->SetKinematic(true);
  const Vec3 at = bike->position();
  // Held down throughout, so after the thaw the bike drives off with no new input.
  ctl->controls.throttle = 1.f;
  Drive(2.0);
  EXPECT_NEAR(glm::length(bike->position() - at), 0.f, 1e-3f);
  body->SetKinematic(false);
  Drive(2.0);
  EXPECT_GT(bike->position().z, at.z + 2.f);
}

TEST_F(BikeTest, LeftRollingItBrakesToAStopAndStandsOnItsStandUntilRiddenAgain) {
  ctl->controls.throttle = 1.f;
  Drive(2.0);
  ASSERT_GT(ctl->speedKmh(), 20.f);
  ctl->controls.throttle = 0.f;
  // No brake is applied by the test: the controller has to stop the riderless bike itself before
  // it goes on its stand.
  ctl->SetRidden(false);
  Drive(6.0);
  EXPECT_TRUE(body->isKinematic()) << "on its stand";
  EXPECT_LT(std::fabs(ctl->rollDegrees()), 2.f);
  const Vec3 parked = bike->position();
  EXPECT_NEAR(parked.y, 0.f, 0.03f) << "standing on the road, not sunk or lifted";
  ctl->controls.throttle = 1.f;  // a stray control does not move a parked bike
  Drive(1.0);
  EXPECT_NEAR(glm::length(bike->position() - parked), 0.f, 1e-3f);
  // The throttle set while parked is still down, so riding again is enough to set the bike moving.
  ctl->SetRidden(true);
  Drive(2.0);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_GT(bike->position().z, parked.z + 3.f) << "ridden again, it goes";
}

TEST_F(BikeTest, ABikeWhoseBodyIsGoneDoesNothingAndDoesNotCrash) {
  ctl->controls.throttle = 1.f;
  Drive(2.0);
  ASSERT_GT(ctl->speedKmh(), 10.f);
  // `body` dangles once the next frame ends, so from there on the test asks the bike for its
  // Rigidbody instead.
  engine.Destroy(body);
  engine.Frame(kDt);  // destroyed at the end of this frame
  ASSERT_EQ(bike->Get<Rigidbody>(), nullptr);
  const Vec3 at = bike->position();
  // Every way in: the steps, a settings change, riding, and switching it off and on.
  Drive(1.0);
  ctl->ApplySettings();
  ctl->SetRidden(false);
  ctl->SetRidden(true);
  ctl->SetEnabled(false);
  ctl->SetEnabled(true);
  Drive(1.0);
  EXPECT_EQ(ctl->speedKmh(), 0.f);
  EXPECT_EQ(ctl->wheelsOnGround(), 0);
  EXPECT_EQ(bike->position(), at) << "nothing is left to move the bike";
}

TEST(MotorbikeSettingsTest, ReadsItsFieldsAndRefusesBadOnesWithoutHalfReading) {
  MotorbikeSettings s;
  std::string error;
  ASSERT_TRUE(MotorbikeSettingsFromJson(
      nlohmann::json::parse(
          R"({"mass": 280, "maxSpeedKmh": 140, "uprightStiffness": 90, "maxLeanDegrees": 25})"),
      s, error))
      << error;
  // The JSON is flat, yet the fields shared with cars land in the nested `ride` part and the
  // bike's own beside it.
  EXPECT_EQ(s.ride.mass, 280.f);
  EXPECT_EQ(s.ride.maxSpeedKmh, 140.f);
  EXPECT_EQ(s.uprightStiffness, 90.f);
  EXPECT_EQ(s.maxLeanDegrees, 25.f);
  EXPECT_EQ(s.ride.wheels.size(), 2u) << "the two default wheels stay";

  struct Bad {
    const char* json;
    const char* mentions;
  };
  // Besides wrong types and ranges, a wheel list needs exactly two entries: both one and three are
  // refused.
  for (const Bad& b :
       {Bad{R"({"mass": "heavy"})", "mass"}, Bad{R"({"uprightDamping": -1})", "uprightDamping"},
        Bad{R"({"maxLeanDegrees": 80})", "maxLeanDegrees"},
        Bad{R"({"leanRate": true})", "leanRate"},
        Bad{R"({"wheels": [{"connection": [0, 0, 1]}]})", "two"},
        Bad{R"({"wheels": [{"connection": [0, 0, 1]}, {"connection": [0, 0, 0]},
                                          {"connection": [0, 0, -1]}]})",
            "two"},
        Bad{R"("bike")", "object"}}) {
    // A copy of the good settings; the two values checked at the end come from the shared part and
    // the bike's own part, so a write to either would show.
    MotorbikeSettings t = s;
    error.clear();
    EXPECT_FALSE(MotorbikeSettingsFromJson(nlohmann::json::parse(b.json), t, error)) << b.json;
    EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    EXPECT_EQ(t.ride.mass, 280.f) << "nothing is taken from a rejected entry";
    EXPECT_EQ(t.uprightStiffness, 90.f);
  }
}

}  // namespace
}  // namespace pc
