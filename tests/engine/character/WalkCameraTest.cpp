#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/character/WalkCamera.hpp"
#include "engine/input/InputSystem.hpp"
#include "tests/engine/character/WalkTestSupport.hpp"

namespace pc {
namespace {

struct WalkCameraTest : test::WalkFixture {
  SceneObject* rig = nullptr;
  WalkCamera* camera = nullptr;

  void SpawnWithCamera(const Vec3& feet = Vec3(0.f)) {
    Spawn(feet);
    rig = &engine.CreateObject("WalkCamera");
    camera = &rig->Add<WalkCamera>();
    camera->useControlMap = false;
    camera->target = walker;
    character->view = rig;  // the walker takes the rig's heading as forward
    rig->SetActive(false);  // enabled with its target set: starts behind it
    rig->SetActive(true);
    Step();
  }
  // Where the rig sits relative to the target's feet, in the rig's own heading.
  Vec3 Offset() const { return rig->position() - walker->position(); }
  // The rig looks at the point lookHeight above the feet.
  float AimError() const {
    const Vec3 towards =
        glm::normalize(walker->position() + Vec3(0.f, camera->lookHeight, 0.f) - rig->position());
    return std::acos(std::min(1.f, glm::dot(towards, rig->forward()))) * kRad2Deg;
  }
};

TEST_F(WalkCameraTest, StartsBehindAndAboveTheWalkerLookingAtIt) {
  SpawnWithCamera();
  EXPECT_NEAR(Offset().x, 0.f, 1e-3f);
  EXPECT_NEAR(Offset().y, camera->height, 1e-3f);
  EXPECT_NEAR(Offset().z, -camera->distance, 1e-3f);
  EXPECT_LT(AimError(), 0.5f);
}

TEST_F(WalkCameraTest, FollowsTheWalkerAndEndsBehindItWhenItStops) {
  SpawnWithCamera();
  Stick(0.f, 1.f, /*run=*/true);
  Run(2.0);
  EXPECT_GT(walker->position().z, 8.f);
  EXPECT_LT(Offset().z, -camera->distance) << "trails a little while the walker runs";
  Stick(0.f, 0.f);
  Run(1.0);
  EXPECT_NEAR(Offset().z, -camera->distance, 0.02f);
  EXPECT_NEAR(Offset().y, camera->height, 0.02f);
  EXPECT_LT(AimError(), 0.5f);
}

TEST_F(WalkCameraTest, TheLookInputCirclesTheWalkerAndTurnsItsForward) {
  SpawnWithCamera();
  camera->turnSpeed = 150.f;
  camera->look = 1.f;
  Step(30);  // 0.6 s at 150 deg/s: a quarter turn to the right
  camera->look = 0.f;
  Step();
  EXPECT_NEAR(camera->yaw, 90.f, 0.01f);
  Run(0.5);
  EXPECT_NEAR(Offset().x, -camera->distance, 0.05f) << "now to the walker's west, looking east";
  EXPECT_NEAR(Offset().z, 0.f, 0.05f);

  const Vec3 before = walker->position();
  Stick(0.f, 1.f);
  Run(1.0);
  const Vec3 moved = walker->position() - before;
  EXPECT_NEAR(DeltaAngle(Yaw(moved), 90.f), 0.f, 2.f)
      << "forward on the stick is away from the camera";
}

TEST_F(WalkCameraTest, ComesInFrontOfAWallBehindTheWalker) {
  Block("Building", Vec3(-20.f, 0.f, -6.f), Vec3(20.f, 10.f, -2.f));
  SpawnWithCamera();
  Run(0.5);
  EXPECT_GT(rig->position().z, -2.f) << "on the walker's side of the wall";
  EXPECT_LT(rig->position().z, 0.f) << "still behind the walker";
  EXPECT_LT(AimError(), 0.5f);
}

TEST_F(WalkCameraTest, CarsPassingBehindDoNotPullItIn) {
  SpawnWithCamera();
  SceneObject& car = engine.CreateObject("Car");
  car.SetPosition({0.f, 2.5f, -3.f});
  car.Add<BoxCollider>(Vec3(4.f, 1.f, 1.f));
  car.Add<Rigidbody>(1400.f).SetKinematic(true);
  Run(0.5);
  EXPECT_NEAR(Offset().z, -camera->distance, 0.02f);
}

TEST_F(WalkCameraTest, FollowsAPlacedWalkerAtOnceAndGetsBehindHim) {
  SpawnWithCamera();
  walker->SetPositionAndRotation({40.f, 0.f, 40.f}, AngleAxis(90.f, Up()));
  Step();
  EXPECT_NEAR(Offset().x, -camera->distance, 0.01f) << "no sweep across the city";
  EXPECT_NEAR(Offset().z, 0.f, 0.01f);
  EXPECT_NEAR(camera->yaw, 90.f, 0.01f);
}

// Leaving the car switches on the walker and his camera in one list, in either order,
// after placing him at the exit point.
class SwitchOrder : public WalkCameraTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SwitchOrder, TheRigEndsBehindTheWalkersNewHeading) {
  const bool rigFirst = GetParam();
  SpawnWithCamera();
  Stick(0.f, 1.f);
  Run(1.0);
  Stick(0.f, 0.f);
  walker->SetActive(false);
  rig->SetActive(false);
  walker->SetPositionAndRotation({-30.f, 0.f, 10.f}, AngleAxis(180.f, Up()));
  if (rigFirst) rig->SetActive(true);
  walker->SetActive(true);
  if (!rigFirst) rig->SetActive(true);
  Step();
  EXPECT_NEAR(camera->yaw, 180.f, 0.01f);
  EXPECT_NEAR(Offset().x, 0.f, 0.01f);
  EXPECT_NEAR(Offset().z, camera->distance, 0.01f) << "behind a walker facing -Z is +Z";
}

INSTANTIATE_TEST_SUITE_P(RigFirstOrLast, SwitchOrder, ::testing::Bool());

TEST_F(WalkCameraTest, EnablingItRecentresBehindTheWalkersFacing) {
  SpawnWithCamera();
  character->SetHeading(180.f);
  rig->SetActive(false);
  rig->SetActive(true);
  Step();
  EXPECT_NEAR(camera->yaw, 180.f, 0.01f);
  EXPECT_NEAR(Offset().z, camera->distance, 0.01f) << "behind a walker facing -Z is +Z";
}

// Another rig left the camera low and near, off to his right: switched back on, this one
// starts from there (no jump), looks along the heading it was given, and climbs back to
// its own place over its follow time.
TEST_F(WalkCameraTest, CaughtUpFromWhereAnotherRigLeftTheCameraItEasesBackWithoutAJump) {
  SpawnWithCamera();
  camera->SetEnabled(false);
  const Vec3 left = walker->position() + Vec3(3.f, 0.8f, 0.f);
  rig->SetPosition(left);
  camera->SetEnabled(true);
  camera->CatchUpFrom(-90.f, left);  // looking along -X: the camera east of him
  EXPECT_NEAR(camera->yaw, 270.f, 1e-3f);
  EXPECT_LT(glm::length(rig->position() - left), 1e-4f) << "where the other rig left it";
  Step();
  EXPECT_LT(glm::length(rig->position() - left), 0.5f) << "no jump in the next frame either";
  Run(1.0);
  EXPECT_NEAR(Offset().x, camera->distance, 0.02f);
  EXPECT_NEAR(Offset().y, camera->height, 0.02f);
  EXPECT_NEAR(Offset().z, 0.f, 0.02f);
  EXPECT_LT(AimError(), 0.5f);
}

TEST_F(WalkCameraTest, WithoutATargetItStaysWhereItIs) {
  SceneObject& o = engine.CreateObject("LoneCamera");
  o.SetPosition({1.f, 2.f, 3.f});
  o.Add<WalkCamera>();
  Run(0.2);
  EXPECT_EQ(o.position(), Vec3(1.f, 2.f, 3.f));
}

TEST_F(WalkCameraTest, TheControllersRightStickTurnsIt) {
  auto input = InputSystem::Install(engine);
  SpawnWithCamera();
  camera->useControlMap = true;
  rig->SetActive(false);  // picks up the control map on enabling
  rig->SetActive(true);
  ControlMap& map = input->controls();
  for (int i = 0; i < 25; ++i) {  // half a second of a screen stick held left
    map.ClearScreenValues();
    map.AddScreenValue(map.Declare("lookX"), -1.f);
    Step();
  }
  EXPECT_NEAR(DeltaAngle(camera->yaw, -60.f), 0.f, 3.f);
  rig->SetActive(false);
  input.reset();
}

}  // namespace
}  // namespace pc
