// Rigid bodies: the kinematic switch, axis freezes, moving to a position, continuous
// collision detection, interpolation of the shown pose and repeatable runs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Math.hpp"
#include "tests/engine/physics/PhysicsTestSupport.hpp"

namespace pc {
namespace {

using test::kDt;
using test::PhysicsFixture;
using test::PhysicsLog;

struct BodyTest : PhysicsFixture {};

TEST_F(BodyTest, FreezingStopsABodyInTheAirAndLeavesItBlindToForcesAndBlows) {
  SceneObject& car = Box("Car", {0.f, 5.f, 0.f}, {2.f, 1.f, 4.f}, 1200.f);
  Rigidbody& body = *car.Get<Rigidbody>();
  body.SetVelocity({10.f, 3.f, 0.f});
  body.SetAngularVelocity({0.f, 1.f, 0.f});
  // 0.2 s at 10 m/s is about 2 m, which proves that the car was really moving before it is frozen.
  Step(10);
  ASSERT_GT(car.position().x, 1.5f);

  body.SetKinematic(true);
  EXPECT_TRUE(body.isKinematic());
  EXPECT_EQ(body.velocity(), Vec3(0.f));
  EXPECT_EQ(body.angularVelocity(), Vec3(0.f));
  // Taken after the switch, as the frozen pose that the exact comparisons below refer to.
  const Vec3 at = car.position();
  const Quat facing = car.rotation();
  // None of these pushes may be kept for later either: once the body is dynamic again, it must
  // start at rest and fall straight down.
  body.AddForce({1e6f, 0.f, 0.f});
  body.AddForce({0.f, 5e4f, 0.f}, ForceMode::Impulse);
  body.AddTorque({0.f, 1e5f, 0.f});
  body.SetVelocity({5.f, 0.f, 0.f});
  // A heavy crate dropped onto the frozen car comes to rest on it.
  SceneObject& crate = Box("Crate", at + Vec3(0.f, 3.f, 0.f), Vec3(1.f), 5000.f);
  // The crate falls through a 2 m gap in about 0.64 s, so 2 s leave it time to settle. Its centre
  // then rests half a car height plus half a crate height, 0.5 + 0.5 = 1 m, above the car's
  // centre.
  Step(100);
  EXPECT_EQ(car.position(), at) << "no gravity, force, impulse or blow moves it";
  EXPECT_EQ(car.rotation(), facing);
  EXPECT_NEAR(crate.position().y, at.y + 1.f, 0.05f) << "resting on the car's roof";

  body.SetKinematic(false);
  EXPECT_EQ(body.velocity(), Vec3(0.f)) << "dynamic again, at rest";
  Step(25);  // half a second of free fall, crate and all: 1.2 m
  // The exact fall is 1.226 m. Adding it up over 25 steps, with velocity updated before position,
  // gives 1.275 m, and the tolerance covers the difference.
  EXPECT_NEAR(car.position().y, at.y - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(car.position().x, at.x, 0.05f);
}

TEST_F(BodyTest, TheKinematicSwitchIsSettableForATestsSetUp) {
  SceneObject& car = Box("Car", {0.f, 5.f, 0.f}, {2.f, 1.f, 4.f}, 1200.f);
  Rigidbody& body = *car.Get<Rigidbody>();
  SettableFields fields;
  body.Settable(fields);
  const SettableFields::Field* kinematic = fields.Find("isKinematic");
  // Has to end the test on failure, because the next line dereferences the pointer.
  ASSERT_NE(kinematic, nullptr);
  ASSERT_EQ(AssignField(*kinematic, "true"), "");
  EXPECT_TRUE(body.isKinematic());
  Step(25);
  EXPECT_EQ(car.position().y, 5.f) << "held in the air as SetKinematic holds it";
  ASSERT_EQ(AssignField(*kinematic, "false"), "");
  Step(25);
  // Half a second of fall is about 1.2 m, from 5 m to roughly 3.8 m.
  EXPECT_LT(car.position().y, 4.f) << "and falls once let go";
  EXPECT_EQ(fields.fields().size(), 1u) << "only the switch: velocities are the simulation's";
}

TEST_F(BodyTest, AxisFreezesHoldTheirAxesAgainstGravityAndOffCentrePushes) {
  // The four flags state what the push and gravity should still achieve: drop in height, movement
  // along X, lean of the up axis and change of heading.
  struct Case {
    const char* what;
    uint8_t freeze;
    bool falls, slides, tilts, turns;
  };
  const Case cases[] = {
      {"nothing frozen", kFreezeNone, true, true, true, true},
      {"height and tilt frozen", kFreezePositionY | kFreezeRotationX | kFreezeRotationZ, false,
       true, false, true},
      {"rotation frozen", kFreezeRotation, true, true, false, false},
      {"everything frozen", kFreezeAll, false, false, false, false},
  };
  float x = 0.f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Bodies of earlier cases stay in the scene, so each case gets its own place 10 m further on,
    // out of reach of the others.
    x += 10.f;
    SceneObject& o = Box(c.what, {x, 2.f, 0.f});
    Rigidbody& body = *o.Get<Rigidbody>();
    body.SetConstraints(c.freeze);
    EXPECT_EQ(body.constraints(), c.freeze);
    // Sideways, above and ahead of the centre: a torque about both Y and Z.
    body.AddForceAtPosition({200.f, 0.f, 0.f}, o.position() + Vec3(0.f, 0.5f, 0.5f),
                            ForceMode::Force);
    // The push of 200 N acts 0.5 m above and 0.5 m ahead of the centre, which gives a torque of
    // 100 N m about Y (the turn) and -100 N m about Z (the tilt).
    Step(25);
    const Vec3 p = o.position();
    // Comparing with the flag checks both directions: a free axis has to move and a frozen one
    // must not. The exact comparisons further down add that a frozen position does not even creep.
    EXPECT_EQ(p.y < 1.9f, c.falls) << p.y;
    if (!c.falls) {
      EXPECT_FLOAT_EQ(p.y, 2.f);
    }
    EXPECT_EQ(p.x > x + 0.1f, c.slides) << p.x;
    // A dot product of 0.9999 is a lean of about 0.8 degrees, so rounding noise does not count as
    // a tilt.
    EXPECT_EQ(glm::dot(o.up(), Up()) < 0.9999f, c.tilts);
    EXPECT_EQ(std::abs(DeltaAngle(Yaw(o.forward()), 0.f)) > 0.5f, c.turns);
    if (!c.slides) {
      EXPECT_EQ(p, Vec3(x, 2.f, 0.f));
    }
  }
}

// Drives its body along +X at `speed` by moving it to a position each physics step, the
// way a waypoint driver does.
class PositionDriver final : public Component {
 public:
  PC_COMPONENT(PositionDriver)
  PositionDriver() { UseSteps(kFixedStep); }
  float speed = 10.f;

