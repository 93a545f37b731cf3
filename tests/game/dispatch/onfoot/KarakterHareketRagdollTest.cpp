// The switch from running to ragdoll: the warm-up, the push at the nearest bone with its
// capped impulse, and repeated hits.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/nav/NavAgent.hpp"
#include "tests/game/dispatch/onfoot/OnFootTestWorld.hpp"

namespace pc {
namespace {

using test::Bone;
using test::LinesWith;
using test::OnFootWorld;

// Checks the frames around the switch to ragdoll and how the push is shared out among the bones.
// Most tests call EnableRagdoll directly with a hit point and an impulse, so the expected momentum
// can be stated exactly; the last one uses two real cars. Apart from the test that hits during the
// warm-up, they step ten frames first, so that the bones are kinematic when the hit comes.
void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(OnFootWorld, TheWarmupLetsTheBonesGoBrieflyThenHoldsThemInTheirPose) {
  KarakterHareket& k = Suspect({0.f, 0.f, 0.f});
  // Taken before the first frame, while the bones are still in their built pose. The comparison
  // below pairs entries by index, so this list and the suspect's own must be in the same order.
  std::vector<std::pair<Vec3, Quat>> rest;
  for (Rigidbody* b : k.object().GetAllInChildren<Rigidbody>())
    rest.emplace_back(b->object().localPosition(), b->object().localRotation());

  Step(1);
  for (const Ref<Rigidbody>& b : k.ragdollRigidbodies()) EXPECT_FALSE(b->isKinematic());
  Step(6);  // 0.12 s
  for (std::size_t i = 0; i < k.ragdollRigidbodies().size(); ++i) {
    Rigidbody& b = *k.ragdollRigidbodies()[i];
    SCOPED_TRACE(b.object().name());
    EXPECT_TRUE(b.isKinematic());
    ExpectNear(b.object().localPosition(), rest[i].first, 1e-5f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::abs(glm::dot(b.object().localRotation(), rest[i].second)), 1.f - 1e-5f);
  }
  EXPECT_FALSE(k.isRagdoll());
}

TEST_F(OnFootWorld, AHitDuringTheWarmupLeavesTheSuspectARagdoll) {
  KarakterHareket& k = Suspect({0.f, 0.f, 0.f});
  Step(1);
  k.EnableRagdoll({0.f, 1.f, 0.3f}, {0.f, 0.f, -3.f});
  // Long enough for the end of the warm-up to pass, which must not make the bones kinematic again
  // after the hit.
  Seconds(1.f);
  EXPECT_TRUE(k.isRagdoll());
  for (const Ref<Rigidbody>& b : k.ragdollRigidbodies()) EXPECT_FALSE(b->isKinematic());
  EXPECT_LT(Bone(k.object(), "Hips")->position().y, 0.6f) << "fell";
}

TEST_F(OnFootWorld, TheBoneNearestTheHitTakesTheImpulseCappedAtFiveScaledByPointFifteen) {
  struct Case {
    float length;  // of the contact impulse, N*s
    float pushed;  // of the impulse the bone receives
  };
  const Vec3 dir = glm::normalize(Vec3(0.6f, 0.f, -0.8f));
  float x = -20.f;
  // An impulse of 3 gives 3 * 0.15 = 0.45; 40 is cut to 5 first and gives 0.75, the same as 5.
  // Zero has no direction and must leave the bones at rest.
  for (const Case c : {Case{3.f, 0.45f}, Case{5.f, 0.75f}, Case{40.f, 0.75f}, Case{0.f, 0.f}}) {
    SCOPED_TRACE(c.length);
    // Earlier suspects are not removed, so each new one stands 5 m further along X, from -15 to 0.
    KarakterHareket& k = Suspect({x += 5.f, 0.f, 0.f});
    Step(10);
    SceneObject* head = Bone(k.object(), "Head");
    k.EnableRagdoll(head->position() + Vec3(0.f, 0.1f, 0.f), dir * c.length);
    Step(1);  // the switch happens one frame after the hit, after that frame's physics step
    ASSERT_TRUE(k.isRagdoll());
    for (const Ref<Rigidbody>& r : k.ragdollRigidbodies()) {
      SCOPED_TRACE(r->object().name());
      // For a body that was at rest, mass times velocity is the impulse received; no physics step
      // has run since the push, so gravity has added nothing.
      const Vec3 momentum = r->velocity() * r->mass();
      ExpectNear(momentum, r->object().name() == "Head" ? dir * c.pushed : Vec3(0.f), 1e-4f);
      EXPECT_TRUE(r->useGravity());
      EXPECT_EQ(r->collisionDetection(), CollisionDetection::Continuous);
    }
  }
}

TEST_F(OnFootWorld, ThePushGoesToTheBoneWhoseOriginIsNearestTheHit) {
  struct Case {
    Vec3 hit;  // relative to the suspect's root (its feet)
    const char* bone;
  };
  // The side follows the sign of x: -0.1 picks a left bone, 0.1 and 0.3 pick right ones.
  const Case cases[] = {
      {{0.f, 1.85f, 0.1f}, "Head"},          {{-0.1f, 0.02f, 0.1f}, "LeftLowerLeg"},
      {{0.1f, 0.7f, 0.2f}, "RightUpperLeg"}, {{0.3f, 1.15f, 0.f}, "RightLowerArm"},
      {{0.f, 0.95f, -0.1f}, "Hips"},         {{0.f, 1.3f, 0.2f}, "Chest"},
  };
  float x = -25.f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bone);
    const Vec3 at(x += 5.f, 0.f, 5.f);
    KarakterHareket& k = Suspect(at);
    Step(10);
    k.EnableRagdoll(at + c.hit, {0.f, 0.f, -4.f});
    Step(1);
    // Comparing the two truths checks both directions: the named bone must move and the others
    // must not.
    for (const Ref<Rigidbody>& r : k.ragdollRigidbodies())
      EXPECT_EQ(glm::length(r->velocity()) > 0.f, r->object().name() == c.bone)
          << r->object().name();
  }
}

