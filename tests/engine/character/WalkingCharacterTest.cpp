/*
 * Drives a walking character over real physics and checks where it ends up, how fast it goes and
 * which way it faces. Most tests spawn a walker, write the stick straight into its controls, run
 * some frames and then compare feet, speed and heading. Runs are long enough for speed and turning
 * to settle before they are measured. The last group installs an input system instead, so keys and
 * screen sticks reach the walker through the control map.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/character/WalkBindings.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "tests/engine/character/WalkTestSupport.hpp"

namespace pc {
namespace {

using test::WalkFixture;

struct WalkingCharacterTest : WalkFixture {};

TEST_F(WalkingCharacterTest, StandsStillOnTheGroundWithItsFeetOnIt) {
  Spawn(Vec3(0.f, 0.f, 0.f));
  // 100 frames without input: even a slow sideways creep would add up to more than the 1 mm
  // allowed.
  Run(2.0);
  EXPECT_TRUE(character->grounded());
  EXPECT_NEAR(Feet().y, 0.f, 0.01f);
  EXPECT_NEAR(Feet().x, 0.f, 1e-3f);
  EXPECT_NEAR(Feet().z, 0.f, 1e-3f);
}

TEST_F(WalkingCharacterTest, FallsOntoTheGroundFromAbove) {
  Spawn(Vec3(0.f, 3.f, 0.f));
  // Spawn has already run two frames, too few to fall 3 m, so he must still be in the air here.
  EXPECT_FALSE(character->grounded());
  Run(2.0);
  EXPECT_TRUE(character->grounded());
  EXPECT_NEAR(Feet().y, 0.f, 0.02f);
}

// The stick is read in the view's frame: forward is where the camera looks, flattened.
struct StickCase {
  float viewYaw;
  float x, y;
  // The view's yaw plus the stick's own angle, clockwise from forward: a view at 225 with the
  // stick hard left (-90) gives 135.
  float expectedYaw;  // world heading of the walk
};

class StickDirection : public WalkFixture, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickDirection, WalksAlongTheViewsHeadingAndTurnsToIt) {
  const StickCase c = GetParam();
  Spawn(Vec3(0.f), c.viewYaw);
  Stick(c.x, c.y);
  Run(2.0);
  // He started at the origin, so his position is also the way he has travelled.
  const Vec3 moved = Feet();
  EXPECT_NEAR(DeltaAngle(Yaw(moved), c.expectedYaw), 0.f, 2.f);
  // The diagonal case has a stick length of about 0.99, so it must meet the same speed as the
  // cases on one axis.
  EXPECT_NEAR(character->planarSpeed(), character->settings.walkSpeed, 0.05f);
  EXPECT_NEAR(DeltaAngle(character->heading(), c.expectedYaw), 0.f, 0.5f);
  EXPECT_NEAR(DeltaAngle(Yaw(model->forward()), c.expectedYaw), 0.f, 0.5f)
      << "the look turns with it";
  EXPECT_NEAR(Yaw(walker->forward()), 0.f, 0.5f) << "the body itself never turns";
  EXPECT_NEAR(Feet().y, 0.f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Views, StickDirection,
    ::testing::Values(StickCase{0.f, 0.f, 1.f, 0.f},       // forward, world +Z
                      StickCase{90.f, 0.f, 1.f, 90.f},     // view along +X
                      StickCase{0.f, 1.f, 0.f, 90.f},      // right
                      StickCase{0.f, 0.f, -1.f, 180.f},    // back towards the camera
                      StickCase{225.f, -1.f, 0.f, 135.f},  // left of a view looking back-left
                      StickCase{0.f, 0.7f, 0.7f, 45.f}));  // diagonal, not faster

TEST_F(WalkingCharacterTest, TurnsSmoothlyRatherThanAtOnce) {
  Spawn();
  Stick(0.f, -1.f);  // about-turn
  Step(1);
  // An instant turn would read 180 here and no turn 0; the limits accept a part turn made in one
  // 0.02 s frame.
  const float afterOneStep = std::fabs(DeltaAngle(character->heading(), 0.f));
  EXPECT_GT(afterOneStep, 1.f);
  EXPECT_LT(afterOneStep, 30.f);
  Run(0.5);
  EXPECT_NEAR(DeltaAngle(character->heading(), 180.f), 0.f, 0.5f);
}

TEST_F(WalkingCharacterTest, StopsWhenTheStickIsReleased) {
  Spawn();
  Stick(0.f, 1.f);
  Run(1.5);
  Stick(0.f, 0.f);
  Run(0.3);
  // Taken after the 0.3 s allowed for braking, so the check below measures drift at rest and not
  // the stopping distance.
  const Vec3 stopped = Feet();
  EXPECT_LT(character->planarSpeed(), 0.05f);
  Run(1.0);
  EXPECT_NEAR(glm::length(Feet() - stopped), 0.f, 0.01f);
  EXPECT_NEAR(DeltaAngle(character->heading(), 0.f), 0.f, 0.5f) << "keeps facing where it walked";
}

TEST_F(WalkingCharacterTest, RunsFasterThanItWalks) {
  Spawn(Vec3(-5.f, 0.f, 0.f));
  // The second Spawn overwrites the fixture's walker and character, so the first pair is kept
  // here. Stick reaches the newest walker alone, which is why the first one's controls are written
  // by hand.
  SceneObject* first = walker;
  WalkingCharacter* walking = character;
  Spawn(Vec3(5.f, 0.f, 0.f));
  walking->controls.moveY = 1.f;
  Stick(0.f, 1.f, /*run=*/true);
  Run(2.0);
  EXPECT_NEAR(walking->planarSpeed(), walking->settings.walkSpeed, 0.05f);
  EXPECT_NEAR(character->planarSpeed(), character->settings.runSpeed, 0.05f);
  EXPECT_TRUE(character->running());
  EXPECT_FALSE(walking->running());
  EXPECT_GT(Feet().z, first->position().z * 2.f);
}

