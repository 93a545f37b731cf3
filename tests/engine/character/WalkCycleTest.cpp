/*
 * Checks that a walker's legs and arm swing in step with its real speed. The fixture spawns a
 * walker, hangs three limbs under its model and hands them to the cycle. Tests set the stick, run
 * long enough for the speed to settle, then read the phase, the swing or the limb rotations.
 * WidestSwing does the frame stepping and checks the symmetry of the limbs as it goes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/character/WalkCycle.hpp"
#include "tests/engine/character/WalkTestSupport.hpp"

namespace pc {
namespace {

struct WalkCycleTest : test::WalkFixture {
  WalkCycle* cycle = nullptr;
  SceneObject* legL = nullptr;
  SceneObject* legR = nullptr;
  SceneObject* armL = nullptr;

  WalkCycleTest() {
    Spawn();
    legL = &engine.CreateObject("LeftLeg", model);
    legR = &engine.CreateObject("RightLeg", model);
    armL = &engine.CreateObject("LeftArm", model);
    cycle = &model->Add<WalkCycle>();
    cycle->leftLeg = legL;
    cycle->rightLeg = legR;
    cycle->leftArm = armL;  // the right arm is left out: a missing limb is skipped
  }
  // Turns the down vector by the limb's rotation and measures its angle in the YZ plane. At rest
  // (0, -1, 0) gives 0; a foot at (0, -0.87, -0.5) gives about +30.
  static float Pitch(const SceneObject* limb) {
    const Vec3 down = limb->localRotation() * Down();
    return std::atan2(-down.z, -down.y) * kRad2Deg;  // + when the foot swings back
  }
  // The largest leg angle seen over `seconds`.
  float WidestSwing(double seconds) {
    float widest = 0.f;
    for (int i = 0; i < static_cast<int>(seconds / test::kDt); ++i) {
      Step();
      widest = std::max(widest, std::fabs(Pitch(legL)));
      EXPECT_NEAR(Pitch(legL), -Pitch(legR), 0.01f) << "legs swing against each other";
      EXPECT_NEAR(Pitch(armL), -Pitch(legL) * cycle->armShare, 0.01f) << "an arm against its leg";
    }
    return widest;
  }
};

TEST_F(WalkCycleTest, LimbsRestWhileStanding) {
  EXPECT_LT(WidestSwing(1.0), 0.01f);
}

TEST_F(WalkCycleTest, SwingsWiderAndFasterWhenRunning) {
  Stick(0.f, 1.f);
  Run(1.0);
  const float walking = WidestSwing(2.0);
  const float walkPhase0 = cycle->phase();
  Run(1.0);
  const float walkAdvance = Repeat(cycle->phase() - walkPhase0, 1.f);

  Stick(0.f, 1.f, /*run=*/true);
  Run(1.0);
  const float running = WidestSwing(2.0);
  const float runPhase0 = cycle->phase();
  Run(0.5);
  // Repeat drops whole cycles, so the expected rates are wrapped too. Running makes 5.5 / 2.4 =
  // 2.29 cycles a second: half a second gives 1.146, wrapped 0.146, doubled 0.29.
  const float runAdvance = Repeat(cycle->phase() - runPhase0, 1.f) * 2.f;  // per second

  EXPECT_NEAR(walking, cycle->walkSwing, 2.f);
  EXPECT_NEAR(running, cycle->runSwing, 2.f);
  // Cycles per second: speed / stride. Walking 2 / 1.3, running 5.5 / 2.4.
  EXPECT_NEAR(walkAdvance, Repeat(2.f / 1.3f, 1.f), 0.05f);
  EXPECT_NEAR(runAdvance, Repeat(5.5f / 2.4f, 1.f), 0.05f);
}

TEST_F(WalkCycleTest, LimbsSettleBackWhenTheWalkerStops) {
  Stick(0.f, 1.f);
  Run(1.5);
  EXPECT_GT(cycle->swing(), 20.f);
  Stick(0.f, 0.f);
  Run(0.5);
  EXPECT_NEAR(cycle->swing(), 0.f, 1e-3f);
  EXPECT_LT(std::fabs(Pitch(legL)), 0.01f);
}

TEST_F(WalkCycleTest, AWalkerPushedAgainstAWallDoesNotWalkOnTheSpot) {
  // The near face is 1 m ahead, so by the end of the 2 s the walker has long been blocked with the
  // stick still forward.
  Block("Wall", Vec3(-5.f, 0.f, 1.f), Vec3(5.f, 3.f, 2.f));
  Stick(0.f, 1.f);
  Run(2.0);
  EXPECT_LT(cycle->swing(), 1.f);
}

}  // namespace
}  // namespace pc