 protected:
  // Needs a Rigidbody on the same object. Each target is measured from the present position, 10
  // m/s x 0.02 s = 0.2 m ahead, and not from a stored path.
  void OnFixedStep() override {
    Rigidbody& rb = *object().Get<Rigidbody>();
    rb.MovePosition(object().position() + Right() * speed * engine().time().deltaTime);
  }
};

TEST_F(BodyTest, ABodyMovedToAPositionEachStepTravelsAndStillTouchesWhatItMeets) {
  SceneObject& car = Box("Suspect", {0.f, 1.f, 0.f}, {2.f, 1.f, 4.f}, 1500.f);
  Rigidbody& body = *car.Get<Rigidbody>();
  // Without gravity and with height and tilt frozen, the driver alone decides where the car goes.
  body.SetUseGravity(false);
  body.SetConstraints(kFreezePositionY | kFreezeRotationX | kFreezeRotationZ);
  car.Add<PositionDriver>();
  auto& carLog = car.Add<PhysicsLog>();
  Step(50);  // 1 s at 10 m/s
  EXPECT_NEAR(car.position().x, 10.f, 1e-3f);
  EXPECT_FLOAT_EQ(car.position().y, 1.f);

  // The car's front is at x = 11 and the player's near side at x = 15. The 4 m gap closes in about
  // 0.4 s, which leaves some 0.6 s of pushing.
  SceneObject& player = Box("Player", {16.f, 1.f, 0.f}, {2.f, 1.f, 4.f}, 1200.f);
  player.Get<Rigidbody>()->SetUseGravity(false);
  Step(50);
  EXPECT_EQ(carLog.ContactSummary(), "contact:Player") << "touched once, then pushed along";
  EXPECT_GT(player.position().x, 16.5f) << "the moved car shoves what is in its way";
}

TEST_F(BodyTest, ContinuousDetectionStopsAFastSmallBodyAtAThinWall) {
  struct Case {
    CollisionDetection mode;
    bool stopped;
  };
  for (const Case c :
       {Case{CollisionDetection::Discrete, false}, Case{CollisionDetection::Continuous, true}}) {
    SCOPED_TRACE(c.stopped ? "continuous" : "discrete");
    const float z = c.stopped ? 10.f : -10.f;  // each case in its own lane
    SceneObject& wall = engine.CreateObject("Wall");
    wall.SetPosition({10.f, 0.f, z});
    wall.Add<BoxCollider>(Vec3(0.2f, 4.f, 4.f));
    auto& wallLog = wall.Add<PhysicsLog>();
    SceneObject& pellet = Ball("Pellet", {0.f, 0.f, z}, 0.1f, 0.05f);
    Rigidbody& body = *pellet.Get<Rigidbody>();
    body.SetUseGravity(false);
    body.SetCollisionDetection(c.mode);
    EXPECT_EQ(body.collisionDetection(), c.mode);
    // The pellet's steps end at x = 0, 6 and 12 while the wall fills only 9.9 to 10.1, so a check
    // at the step ends alone finds no overlap.
    body.SetVelocity({300.f, 0.f, 0.f});  // 6 m per step: steps over the wall
    Step(10);
    EXPECT_EQ(pellet.position().x < 10.f, c.stopped) << pellet.position().x;
    EXPECT_EQ(wallLog.Count("contact", "Pellet"), c.stopped ? 1 : 0);
  }
}

// Records the body's object position at each callback of the frame.
class PoseProbe final : public Component {
 public:
  PC_COMPONENT(PoseProbe)
  PoseProbe() { UseSteps(kFrameStep | kLateFrameStep); }
  // One entry a frame, so index i belongs to frame i in both lists. The first holds the simulated
  // position, the second the one shown after smoothing.
  std::vector<float> onFrame, onLateFrame;