TEST_F(WalkingCharacterTest, HalfAStickWalksAtHalfSpeed) {
  Spawn();
  Stick(0.f, 0.5f);
  Run(1.0);
  EXPECT_NEAR(character->planarSpeed(), character->settings.walkSpeed * 0.5f, 0.05f);
  Stick(0.f, 0.05f);  // inside the dead zone: a resting stick
  Run(1.0);
  EXPECT_LT(character->planarSpeed(), 0.01f);
}

TEST_F(WalkingCharacterTest, CannotWalkThroughAWallAndSlidesAlongIt) {
  Block("Building", Vec3(-20.f, 0.f, 3.f), Vec3(20.f, 8.f, 10.f));
  Spawn();
  Stick(0.f, 1.f, /*run=*/true);
  Run(3.0);
  // The feet mark the middle of the body, so it touches the wall at z = 3 while they are still one
  // radius short of it.
  const float face = 3.f - character->settings.radius;
  EXPECT_LT(Feet().z, face + 0.02f);
  EXPECT_GT(Feet().z, face - 0.1f) << "walks up to the wall";

  Stick(0.7f, 0.7f);  // into the wall at 45 degrees
  const float x0 = Feet().x;
  Run(2.0);
  EXPECT_LT(Feet().z, face + 0.02f);
  // Free walking at 2 m/s would cover about 2.8 m sideways in these 2 s; 1.5 m leaves room for
  // friction while still ruling out a walker stuck to the wall.
  EXPECT_GT(Feet().x - x0, 1.5f) << "slides along the wall instead of sticking to it";
  EXPECT_TRUE(character->grounded());
}

// Kerbs lower than the step height are climbed; a ledge taller than that blocks.
struct KerbCase {
  float height;
  bool climbs;
};

class Kerb : public WalkFixture, public ::testing::WithParamInterface<KerbCase> {};