TEST_F(OnFootWorld, ASecondCarOneSecondLaterFindsTheRagdollOnAndChangesNothing) {
  KarakterHareket& k = Suspect({0.f, 0.f, 0.f});
  Ref<SceneObject> suspect = &k.object();
  Step(10);
  SceneObject& first = Car({0.f, 1.f, 3.f}, {0.f, 0.f, -3.f}, "First");
  int hitFrame = -1;
  for (int f = 0; f < 100 && hitFrame < 0; ++f) {
    Step(1);
    if (logs.Contains("NPC Ragdoll aktif ediliyor...")) hitFrame = f;
  }
  ASSERT_GE(hitFrame, 0);
  engine.Destroy(&first);  // out of the way: the body drops where it was hit
  Step(1);
  ASSERT_TRUE(k.isRagdoll());
  ASSERT_TRUE(k.birKere());
  Seconds(0.5f);
  // The second car comes low, across the spot where the body lies, about a second after.
  Car({-4.f, 0.75f, -0.5f}, {8.f, 0.f, 0.f}, "Second");
  // The first car's contacts already logged this line, so only growth beyond this count shows that
  // the second car touched the body.
  const std::size_t handedOn = LinesWith(logs, "NPC Ragdoll aktif ediliyor...");
  const std::size_t runningBefore = engine.sequences().running();
  // In these 50 frames the car slides 8 m, from x = -4 to about 4, with its underside at 0.75 -
  // 0.7 = 0.05 m above the slab.
  for (int f = 0; f < test::kFramesPerSecond; ++f) {
    Step(1);
    EXPECT_EQ(engine.sequences().running(), runningBefore) << "no push, no second arrest";
  }
  EXPECT_GT(LinesWith(logs, "NPC Ragdoll aktif ediliyor..."), handedOn) << "the second car hit it";

  // With the 0.5 s and 1 s before it, this comes to 7.8 s after the switch, so the suspect must
  // still exist. The last 0.3 s pass the 8 s mark; a timer restarted by the second hit would leave
  // it alive.
  Seconds(6.3f);
  ASSERT_TRUE(suspect);
  const int32_t reward = k.reward();
  EXPECT_EQ(store.GetInt("coin"), reward) << "one reward";
  Seconds(0.3f);
  EXPECT_FALSE(suspect) << "removed 8 s after the first hit";
}

}  // namespace
}  // namespace pc