 protected:
  void OnFrame() override { onFrame.push_back(object().position().x); }
  void OnLateFrame() override { onLateFrame.push_back(object().position().x); }
};

TEST_F(BodyTest, InterpolationSmoothsOnlyTheShownPoseBetweenSteps) {
  // 10 m/s along +X with 0.01 s frames: a physics step every second frame.
  constexpr double kFrame = 0.01;
  constexpr int kFrames = 12;
  // At t = 0.05 s the last step was at 0.04 s: no smoothing shows 0.4 m, interpolation runs one
  // step behind at 0.3 m, and extrapolation runs ahead to 0.5 m. The lambdas must not capture
  // anything, or they would not convert to the plain function pointer.
  struct Case {
    Interpolation mode;
    const char* what;
    float (*shown)(double time, double lastStep);  // x after the frame at `time`
  };
  // Before the first step there is nothing to smooth: every mode shows the start.
  const Case cases[] = {
      {Interpolation::None, "none", [](double, double step) { return float(10.0 * step); }},
      {Interpolation::Interpolate, "interpolate",
       [](double t, double) { return float(10.0 * std::max(0.0, t - 0.02)); }},
      {Interpolation::Extrapolate, "extrapolate",
       [](double t, double step) { return float(step > 0.0 ? 10.0 * t : 0.0); }},
  };
  float lane = 0.f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each mode gets its own engine and world. The expected values below count on the default
    // configuration stepping physics every 0.02 s.
    Engine e;
    PhysicsWorld w;
    w.Install(e);
    SceneObject& ball = e.CreateObject("Ball");
    ball.SetPosition({0.f, 0.f, lane += 5.f});
    auto& body = ball.Add<Rigidbody>();
    ball.Add<SphereCollider>(0.5f);
    body.SetUseGravity(false);
    body.SetInterpolation(c.mode);
    body.SetVelocity({10.f, 0.f, 0.f});
    auto& probe = ball.Add<PoseProbe>();
    e.RunFrames(kFrames, kFrame);
    ASSERT_EQ(probe.onLateFrame.size(), static_cast<std::size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) {
      const double t = kFrame * (i + 1);
      // Rounds down to the last physics step, so t = 0.03 s gives 0.02 s. The small addend keeps a
      // quotient that rounding left just under a whole number from losing a step.
      const double lastStep = 0.02 * std::floor(t / 0.02 + 1e-6);
      EXPECT_NEAR(probe.onLateFrame[i], c.shown(t, lastStep), 1e-4f) << "shown, frame " << i;
      // The smoothed pose must be undone before the next frame's callbacks, or game code would
      // read the shown position instead of the simulated one.
      EXPECT_NEAR(probe.onFrame[i], 10.0 * lastStep, 1e-4f) << "simulated, frame " << i;
    }
  }
}

// Teleports its object in the after-frame step, once, at a given frame.
class LateTeleport final : public Component {
 public:
  PC_COMPONENT(LateTeleport)
  LateTeleport() { UseSteps(kLateFrameStep); }
  uint64_t atFrame = 0;
  Vec3 to{0.f};

