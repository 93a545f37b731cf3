#pragma once
// Joints between rigid bodies (ragdolls, trailers, doors). A joint sits on an object with a
// Rigidbody and ties that body to `connectedBody`, or to a fixed point in the world when
// there is none. The anchor is in the joint object's local space; the connected side's
// anchor is taken from where the anchor lies in the connected body when the joint is first
// built, so build a ragdoll in its rest pose.
//
// Axes are in the joint object's local space: `axis` is the twist axis of a cone-twist
// joint and the turning axis of a hinge; `secondaryAxis` (made perpendicular to it) fixes
// the zero of swings and hinge angles. Angles are in degrees.
//
// A joint takes effect at the next physics step after both bodies are in the simulation,
// and lapses while either is out of it. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Types.hpp"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace pc {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
 public:
  ~Joint() override;

  Rigidbody* connectedBody() const { return connected_.get(); }
  void SetConnectedBody(Rigidbody* body);
  const Vec3& anchor() const { return anchor_; }
  void SetAnchor(const Vec3& local);
  const Vec3& axis() const { return axis_; }
  const Vec3& secondaryAxis() const { return secondaryAxis_; }
  void SetAxes(const Vec3& axis, const Vec3& secondaryAxis);
  // Off by default: the two joined bodies pass through each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);

  // The joint holds the bodies together now.
  bool active() const { return constraint_ != nullptr; }
  btTypedConstraint* bulletConstraint() const { return constraint_.get(); }
  // World positions of the anchor on this body and on the connected side (equal when the
  // joint is satisfied).
  Vec3 WorldAnchor() const;
  Vec3 WorldConnectedAnchor() const;

 protected:
  Joint() = default;
  void OnEnable() override;
  void OnDisable() override;
  // Call from a setter of a limit: the constraint is rebuilt before the next step.
  void Changed();

  // Which column of the constraint frame carries `axis`: 0 (X) or 2 (Z).
  virtual int axisColumn() const { return 0; }
  // The Bullet constraint between the bodies, frames relative to their centres of mass.
  virtual std::unique_ptr<btTypedConstraint> Create(btRigidBody& a, btRigidBody& b,
                                                    const btTransform& frameA,
                                                    const btTransform& frameB) const = 0;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  // Builds the constraint when both bodies are in the world; false while it cannot.
  bool Build();
  void Drop();
  // The connected side's frame, in the connected object's space (or in the world).
  bool haveConnectedFrame_ = false;
  Vec3 connectedAnchor_{0.f};
  Quat connectedRotation_{1.f, 0.f, 0.f, 0.f};

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btTypedConstraint> constraint_;
  Rigidbody* builtA_ = nullptr;
  Rigidbody* builtB_ = nullptr;
  uint32_t versionA_ = 0;
  uint32_t versionB_ = 0;
  bool dirty_ = true;
  bool warned_ = false;
  // Built but out of the Bullet world while it can move nothing (see PhysicsWorld).
  bool resting_ = false;

  Ref<Rigidbody> connected_;
  bool hasConnected_ = false;  // a body was named (it may have died since)
  Vec3 anchor_{0.f};
  Vec3 axis_{1.f, 0.f, 0.f};
  Vec3 secondaryAxis_{0.f, 1.f, 0.f};
  bool enableCollision_ = false;
};

// Holds the two bodies in their relative pose.
class FixedJoint final : public Joint {
 public:
  PC_COMPONENT(FixedJoint)
  FixedJoint() = default;

 protected:
  std::unique_ptr<btTypedConstraint> Create(btRigidBody& a, btRigidBody& b,
                                            const btTransform& frameA,
                                            const btTransform& frameB) const override;
};

// Turns about `axis` through the anchor, optionally between two angles.
class HingeJoint final : public Joint {
 public:
  PC_COMPONENT(HingeJoint)
  HingeJoint() = default;
  bool useLimits() const { return useLimits_; }
  float minAngle() const { return minAngle_; }
  float maxAngle() const { return maxAngle_; }
  void SetLimits(float minDeg, float maxDeg);  // also turns limits on
  void ClearLimits();

 protected:
  int axisColumn() const override { return 2; }
  std::unique_ptr<btTypedConstraint> Create(btRigidBody& a, btRigidBody& b,
                                            const btTransform& frameA,
                                            const btTransform& frameB) const override;

 private:
  bool useLimits_ = false;
  float minAngle_ = -180.f;
  float maxAngle_ = 180.f;
};

// A ball joint with limits, for ragdoll limbs: the connected body may swing its twist axis
// away from `axis` by up to swing1 (towards the secondary axis) and swing2 (towards the
// third axis), and twist about it by up to +-twist.
class ConeTwistJoint final : public Joint {
 public:
  PC_COMPONENT(ConeTwistJoint)
  ConeTwistJoint() = default;
  float swing1() const { return swing1_; }
  float swing2() const { return swing2_; }
  float twist() const { return twist_; }
  void SetLimits(float swing1Deg, float swing2Deg, float twistDeg);

 protected:
  std::unique_ptr<btTypedConstraint> Create(btRigidBody& a, btRigidBody& b,
                                            const btTransform& frameA,
                                            const btTransform& frameB) const override;

 private:
  float swing1_ = 45.f;
  float swing2_ = 45.f;
  float twist_ = 30.f;
};

}  // namespace pc
