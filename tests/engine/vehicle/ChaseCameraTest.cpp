/*
 * Follows a driven car with a camera rig and checks where the camera stands, how it lags in a
 * turn, when it jumps and when it holds still. The fixture loads a road, a car and a rig that
 * targets the car; tests steer or move the car, run frames, and measure the camera in the car's
 * own level frame. That makes the expected place the same whichever way the car faces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/ChaseCamera.hpp"

namespace pc {
namespace {

constexpr double kDt = 1.0 / 60.0;

// A car on a wide flat road and a camera rig following it.
struct ChaseCameraTest : ::testing::Test {
  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
  PhysicsWorld& world = *systems.physics;
  SceneObject* car = nullptr;
  CarController* ctl = nullptr;
  SceneObject* cam = nullptr;
  ChaseCamera* rig = nullptr;

  ChaseCameraTest() {
    engine.RegisterScene("Road", [this](Scene& s) {
      auto& ground = s.CreateObject("Ground");
      ground.SetPosition({0.f, -0.5f, 0.f});
      ground.Add<BoxCollider>(Vec3(800.f, 1.f, 800.f));
      car = &s.CreateObject("Car");
      car->SetPosition({0.f, 0.9f, 0.f});
      car->Add<BoxCollider>(Vec3(1.8f, 0.8f, 4.2f), Vec3(0.f, 0.3f, 0.f));
      car->Add<Rigidbody>(1400.f);
      ctl = &car->Add<CarController>();
      cam = &s.CreateObject("CarCamera");
      rig = &cam->Add<ChaseCamera>();
      rig->target = car;
    });
    engine.LoadScene("Road");
    engine.Frame(kDt);
  }
  void Drive(double seconds) { engine.RunFrames(static_cast<int>(seconds / kDt + 0.5), kDt); }
  float CarHeading() const { return Yaw(car->forward()); }
  // Where the camera is, in the car's level frame: (right, up, ahead) in metres.
  Vec3 CameraFromCar() const {
    // Builds the axes from yaw alone, so pitch and roll of the body do not tilt the result. For a
    // car facing +X, yaw 90, ahead is (1, 0, 0) and right is (0, 0, -1); a camera offset of (-5,
    // 2, 0) becomes (0, 2, -5), five metres behind.
    const Vec3 d = cam->position() - car->position();
    const float yaw = CarHeading() * kDeg2Rad;
    const Vec3 ahead(std::sin(yaw), 0.f, std::cos(yaw));
    const Vec3 right(std::cos(yaw), 0.f, -std::sin(yaw));
    return {glm::dot(d, right), d.y, glm::dot(d, ahead)};
  }
  void ExpectRestingBehind(const char* when) const {
    const Vec3 rel = CameraFromCar();
    EXPECT_NEAR(rel.x, 0.f, 0.3f) << when;
    EXPECT_NEAR(rel.z, -rig->distance, 0.3f) << when;
    EXPECT_NEAR(rel.y, rig->height, 0.3f) << when;
    const Vec3 toLook =
        glm::normalize(car->position() + Vec3(0.f, rig->lookHeight, 0.f) - cam->position());
    // A dot product of 0.999 between unit vectors allows about 2.6 degrees off the aim.
    EXPECT_GT(glm::dot(cam->forward(), toLook), 0.999f) << when << ": it looks at the car";
  }
};

TEST_F(ChaseCameraTest, StartsBehindAndAboveTheCarLookingAtIt) {
  Drive(1.0);
  ExpectRestingBehind("at the start");
}

TEST_F(ChaseCameraTest, TrailsATurnThenEndsStraightBehindTheCar) {
  Drive(1.0);
  ctl->controls.throttle = 0.6f;
  ctl->controls.steer = 1.f;
  float widestLag = 0.f;
  for (int i = 0; i < 180; ++i) {
    engine.Frame(kDt);
    // Taken every frame, because the lag is largest during the turn and has closed again by the
    // end.
    widestLag = std::max(widestLag, std::fabs(DeltaAngle(rig->heading(), CarHeading())));
  }
  const float turned = DeltaAngle(0.f, CarHeading());
  ASSERT_GT(turned, 45.f) << "the car turned right";
  EXPECT_GT(widestLag, 3.f) << "the camera swings after the car, it is not bolted on";
  EXPECT_LT(widestLag, 60.f) << "but it keeps up";

  // The throttle stays at 0.6, so the camera has to settle behind a car that is still moving.
  ctl->controls.steer = 0.f;
  Drive(4.0);
  ExpectRestingBehind("after the turn, running straight");
  EXPECT_NEAR(DeltaAngle(rig->heading(), CarHeading()), 0.f, 2.f);
}

TEST_F(ChaseCameraTest, JumpsBehindTheCarAfterATeleportOrWhenSwitchedBackOn) {
  struct Case {
    const char* what;
    std::function<void(ChaseCameraTest&)> act;
  };
  const Case cases[] = {
      {"the car is placed at a spawn point far away",
       [](ChaseCameraTest& t) {
         t.car->SetPositionAndRotation({200.f, 0.9f, 50.f}, AngleAxis(120.f, Up()));
       }},
      {"the rig is switched off while the car turns, then on again",
       [](ChaseCameraTest& t) {
         // The frame in between runs with the rig off and the car already turned, so the rig comes
         // back to a heading it did not follow.
         t.cam->SetActive(false);
         t.car->SetRotation(AngleAxis(-100.f, Up()));
         t.engine.Frame(kDt);
         t.cam->SetActive(true);
       }},
  };
  for (const Case& c : cases) {
    car->SetPositionAndRotation({0.f, 0.9f, 0.f}, QuatIdentity());
    Drive(1.0);
    c.act(*this);
    // One frame is all the rig gets. A smooth swing through 100 or 120 degrees would still be far
    // off, so only a jump passes.
    engine.Frame(kDt);
    EXPECT_NEAR(DeltaAngle(rig->heading(), CarHeading()), 0.f, 1.f) << c.what;
    EXPECT_NEAR(CameraFromCar().z, -rig->distance, 0.5f) << c.what;
  }
}

TEST_F(ChaseCameraTest, PausedOrWithoutATargetTheRigHoldsStill) {
  Drive(1.0);
  ctl->controls.throttle = 1.f;
  ctl->controls.steer = 1.f;
  Drive(1.0);
  engine.time().timeScale = 0.f;
  const Vec3 paused = cam->position();
  // Turns the car during the pause; a rig that kept following would have somewhere to go.
  car->SetRotation(car->rotation() * AngleAxis(40.f, Up()));
  Drive(0.5);
  EXPECT_NEAR(glm::length(cam->position() - paused), 0.f, 1e-4f);

  engine.time().timeScale = 1.f;
  engine.Destroy(car);
  engine.Frame(kDt);
  // Read after the frame that removes the car, so only movement without a target counts.
  const Vec3 orphaned = cam->position();
  Drive(0.5);
  EXPECT_EQ(cam->position(), orphaned);
}

}  // namespace
}  // namespace pc
