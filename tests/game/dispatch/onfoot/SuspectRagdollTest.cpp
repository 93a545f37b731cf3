// The ragdoll builder and the suspect template: real bodies, capsules and joints.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/physics/Joint.hpp"
#include "tests/game/dispatch/onfoot/OnFootTestWorld.hpp"

namespace pc {
namespace {

using test::OnFootWorld;

// Checks the ragdoll as a structure, then as a falling body, then in collisions with cars. The
// structure test looks at a complete suspect after its warm-up, when the bones are kinematic; the
// fall test uses the builder alone with free bones, so no suspect component takes part. The two
// car tests let a suspect run a route of two waypoints and sample the car's velocity every frame,
// since a short shove could be gone by the end.
TEST_F(OnFootWorld, TheSuspectTemplateIsARagdollOfElevenJointedCapsulesTaggedPeople) {
  KarakterHareket& k = Suspect({3.f, 0.f, 3.f});
  SceneObject& root = k.object();
  EXPECT_TRUE(root.Get<Animator>()->HasParameter("IsRunning"));
  EXPECT_NE(root.Get<NavAgent>(), nullptr);
  Step(10);  // past the warm-up

  const auto bodies = root.GetAllInChildren<Rigidbody>();
  ASSERT_EQ(bodies.size(), static_cast<std::size_t>(kRagdollBoneCount));
  EXPECT_EQ(k.ragdollRigidbodies().size(), bodies.size());
  // Bones are looked up by name, as `Bone` does, so names must be unique: a duplicate would leave
  // this set smaller than the list of bodies.
  std::set<std::string> names;
  float mass = 0.f;
  for (Rigidbody* b : bodies) {
    SceneObject& bone = b->object();
    SCOPED_TRACE(bone.name());
    names.insert(bone.name());
    mass += b->mass();
    EXPECT_EQ(bone.tag(), "People");
    EXPECT_TRUE(b->isKinematic()) << "held by the running root";
    EXPECT_TRUE(b->inSimulation());
    EXPECT_NE(bone.Get<CapsuleCollider>(), nullptr);
    // The hips are the top of the joint tree: they hang directly under the root and have no joint,
    // so the joint checks are skipped for them.
    if (bone.name() == "Hips") {
      EXPECT_EQ(bone.parent(), &root);
      EXPECT_EQ(bone.Get<Joint>(), nullptr);
      continue;
    }
    const Joint* j = bone.Get<Joint>();
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->active());
    EXPECT_EQ(j->connectedBody(), bone.parent()->Get<Rigidbody>()) << "joined to its parent bone";
  }
  EXPECT_EQ(names.size(), bodies.size());
  EXPECT_NEAR(mass, 70.f, 1e-3f);
  EXPECT_TRUE(root.CompareTag("")) << "only the bones carry the tag";
}

TEST_F(OnFootWorld, AFallenRagdollCollapsesOnTheGroundInOnePiece) {
  SceneObject& root = engine.CreateObject("Lying");
  root.SetPosition({-5.f, 0.f, -5.f});
  RagdollSettings s;
  s.kinematic = false;
  const auto bodies = BuildRagdoll(root, s);
  // A shove at the chest so that it does not balance on its legs.
  Step(1);
  // Index 1 relies on the builder returning the chest second; a change in its bone order would
  // push another bone.
  bodies[1]->AddForce({0.f, 0.f, 60.f}, ForceMode::Impulse);
  Seconds(3.f);

  // Start values outside the expected range, so that the first body replaces both.
  float highest = -1.f, lowest = 10.f;
  for (Rigidbody* b : bodies) {
    highest = std::max(highest, b->worldCenterOfMass().y);
    lowest = std::min(lowest, b->worldCenterOfMass().y);
    if (const Joint* j = b->object().Get<Joint>()) {
      SCOPED_TRACE(b->object().name());
      EXPECT_TRUE(j->active());
      // In an intact joint both anchors are the same point in the world; 5 cm leaves room for
      // slack in the solver.
      EXPECT_LT(glm::length(j->WorldAnchor() - j->WorldConnectedAnchor()), 0.05f)
          << "the limb still hangs on its parent";
    }
  }
  EXPECT_LT(highest, 0.6f) << "lying down";
  EXPECT_GT(lowest, 0.f) << "not through the ground";
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

using test::OnFootWorld;

// A patrol car parked on the street: 1,450 kg on the ground, with the collision reaction.
SceneObject& ParkedCar(Engine& engine, const Vec3& at) {
  SceneObject& car = engine.CreateObject("PoliceCar1");
  car.SetPosition(at);
  car.SetTag("Player");
  car.Add<BoxCollider>(Vec3(1.9f, 1.4f, 4.6f));
  car.Add<Rigidbody>(1450.f);
  car.Add<ArabaCrash>();
  return car;
}

TEST_F(OnFootWorld, ASuspectRunningIntoAParkedCarFallsWithoutShovingIt) {
  // At 0.7 m, half the box's height of 1.4 m, the car starts with its underside level with the
  // slab.
  SceneObject& car = ParkedCar(engine, {0.f, 0.7f, 0.f});
  Rigidbody& body = *car.Get<Rigidbody>();
  Seconds(0.5f);  // the car settles on the slab
  // The route runs straight through the car: the suspect runs into its side at 8 to 13 m/s.
  SceneObject& route = Route({{-12.f, 0.f, 0.f}, {12.f, 0.f, 0.f}});
  // The random start may be either end, but the route is symmetric about the car, so the run-up is
  // about 11 m both ways.
  KarakterHareket& k = Suspect({-12.f, 0.f, 0.f}, &route);
  float fastest = 0.f;
  for (int f = 0; f < 3 * test::kFramesPerSecond; ++f) {
    Step();
    fastest = std::max(fastest, glm::length(body.velocity()));
  }
  EXPECT_TRUE(k.isRagdoll()) << "the car's collision reaction still caught the suspect";
  // Velocity is in m/s, so the limit of 2 km/h is about 0.56 m/s.
  EXPECT_LT(fastest * 3.6f, 2.f) << "km/h: a person does not push a car";
  EXPECT_LT(glm::length(Vec2(car.position().x, car.position().z)), 0.05f);
}

TEST_F(OnFootWorld, ACarRammingARunningSuspectKeepsGoingAndTheSuspectFalls) {
  SceneObject& route = Route({{0.f, 0.f, -12.f}, {0.f, 0.f, 12.f}});
  KarakterHareket& k = Suspect({0.f, 0.f, -12.f}, &route);
  Seconds(0.5f);
  // Start and speed are random, so the car is placed relative to where the suspect has got to, not
  // at a fixed spot.
  const Vec3 at = k.object().position();
  // Across the suspect's path, 6 m to its side, at 12 m/s.
  SceneObject& car = Car({at.x - 8.f, 1.f, at.z + 4.f}, {12.f, 0.f, 0.f});
  Rigidbody& body = *car.Get<Rigidbody>();
  float slowest = 12.f;
  for (int f = 0; f < test::kFramesPerSecond; ++f) {
    Step();
    slowest = std::min(slowest, body.velocity().x);
  }
  EXPECT_TRUE(k.isRagdoll());
  // If the car carried the full 70 kg along, momentum would leave it 12 * 1200 / 1270, about 11.3
  // m/s, so a limit of 9 leaves a wide margin.
  EXPECT_GT(slowest, 9.f) << "m/s: a person stops a car no more than a person would";
}

}  // namespace
}  // namespace pc
