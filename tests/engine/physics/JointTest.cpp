// Joints across the kinematic switch: a joint whose bodies are all kinematic can move
// nothing and rests, and must hold again from the first step in which one of its bodies
// falls (an animated ragdoll rammed by a car).
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>  // a joint's constraint, destroyed here
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Joint.hpp"
#include "tests/engine/physics/PhysicsTestSupport.hpp"

namespace pc {
namespace {

using test::PhysicsFixture;

struct Release {
  const char* name;
  bool toBody;      // the joint holds the lower box to the upper one (else to the world)
  bool upperFalls;  // the upper box turns dynamic too
};

class JointRelease : public PhysicsFixture, public ::testing::WithParamInterface<Release> {};

TEST_P(JointRelease, AJointCarriedKinematicHoldsFromTheStepABodyFalls) {
  const Release& c = GetParam();
  Ground();
  SceneObject& upper = Box("Upper", {0.f, 5.f, 0.f}, Vec3(0.5f));
  SceneObject& lower = Box("Lower", {0.f, 4.f, 0.f}, Vec3(0.5f));
  Rigidbody& ru = *upper.Get<Rigidbody>();
  Rigidbody& rl = *lower.Get<Rigidbody>();
  ru.SetKinematic(true);
  rl.SetKinematic(true);
  auto& joint = lower.Add<ConeTwistJoint>();
  joint.SetAnchor({0.f, 0.5f, 0.f});  // where the two boxes meet
  if (c.toBody) joint.SetConnectedBody(&ru);
  Step(2);
  ASSERT_TRUE(joint.active());

  // Carried as a whole while kinematic (as a running ragdoll's bones are), one step at a time.
  for (int i = 1; i <= 10; ++i) {
    const Vec3 d(0.1f * static_cast<float>(i), 0.f, 0.f);
    if (c.toBody) upper.SetPosition(Vec3(0.f, 5.f, 0.f) + d);
    lower.SetPosition(Vec3(0.f, 4.f, 0.f) + (c.toBody ? d : Vec3(0.f)));
    Step();
  }
  EXPECT_LT(glm::length(joint.WorldAnchor() - joint.WorldConnectedAnchor()), 0.01f);

  rl.SetKinematic(false);
  if (c.upperFalls) ru.SetKinematic(false);
  Step();
  // Falling together proves nothing by itself: a shove sideways parts two loose boxes.
  if (c.upperFalls) rl.AddForce({3.f, 0.f, 0.f}, ForceMode::Impulse);
  Step(20);  // 0.4 s: a free fall would take 0.78 m, and nothing reaches the ground yet

  EXPECT_TRUE(joint.active());
  EXPECT_LT(glm::length(joint.WorldAnchor() - joint.WorldConnectedAnchor()), 0.05f)
      << "the lower box still hangs on its joint";
  if (c.upperFalls) {
    EXPECT_LT(upper.position().y, 4.6f) << "both fell, together";
  } else {
    EXPECT_GT(lower.position().y, 3.5f) << "held up, not falling";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, JointRelease,
                         ::testing::Values(Release{"LowerFallsUpperHolds", true, false},
                                           Release{"BothFall", true, true},
                                           Release{"HeldToTheWorld", false, false}),
                         [](const ::testing::TestParamInfo<Release>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace pc
