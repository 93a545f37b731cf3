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

TEST_F(OnFootWorld, TheSuspectTemplateIsARagdollOfElevenJointedCapsulesTaggedPeople) {
  KarakterHareket& k = Suspect({3.f, 0.f, 3.f});
  SceneObject& root = k.object();
  EXPECT_TRUE(root.Get<Animator>()->HasParameter("IsRunning"));
  EXPECT_NE(root.Get<NavAgent>(), nullptr);
  Step(10);  // past the warm-up

  const auto bodies = root.GetAllInChildren<Rigidbody>();
  ASSERT_EQ(bodies.size(), static_cast<std::size_t>(kRagdollBoneCount));
  EXPECT_EQ(k.ragdollRigidbodies().size(), bodies.size());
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
  bodies[1]->AddForce({0.f, 0.f, 60.f}, ForceMode::Impulse);
  Seconds(3.f);

  float highest = -1.f, lowest = 10.f;
  for (Rigidbody* b : bodies) {
    highest = std::max(highest, b->worldCenterOfMass().y);
    lowest = std::min(lowest, b->worldCenterOfMass().y);
    if (const Joint* j = b->object().Get<Joint>()) {
      SCOPED_TRACE(b->object().name());
      EXPECT_TRUE(j->active());
      EXPECT_LT(glm::length(j->WorldAnchor() - j->WorldConnectedAnchor()), 0.05f)
          << "the limb still hangs on its parent";
    }
  }
  EXPECT_LT(highest, 0.6f) << "lying down";
  EXPECT_GT(lowest, 0.f) << "not through the ground";
}

}  // namespace
}  // namespace pc
