#include "game/dispatch/onfoot/SuspectRagdoll.hpp"

// Joint.hpp leaves the Bullet constraint type incomplete; adding a joint component needs it.
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace pc {
namespace {

enum class JointKind { None, Ball, Hinge };

// One bone: its object's origin is the joint with its parent (metres, in the parent bone's
// space, or the root's for the hips); the capsule runs from there along `dir`.
struct BoneSpec {
  int parent;  // index into the table, -1 for the root
  Vec3 joint;
  Vec3 dir;  // unit, along the limb away from the joint
  float radius;
  float length;     // capsule length, caps included
  float massShare;  // of the whole body
  JointKind kind;
  Vec3 limits;  // ball: swing1, swing2, twist; hinge: min, max (degrees)
};

// Standing 1.8 m tall, facing +Z, left at -X. Shares follow the usual segment masses
// (trunk about half, each leg about a sixth, each arm about a twentieth).
// clang-format off
constexpr BoneSpec kBones[kRagdollBoneCount] = {
    {-1, {0.f, 0.95f, 0.f}, {0.f, 1.f, 0.f}, 0.14f, 0.28f, 0.14f, JointKind::None, {}},
    {0, {0.f, 0.14f, 0.f}, {0.f, 1.f, 0.f}, 0.15f, 0.45f, 0.30f, JointKind::Ball, {30.f, 30.f, 20.f}},
    {1, {0.f, 0.5f, 0.f}, {0.f, 1.f, 0.f}, 0.10f, 0.24f, 0.08f, JointKind::Ball, {40.f, 40.f, 30.f}},
    {0, {-0.1f, -0.05f, 0.f}, {0.f, -1.f, 0.f}, 0.08f, 0.45f, 0.10f, JointKind::Ball, {60.f, 30.f, 20.f}},
    {3, {0.f, -0.45f, 0.f}, {0.f, -1.f, 0.f}, 0.06f, 0.43f, 0.07f, JointKind::Hinge, {-120.f, 0.f, 0.f}},
    {0, {0.1f, -0.05f, 0.f}, {0.f, -1.f, 0.f}, 0.08f, 0.45f, 0.10f, JointKind::Ball, {60.f, 30.f, 20.f}},
    {5, {0.f, -0.45f, 0.f}, {0.f, -1.f, 0.f}, 0.06f, 0.43f, 0.07f, JointKind::Hinge, {-120.f, 0.f, 0.f}},
    {1, {-0.24f, 0.4f, 0.f}, {0.f, -1.f, 0.f}, 0.05f, 0.3f, 0.04f, JointKind::Ball, {70.f, 70.f, 30.f}},
    {7, {0.f, -0.3f, 0.f}, {0.f, -1.f, 0.f}, 0.045f, 0.3f, 0.03f, JointKind::Hinge, {0.f, 130.f, 0.f}},
    {1, {0.24f, 0.4f, 0.f}, {0.f, -1.f, 0.f}, 0.05f, 0.3f, 0.04f, JointKind::Ball, {70.f, 70.f, 30.f}},
    {9, {0.f, -0.3f, 0.f}, {0.f, -1.f, 0.f}, 0.045f, 0.3f, 0.03f, JointKind::Hinge, {0.f, 130.f, 0.f}},
};
// clang-format on

}  // namespace

std::vector<Rigidbody*> BuildRagdoll(SceneObject& root, const RagdollSettings& settings) {
  std::vector<SceneObject*> bones;
  std::vector<Rigidbody*> bodies;
  bones.reserve(kRagdollBoneCount);
  bodies.reserve(kRagdollBoneCount);
  const float s = settings.scale;
  for (int i = 0; i < kRagdollBoneCount; ++i) {
    const BoneSpec& b = kBones[i];
    SceneObject* parent = b.parent < 0 ? &root : bones[static_cast<std::size_t>(b.parent)];
    // Through the parent's scene: the root may be a template copy that is not live yet.
    SceneObject& bone = parent->scene()->CreateObject(kRagdollBoneNames[i], parent);
    bone.SetLocalPosition(b.joint * s);
    bone.SetTag(settings.tag);
    auto& body = bone.Add<Rigidbody>(settings.mass * b.massShare);
    body.SetKinematic(settings.kinematic);
    // While the animation carries them the bones are kinematic, of infinite mass to the
    // solver: a person running into a parked car would launch it, and a car ramming one
    // would stop as at a wall. They touch (the collision reaction still hears of it) and
    // pass through; once the ragdoll falls they collide as the light bodies they are.
    body.SetKinematicPushes(false);
    // Half the capsule's length out from the joint along the limb.
    bone.Add<CapsuleCollider>(b.radius * s, b.length * s, b.dir * (0.5f * b.length * s));
    if (b.kind != JointKind::None) {
      auto* parentBody = bodies[static_cast<std::size_t>(b.parent)];
      // Twist about the limb, swings measured from facing forward.
      const Vec3 forward(0.f, 0.f, 1.f);
      if (b.kind == JointKind::Ball) {
        auto& j = bone.Add<ConeTwistJoint>();
        j.SetAxes(b.dir, forward);
        j.SetLimits(b.limits.x, b.limits.y, b.limits.z);
        j.SetConnectedBody(parentBody);
      } else {
        auto& j = bone.Add<HingeJoint>();
        j.SetAxes(Vec3(1.f, 0.f, 0.f), b.dir);  // knees and elbows bend about the body's width
        j.SetLimits(b.limits.x, b.limits.y);
        j.SetConnectedBody(parentBody);
      }
    }
    bones.push_back(&bone);
    bodies.push_back(&body);
  }
  return bodies;
}

std::shared_ptr<const AnimatorController> SuspectAnimatorController() {
  auto c = std::make_shared<AnimatorController>();
  c->Bool("IsRunning")
      .State("Idle", std::shared_ptr<const AnimationClip>{})
      .State("Run", std::shared_ptr<const AnimationClip>{})
      .Transition("Idle", "Run", {{"IsRunning", ConditionMode::If}})
      .Transition("Run", "Idle", {{"IsRunning", ConditionMode::IfNot}});
  return c;
}

}  // namespace pc