// The pavement's edge is at z = 2 and its top at the case's height. A climber must end past z = 4
// at that height, a blocked walker short of the edge and still at ground level. The cases put the
// limit between 0.3, which is climbed, and 0.6, which is not.
TEST_P(Kerb, IsClimbedOnlyWhenLowerThanAStep) {
  const KerbCase c = GetParam();
  Block("Pavement", Vec3(-10.f, 0.f, 2.f), Vec3(10.f, c.height, 6.f));
  Spawn();
  Stick(0.f, 1.f);
  Run(2.5);  // 5 m: onto the middle of the pavement if it climbs
  if (c.climbs) {
    EXPECT_GT(Feet().z, 4.f);
    EXPECT_NEAR(Feet().y, c.height, 0.02f);
    EXPECT_TRUE(character->grounded());
  } else {
    EXPECT_LT(Feet().z, 2.f);
    EXPECT_NEAR(Feet().y, 0.f, 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, Kerb,
                         ::testing::Values(KerbCase{0.15f, true}, KerbCase{0.3f, true},
                                           KerbCase{0.6f, false}, KerbCase{1.0f, false}));

TEST_F(WalkingCharacterTest, WalksDownOffAKerbWithoutTakingOff) {
  Block("Pavement", Vec3(-10.f, 0.f, -2.f), Vec3(10.f, 0.3f, 3.f));
  Spawn(Vec3(0.f, 0.3f, 0.f));
  Run(0.5);
  Stick(0.f, 1.f, /*run=*/true);
  float highest = Feet().y;
  // Once false it stays false, so a single airborne frame on the way down fails the test.
  bool alwaysGrounded = true;
  for (int i = 0; i < 60; ++i) {  // 1.2 s at run speed: 6.6 m, well off the kerb
    Step();
    highest = std::max(highest, Feet().y);
    alwaysGrounded &= character->grounded();
  }
  EXPECT_NEAR(Feet().y, 0.f, 0.02f);
  // The 0.3 m pavement plus 2 cm: any hop at the edge would go above it.
  EXPECT_LT(highest, 0.32f);
  EXPECT_TRUE(alwaysGrounded) << "a kerb is stepped down, not jumped off";
}

TEST_F(WalkingCharacterTest, JumpsOncePerPressAndLandsAgain) {
  Spawn();
  // Never cleared in this test, so the landing happens with the button still down.
  character->controls.jump = true;
  float highest = 0.f;
  for (int i = 0; i < 100; ++i) {  // 2 s with jump still held
    Step();
    highest = std::max(highest, Feet().y);
  }
  EXPECT_GT(highest, 0.8f);
  EXPECT_LT(highest, 1.3f);
  EXPECT_TRUE(character->grounded());
  EXPECT_NEAR(Feet().y, 0.f, 0.02f) << "holding the button does not jump again";
}

TEST_F(WalkingCharacterTest, PlacedAtANewPoseTakesItsHeading) {
  Spawn();
  Stick(0.f, 1.f, /*run=*/true);
  Run(1.0);
  Stick(0.f, 0.f);
  // Switched off mid-run (as when the officer gets into the car), placed while off, then
  // switched on: he stands there at rest rather than running on with the old speed.
  walker->SetActive(false);
  // Placed half a metre up, so once switched on he also has to drop to the ground without moving
  // sideways.
  walker->SetPositionAndRotation(Vec3(10.f, 0.5f, 10.f), AngleAxis(90.f, Up()));
  Step(2);
  walker->SetActive(true);
  Run(1.0);
  EXPECT_NEAR(Feet().x, 10.f, 0.01f);
  EXPECT_NEAR(Feet().z, 10.f, 0.01f);
  EXPECT_NEAR(Feet().y, 0.f, 0.02f);
  EXPECT_NEAR(character->heading(), 90.f, 0.5f);
  EXPECT_NEAR(DeltaAngle(Yaw(model->forward()), 90.f), 0.f, 0.5f);

  // And while active and walking.
  Stick(0.f, 1.f);
  Run(1.0);
  // The stick is released before the next frame runs, so the old forward input cannot turn him
  // away from the pose he was just given.
  walker->SetPositionAndRotation(Vec3(-10.f, 0.f, 0.f), AngleAxis(270.f, Up()));
  Stick(0.f, 0.f);
  Run(1.0);
  // Compared without DeltaAngle, so the heading has to be reported as 270 and not as -90.
  EXPECT_NEAR(character->heading(), 270.f, 0.5f);
  EXPECT_NEAR(Feet().x, -10.f, 0.3f) << "stops close to where it was placed";
}

TEST_F(WalkingCharacterTest, IgnoresANonFiniteStick) {
  Spawn();
  // One bad axis voids the whole stick: y alone asks for a forward walk, yet he must not move.
  Stick(std::nanf(""), 1.f);
  Run(1.0);
  EXPECT_NEAR(glm::length(Feet()), 0.f, 1e-3f);
  EXPECT_TRUE(std::isfinite(character->heading()));
}

TEST_F(WalkingCharacterTest, WithoutABodyItLogsAndStandsStill) {
  LogCapture log;
  SceneObject& o = engine.CreateObject("Statue");
  // Added directly and not through AddTo as in Spawn, so the object has no Rigidbody. The log
  // capture is already open by then, which catches the message whenever it is written.
  WalkingCharacter& c = o.Add<WalkingCharacter>();
  c.useControlMap = false;
  c.controls.moveY = 1.f;
  Run(0.5);
  EXPECT_TRUE(log.Contains("WalkingCharacter on 'Statue' has no Rigidbody; it stands still"));
  EXPECT_EQ(o.position(), Vec3(0.f));
}

TEST_F(WalkingCharacterTest, ACarSizedBodyPushesItAside) {
  Spawn();
  SceneObject& car = engine.CreateObject("Car");
  // The box is 4 m long, so its front starts at z = -4 and at 8 m/s reaches him in about half a
  // second, well within the run.
  car.SetPosition({0.f, 0.8f, -6.f});
  car.Add<BoxCollider>(Vec3(1.8f, 1.2f, 4.f));
  Rigidbody& body = car.Add<Rigidbody>(1400.f);
  Step();
  body.SetVelocity({0.f, 0.f, 8.f});
  Run(1.5);
  EXPECT_GT(Feet().z, 1.f) << "the officer is shoved by the car, not a wall to it";
}

// --- The player's controls ----------------------------------------------------------

struct WalkControlsTest : WalkFixture {
  std::unique_ptr<InputSystem> input = InputSystem::Install(engine);
  // Runs before the base fixture's members are destroyed, so the input system goes while the
  // engine is still alive.
  ~WalkControlsTest() override { input.reset(); }
};

TEST_F(WalkControlsTest, KeyboardWalksRunsAndStops) {
  Spawn(Vec3(0.f), 0.f, /*controlMap=*/true);
  input->KeyDown("W");
  Run(1.5);
  EXPECT_NEAR(character->planarSpeed(), character->settings.walkSpeed, 0.05f);
  EXPECT_GT(Feet().z, 2.f);
  input->KeyDown("Left Shift");
  Run(1.0);
  EXPECT_NEAR(character->planarSpeed(), character->settings.runSpeed, 0.05f);
  input->KeyDown("D");  // W and D: forward-right
  Run(1.0);
  // Shift is still held, so this also checks that two keys combine into one diagonal heading at a
  // run.
  EXPECT_NEAR(character->heading(), 45.f, 0.5f);
  input->KeyUp("W");
  input->KeyUp("D");
  input->KeyUp("Left Shift");
  Run(0.5);
  EXPECT_LT(character->planarSpeed(), 0.05f);
}

TEST_F(WalkControlsTest, ArrowKeysAndScreenSticksFeedTheSameControls) {
  Spawn(Vec3(0.f), 0.f, /*controlMap=*/true);
  input->KeyDown("Left");
  Run(1.0);
  EXPECT_NEAR(character->heading(), 270.f, 0.5f);
  input->KeyUp("Left");
  // An on-screen stick writes its value into the map at each input step.
  ControlMap& map = input->controls();
  const ControlId moveY = map.Find("moveY");
  // The walking controls enter the map through the walker, so this must come after Spawn. Without
  // a valid id the loop below would prove nothing, hence the assert.
  ASSERT_NE(moveY, kNoControl);
  // 50 frames make 1 s, long enough to turn from 270 to 180 and reach walking speed.
  for (int i = 0; i < 50; ++i) {
    map.ClearScreenValues();
    map.AddScreenValue(moveY, -1.f);
    Step();
  }
  EXPECT_NEAR(character->heading(), 180.f, 0.5f);
  EXPECT_NEAR(character->planarSpeed(), character->settings.walkSpeed, 0.05f);
}

TEST_F(WalkControlsTest, TheWalkingBindingsAreAddedOnceBesideTheDrivingOnes) {
  ControlMap& map = input->controls();
  const std::size_t before = map.bindings().size();
  // Read before the walking bindings go in, to show below that adding them does not renumber
  // existing controls.
  const ControlId steer = map.Find("steer");
  EXPECT_TRUE(AddWalkingBindings(map));
  const std::size_t after = map.bindings().size();
  EXPECT_GT(after, before);
  // The return value tells whether anything was added; a repeated call must report false and leave
  // the count alone.
  EXPECT_FALSE(AddWalkingBindings(map));
  EXPECT_EQ(map.bindings().size(), after);
  EXPECT_EQ(map.Find("steer"), steer) << "the driving controls keep their ids";
  input->KeyDown("A");
  Step();
  // The A key now feeds two controls at once, and neither binding may take it from the other.
  EXPECT_FLOAT_EQ(map.Value("steer"), -1.f) << "A still steers the car";
  EXPECT_FLOAT_EQ(map.Value("moveX"), -1.f);
}

TEST_F(WalkControlsTest, AWalkerDrivenByItsOwnInputLeavesTheMapAlone) {
  Spawn(Vec3(0.f), 0.f, /*controlMap=*/false);
  input->KeyDown("W");
  Run(1.0);
  EXPECT_LT(character->planarSpeed(), 0.01f);
  // With useControlMap off he neither reads the map nor adds his controls to it, so the name stays
  // unknown.
  EXPECT_EQ(input->controls().Find("moveX"), kNoControl);
}

}  // namespace
}  // namespace pc
