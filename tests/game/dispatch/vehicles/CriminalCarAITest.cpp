// The navmesh suspect driver: the flee target, the detection boundary, the sidestep along a
// real wall hit by a real ray, and the yaw it gives the vehicle.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/nav/NavAgent.hpp"
#include "game/dispatch/vehicles/CriminalCarAI.hpp"
#include "tests/game/dispatch/vehicles/VehicleTestWorld.hpp"

namespace pc {
namespace {

using test::VehicleWorld;

struct Getaway {
  SceneObject* car = nullptr;
  NavAgent* agent = nullptr;
  CriminalCarAI* ai = nullptr;
};

// A suspect car as the templates build it: pitched -90 degrees (the model's own forward
// points to the sky), a navigation agent, and a kinematic body with a 2 x 1.5 x 4 m box
// around its origin, so that every ray it casts starts inside its own collider.
Getaway SpawnGetaway(VehicleWorld& w, const Vec3& at, float yawDeg) {
  Getaway g;
  g.car = &w.engine.CreateObject("Getaway");
  g.car->SetPositionAndRotation(at, Euler(CriminalCarAI::kPitch, yawDeg, 0.f));
  g.agent = &g.car->Add<NavAgent>();
  g.car->Add<Rigidbody>(1500.f).SetKinematic(true);
  g.car->Add<BoxCollider>(Vec3(2.f, 4.f, 1.5f));  // upright model: length along local Y
  g.ai = &g.car->Add<CriminalCarAI>();
  return g;
}

SceneObject& PoliceAt(VehicleWorld& w, const Vec3& at) {
  SceneObject& p = w.engine.CreateObject("PoliceCar");
  p.SetPosition(at);
  return p;
}

void ExpectFlat(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
  EXPECT_NEAR(actual.z, expected.z, 0.05f) << what;
}

struct RangeCase {
  const char* name;
  std::optional<float> distance;  // police car straight behind along -X; none: unset
  bool flees;
};

TEST(CriminalCarAITest, FleesFifteenMetresStraightAwayOnlyWhenThePoliceCarIsCloserThanThirty) {
  const RangeCase cases[] = {
      {"no police car set", std::nullopt, false},
      {"exactly 30 m: not closer", 30.f, false},
      {"29 m", 29.f, true},
      {"1 m", 1.f, true},
      {"31 m", 31.f, false},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleWorld w;
    w.WithNavMesh();
    Getaway g = SpawnGetaway(w, {0.f, 0.f, 0.f}, 0.f);
    w.Step();  // start: placed on the mesh, cruising speed
    ASSERT_TRUE(g.agent->isOnNavMesh());
    EXPECT_FALSE(g.agent->updateRotation) << "the driver turns the vehicle itself";
    EXPECT_FLOAT_EQ(g.agent->speed, 6.f);
    const Vec3 at = g.car->position();
    if (c.distance) g.ai->policeCar = &PoliceAt(w, at - Vec3(*c.distance, 0.f, 0.f));
    w.Step();
    EXPECT_EQ(g.ai->fleeing(), c.flees);
    EXPECT_FLOAT_EQ(g.agent->speed, c.flees ? 12.f : 6.f);
    EXPECT_EQ(g.agent->hasDestination(), c.flees);
    if (c.flees) ExpectFlat(g.agent->destination(), at + Vec3(15.f, 0.f, 0.f), "flee target");
  }
}

// A wall within 5 m ahead moves the flee target 5 m along the wall, to the side of
// up x normal. The vehicle's heading is its yaw, whatever its fixed pitch.
struct WallCase {
  const char* name;
  float yawDeg;  // the vehicle's heading
  Vec3 wallCenter;
  Vec3 wallSize;
  float wallYawDeg;
  Vec3 police;          // relative to the vehicle
  Vec3 expectedTarget;  // relative to the vehicle
};

TEST(CriminalCarAITest, AWallAheadMovesTheTargetFiveMetresAlongItsSurface) {
  const float h = std::sqrt(0.5f);
  const WallCase cases[] = {
      {"wall 3 m ahead along +Z",
       0.f,
       {0.f, 0.f, 3.5f},
       {20.f, 4.f, 1.f},
       0.f,
       {0.f, 0.f, -20.f},
       {-5.f, 0.f, 15.f}},
      {"wall 3 m ahead along +X",
       90.f,
       {3.5f, 0.f, 0.f},
       {1.f, 4.f, 20.f},
       0.f,
       {-20.f, 0.f, 0.f},
       {15.f, 0.f, 5.f}},
      {"slanted wall",
       0.f,
       {0.f, 0.f, 4.f},
       {20.f, 4.f, 1.f},
       45.f,
       {0.f, 0.f, -20.f},
       {-5.f * h, 0.f, 15.f + 5.f * h}},
      {"wall beyond the 5 m ray",
       0.f,
       {0.f, 0.f, 6.5f},
       {20.f, 4.f, 1.f},
       0.f,
       {0.f, 0.f, -20.f},
       {0.f, 0.f, 15.f}},
      {"wall behind, police ahead",
       0.f,
       {0.f, 0.f, -3.5f},
       {20.f, 4.f, 1.f},
       0.f,
       {0.f, 0.f, 20.f},
       {0.f, 0.f, -15.f}},
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleWorld w;
    w.WithNavMesh();
    Getaway g = SpawnGetaway(w, {0.f, 0.f, 0.f}, c.yawDeg);
    SceneObject& wall = w.StaticBox("Wall", c.wallCenter, c.wallSize);
    wall.SetRotation(Euler(0.f, c.wallYawDeg, 0.f));
    w.Step();
    const Vec3 at = g.car->position();
    g.ai->policeCar = &PoliceAt(w, at + c.police);
    w.Step();
    ASSERT_TRUE(g.ai->fleeing());
    ExpectFlat(g.agent->destination(), at + c.expectedTarget, "flee target");
  }
}

TEST(CriminalCarAITest, ItsOwnBumperAheadIsNoObstacle) {
  VehicleWorld w;
  w.WithNavMesh();
  Getaway g = SpawnGetaway(w, {0.f, 0.f, 0.f}, 0.f);
  SceneObject& bumper = w.engine.CreateObject("Bumper", g.car);
  bumper.SetPosition({0.f, 0.f, 2.5f});  // 2.5 m ahead of the origin, on the ray
  bumper.Add<BoxCollider>(Vec3(2.f, 0.5f, 0.5f));
  w.Step();
  const Vec3 at = g.car->position();
  g.ai->policeCar = &PoliceAt(w, at - Vec3(0.f, 0.f, 20.f));
  w.Step();
  ExpectFlat(g.agent->destination(), at + Vec3(0.f, 0.f, 15.f), "straight ahead, no sidestep");
}

TEST(CriminalCarAITest, StandsStillUntilThePoliceComeThenFleesAndFinishesItsPathWhenLeftBehind) {
  VehicleWorld w;
  w.WithNavMesh();
  Getaway g = SpawnGetaway(w, {0.f, 0.f, 0.f}, 0.f);
  SceneObject& police = PoliceAt(w, {-60.f, 0.f, 0.f});
  g.ai->policeCar = &police;
  w.Step();
  const Vec3 start = g.car->position();
  w.Step(100);
  EXPECT_FALSE(g.agent->hasDestination()) << "no destination while cruising from the start";
  EXPECT_FLOAT_EQ(g.agent->speed, 6.f);
  EXPECT_LT(glm::distance(g.car->position(), start), 0.01f);

  police.SetPosition(start - Vec3(20.f, 0.f, 0.f));
  w.Step(50);
  EXPECT_TRUE(g.ai->fleeing());
  EXPECT_FLOAT_EQ(g.agent->speed, 12.f);
  EXPECT_GT(g.car->position().x - start.x, 2.f) << "running away along +X";
  // Heading along the flight, pitch fixed at -90 and no roll.
  const Vec3 euler = EulerAngles(g.car->rotation());
  EXPECT_NEAR(euler.x, 270.f, 0.1f);
  EXPECT_NEAR(euler.y, 90.f, 2.f);
  EXPECT_NEAR(euler.z, 0.f, 0.1f);

  police.SetPosition(start - Vec3(500.f, 0.f, 0.f));
  w.Step();
  ASSERT_FALSE(g.ai->fleeing());
  const Vec3 last = g.agent->destination();
  EXPECT_FLOAT_EQ(g.agent->speed, 6.f);
  w.Step(500);  // 10 s at 6 m/s: time enough to arrive
  EXPECT_EQ(g.agent->destination(), last) << "keeps the destination it had";
  EXPECT_LT(glm::distance(g.car->position(), last), 0.5f) << "and finishes the path";
  // The crowd brakes and creeps back and forth by centimetres around the destination;
  // the vehicle keeps heading the way it came rather than facing +Z or spinning round.
  EXPECT_LT(std::abs(DeltaAngle(EulerAngles(g.car->rotation()).y, 90.f)), 30.f);
}

TEST(CriminalCarAITest, APoliceCarRemovedMidChaseEndsTheFlight) {
  VehicleWorld w;
  w.WithNavMesh();
  Getaway g = SpawnGetaway(w, {0.f, 0.f, 0.f}, 0.f);
  SceneObject& police = PoliceAt(w, {-10.f, 0.f, 0.f});
  g.ai->policeCar = &police;
  w.Step(5);
  ASSERT_TRUE(g.ai->fleeing());
  w.engine.Destroy(&police);
  w.Step();  // still there in the frame of the call; gone at its end
  const Vec3 last = g.agent->destination();
  w.Step(5);
  EXPECT_FALSE(g.ai->fleeing());
  EXPECT_EQ(g.agent->destination(), last) << "no new destination";
}

// Without a police car set, the driver takes the bodies tagged "Player" when it starts (the
// chosen patrol car and the motorbike) and runs from whichever is nearer; one that is gone,
// or none at all, is skipped rather than followed into a crash.
TEST(CriminalCarAITest, FindsThePoliceByTagAtItsStartAndFleesTheNearerOfThem) {
  VehicleWorld w;
  w.WithNavMesh();
  SceneObject& car = w.PatrolCar({-25.f, 0.f, 0.f});  // 25 m west
  SceneObject& bike = w.PatrolCar({0.f, 0.f, 20.f});  // 20 m north: the nearer
  SceneObject& parked = w.PatrolCar({0.f, 0.f, -5.f});
  parked.SetActive(false);  // the other patrol cars of the garage: not in play
  Getaway g = SpawnGetaway(w, {0.f, 0.f, 0.f}, 0.f);
  w.Step(2);
  ASSERT_TRUE(g.ai->fleeing());
  EXPECT_EQ(g.ai->watched(), &bike);
  EXPECT_LT(g.agent->destination().z, -10.f) << "south, away from the motorbike";

  w.engine.Destroy(&bike);
  w.Step(2);
  EXPECT_EQ(g.ai->watched(), &car);
  EXPECT_GT(g.agent->destination().x, g.car->position().x + 10.f) << "east, away from the car";

  w.engine.Destroy(&car);
  w.Step(2);
  EXPECT_EQ(g.ai->watched(), nullptr);
  EXPECT_FALSE(g.ai->fleeing());
  EXPECT_FLOAT_EQ(g.agent->speed, 6.f);
}

TEST(CriminalCarAITest, WithNoPoliceAndNoAgentItStandsAndNothingBreaks) {
  VehicleWorld w;  // no navigation mesh either
  SceneObject& car = w.engine.CreateObject("Getaway");
  CriminalCarAI& ai = car.Add<CriminalCarAI>();
  w.Step(3);
  EXPECT_FALSE(ai.fleeing());
  w.PatrolCar({5.f, 0.f, 0.f});  // comes after the start: not looked for again
  w.Step(3);
  EXPECT_FALSE(ai.fleeing());
  ai.policeCar = &w.PatrolCar({-5.f, 0.f, 0.f});
  w.Step(3);
  EXPECT_TRUE(ai.fleeing()) << "in range, with no agent to drive";
  EXPECT_EQ(car.position(), Vec3(0.f));
}

}  // namespace
}  // namespace pc