 protected:
  void OnLateFrame() override {
    // Equality makes the jump happen once. The count is already 1 during the first frame, so the
    // value 5 used below fires in the last frame of Step(5).
    if (engine().time().frameCount == atFrame) object().SetPosition(to);
  }
};

TEST_F(BodyTest, ATeleportOfAnInterpolatedBodyIsKeptAndNotSmoothed) {
  SceneObject& ball = Ball("Ball", {0.f, 0.f, 0.f});
  Rigidbody& body = *ball.Get<Rigidbody>();
  body.SetUseGravity(false);
  body.SetInterpolation(Interpolation::Interpolate);
  body.SetVelocity({10.f, 0.f, 0.f});
  auto& jump = ball.Add<LateTeleport>();
  jump.atFrame = 5;
  jump.to = {100.f, 0.f, 0.f};
  Step(5);
  EXPECT_EQ(ball.position().x, 100.f);
  Step();
  // Interpolation shows the start of the latest step, here the teleport target, and the movement
  // of 0.2 m appears a frame later. Had the old pose been kept as the start, the ball would be
  // shown near x = 1.
  EXPECT_NEAR(ball.position().x, 100.f, 1e-4f) << "shown from the teleport, not from before it";
  Step();
  EXPECT_NEAR(ball.position().x, 100.2f, 1e-4f);
  EXPECT_NEAR(body.velocity().x, 10.f, 1e-4f) << "a teleport keeps the velocity";
}

// A pile of boxes and balls dropped from places drawn from the engine's seed; returns
// every pose after three seconds.
std::vector<float> DropPile(uint64_t seed) {
  Engine engine(EngineConfig{seed, 0.02f});
  PhysicsWorld world;
  world.Install(engine);
  SceneObject& ground = engine.CreateObject("Ground");
  ground.SetPosition({0.f, -0.5f, 0.f});
  ground.Add<BoxCollider>(Vec3(40.f, 1.f, 40.f));
  std::vector<SceneObject*> pieces;
  // Each piece takes five draws: two for position, two for rotation and one for mass. Adding,
  // removing or moving a draw changes the layout of the pieces after it.
  for (int i = 0; i < 40; ++i) {
    SceneObject& o = engine.CreateObject("Piece");
    Random& r = engine.random();
    // Starting heights go from 1 m to 32.2 m in steps of 0.8 m. A free fall from the top takes
    // about 2.6 s, so the three seconds run include collisions among the highest pieces too.
    o.SetPosition({r.Range(-2.f, 2.f), 1.f + 0.8f * static_cast<float>(i), r.Range(-2.f, 2.f)});
    o.SetRotation(Euler(r.Range(0.f, 90.f), r.Range(0.f, 90.f), 0.f));
    o.Add<Rigidbody>(r.Range(0.5f, 5.f));
    if (i % 2)
      o.Add<SphereCollider>(0.3f);
    else
      o.Add<BoxCollider>(Vec3(0.6f));
    pieces.push_back(&o);
  }
  engine.RunFrames(150, kDt);
  std::vector<float> poses;
  for (SceneObject* o : pieces) {
    const Vec3 p = o->position();
    const Quat q = o->rotation();
    // Seven floats a piece, 280 in all, copied out because the objects die with the engine on
    // return.
    poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
  }
  return poses;
}

TEST(PhysicsDeterminism, TheSameSeedGivesTheSameRunBitForBit) {
  const std::vector<float> first = DropPile(42);
  // Exact equality without a tolerance: even a difference in the last digit of one pose fails.
  // Both runs share a process, so state left behind by the first would show up here as well.
  EXPECT_EQ(DropPile(42), first);
  EXPECT_NE(DropPile(43), first) << "another seed lays out another pile";
}

}  // namespace
}  // namespace pc
