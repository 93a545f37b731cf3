/*
 * Ties two bodies, or one body and the world, with a Bullet constraint. Enabling a joint only
 * registers it with PhysicsWorld, and the setters store values and mark it dirty. When the world
 * next syncs its structure, it drops a stale constraint with Drop and calls Build, which works out
 * one frame per side and lets the subclass's Create choose the constraint type. The connected
 * side's frame is captured on the first build that gets that far and reused by later ones until a
 * setter clears haveConnectedFrame_.
 */
#include "engine/physics/Joint.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/PhysicsInternal.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace pc {

namespace {
// Rotation whose column `column` (0 = X, 2 = Z) is `primary` and whose next column lies
// in the plane of `primary` and `secondary`.
Quat FrameBasis(const Vec3& primary, const Vec3& secondary, int column) {
  // A near-zero primary cannot be normalized, so it falls back to X.
  Vec3 p = glm::length(primary) > 1e-6f ? glm::normalize(primary) : Vec3(1.f, 0.f, 0.f);
  // Takes away the part of secondary that lies along p. With primary (0, 2, 0) and secondary (1,
  // 1, 0), p is (0, 1, 0) and s becomes (1, 0, 0).
  Vec3 s = secondary - p * glm::dot(secondary, p);
  // Crossing with X fails only when p is itself close to X, so from |p.x| = 0.9 upwards Y is used
  // instead.
  if (glm::length(s) < 1e-6f) {
    // Parallel axes: any perpendicular will do.
    s = std::fabs(p.x) < 0.9f ? glm::cross(p, Vec3(1.f, 0.f, 0.f))
                              : glm::cross(p, Vec3(0.f, 1.f, 0.f));
  }
  s = glm::normalize(s);
  Mat3 m(1.f);
  // Both layouts are right-handed, as quat_cast needs a pure rotation; swapping the operands of
  // either cross product would give a mirror image.
  if (column == 2) {
    m[0] = s;                 // X
    m[1] = glm::cross(p, s);  // Y = Z x X
    m[2] = p;                 // Z
  } else {
    m[0] = p;
    m[1] = s;
    m[2] = glm::cross(p, s);
  }
  return glm::normalize(glm::quat_cast(m));
}
}  // namespace

// Covers a joint destroyed while still registered. Remove clears world_, so nothing happens here
// after OnDisable has run.
Joint::~Joint() {
  if (world_) world_->Remove(*this);
}

void Joint::OnEnable() {
  PhysicsWorld* w = engine().service<PhysicsWorld>();
  if (!w) {
    log::Warningf("{} on '{}' found no PhysicsWorld; it has no effect", TypeName(),
                  object().Path());
    return;
  }
  w->Add(*this);
}

void Joint::OnDisable() {
  if (world_) world_->Remove(*this);
}

// Without a world there is nothing to mark: Add sets dirty_ when the joint is enabled, and the
// stored values are picked up then.
void Joint::Changed() {
  if (world_) world_->JointChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connected_ = body;
  // Remembered apart from the reference, so that a body that died is not mistaken for a joint to
  // the world.
  hasConnected_ = body != nullptr;
  haveConnectedFrame_ = false;
  // A new connection may fail for a new reason, so it may log once more.
  warned_ = false;
  Changed();
}

void Joint::SetAnchor(const Vec3& local) {
  anchor_ = local;
  // The old capture belongs to the old anchor; the next build takes a new one from the poses the
  // objects have then.
  haveConnectedFrame_ = false;
  Changed();
}

void Joint::SetAxes(const Vec3& axis, const Vec3& secondaryAxis) {
  axis_ = axis;
  secondaryAxis_ = secondaryAxis;
  haveConnectedFrame_ = false;
  Changed();
}

// Needs a rebuild because Bullet takes this flag when the constraint is added. The captured frame
// does not depend on it and stays.
void Joint::SetEnableCollision(bool on) {
  if (enableCollision_ == on) return;
  enableCollision_ = on;
  Changed();
}

Vec3 Joint::WorldAnchor() const {
  return object().TransformPoint(anchor_);
}

Vec3 Joint::WorldConnectedAnchor() const {
  // Before the first capture both anchors are reported as equal, so the joint shows no gap.
  if (!haveConnectedFrame_) return WorldAnchor();
  if (Rigidbody* b = connected_.get()) {
    const SceneObject& o = b->object();
    // No scale is applied: the anchor was captured as a rotated offset in world units.
    return o.position() + o.rotation() * connectedAnchor_;
  }
  // With a dead body the stored anchor is in a space that no longer exists; with no body named it
  // is already a world position.
  return hasConnected_ ? WorldAnchor() : connectedAnchor_;
}

// Returns false without changing the Bullet world, and SyncStructure tries again on a later sync.
// The three warnings share warned_, so only the first problem is logged until SetConnectedBody
// clears it.
bool Joint::Build() {
  Rigidbody* a = object().Get<Rigidbody>();
  if (!a || a->world_ != world_) {
    if (!warned_)
      log::Warningf("{} on '{}' needs a Rigidbody in the simulation on its object", TypeName(),
                    object().Path());
    warned_ = true;
    return false;
  }
  Rigidbody* b = connected_.get();
  if (hasConnected_ && !b) {
    if (!warned_)
      log::Warningf("{} on '{}': its connected body is gone; the joint is idle", TypeName(),
                    object().Path());
    warned_ = true;
    return false;
  }
  if (b == a) {
    if (!warned_)
      log::Warningf("{} on '{}' is connected to its own body", TypeName(), object().Path());
    warned_ = true;
    return false;
  }
  // Quiet, unlike the cases above: a registered body may simply not be in the Bullet world yet.
  if (!a->inWorld_ || (b && (b->world_ != world_ || !b->inWorld_))) return false;

  const SceneObject& oa = object();
  // Scale goes in here because the position and rotation sums below leave it out: scale 2 and
  // anchor (0, 1, 0) give (0, 2, 0).
  const Vec3 anchorA = oa.lossyScale() * anchor_;  // object axes, metres
  const Quat basis = FrameBasis(axis_, secondaryAxis_, axisColumn());
  // Captured once, so a rebuild after a body changes keeps the original rest pose even if the
  // bodies have moved apart since.
  if (!haveConnectedFrame_) {
    const Vec3 wp = oa.position() + oa.rotation() * anchorA;
    const Quat wq = oa.rotation() * basis;
    if (b) {
      const SceneObject& ob = b->object();
      const Quat inv = glm::inverse(ob.rotation());
      // For example, an anchor at world (5, 0, 0) and an unrotated body object at (3, 0, 0) give
      // (2, 0, 0).
      connectedAnchor_ = inv * (wp - ob.position());
      connectedRotation_ = glm::normalize(inv * wq);
    } else {
      connectedAnchor_ = wp;
      connectedRotation_ = wq;
    }
    haveConnectedFrame_ = true;
  }
  // Bullet measures frames from the centre of mass, not the object's origin: an anchor 2 up with
  // the centre 0.5 up lies at 1.5.
  const btTransform frameA = ToBt(anchorA - a->comOffset_, basis);
  const btTransform frameB = b ? ToBt(connectedAnchor_ - b->comOffset_, connectedRotation_)
                               : ToBt(connectedAnchor_, connectedRotation_);
  btRigidBody& rbB = b ? *b->body_ : btTypedConstraint::getFixedBody();
  constraint_ = Create(*a->body_, rbB, frameA, frameB);
  if (!constraint_) return false;
  // Bullet's flag means "disable collisions between the linked bodies", hence the negation.
  world_->bulletWorld()->addConstraint(constraint_.get(), !enableCollision_);
  resting_ = false;
  // Drop must unlink from the bodies used here, which connected_ may no longer name. SyncStructure
  // compares the versions to notice that a body was rebuilt.
  builtA_ = a;
  builtB_ = b;
  versionA_ = a->version_;
  versionB_ = b ? b->version_ : 0;
  a->joints_.push_back(this);
  if (b) b->joints_.push_back(this);
  // A sleeping body would not respond to the new constraint until something else woke it.
  a->body_->activate(true);
  if (b) b->body_->activate(true);
  dirty_ = false;
  return true;
}

// Undoes Build. The constraint must leave the Bullet world before it is freed, so PhysicsWorld
// calls this before it clears world_.
void Joint::Drop() {
  if (!constraint_) return;
  if (world_) world_->bulletWorld()->removeConstraint(constraint_.get());
  if (builtA_) std::erase(builtA_->joints_, this);
  if (builtB_) std::erase(builtB_->joints_, this);
  constraint_.reset();
  builtA_ = builtB_ = nullptr;
  resting_ = false;
  dirty_ = true;
}

// ---------------------------------------------------------------------------------------

std::unique_ptr<btTypedConstraint> FixedJoint::Create(btRigidBody& a, btRigidBody& b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) const {
  return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

void HingeJoint::SetLimits(float minDeg, float maxDeg) {
  // Written as a negation so that a NaN limit is refused too.
  if (!(minDeg <= maxDeg)) {
    log::Warningf("HingeJoint: limits [{}, {}] are reversed; kept the old ones", minDeg, maxDeg);
    return;
  }
  useLimits_ = true;
  minAngle_ = std::max(minDeg, -180.f);
  maxAngle_ = std::min(maxDeg, 180.f);
  Changed();
}

void HingeJoint::ClearLimits() {
  useLimits_ = false;
  Changed();
}

std::unique_ptr<btTypedConstraint> HingeJoint::Create(btRigidBody& a, btRigidBody& b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) const {
  auto h = std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
  // Bullet takes radians: 90 degrees becomes about 1.571. Without this call the hinge turns
  // freely.
  if (useLimits_) h->setLimit(minAngle_ * kDeg2Rad, maxAngle_ * kDeg2Rad);
  return h;
}

void ConeTwistJoint::SetLimits(float swing1Deg, float swing2Deg, float twistDeg) {
  // NaN fails both comparisons, so it is refused; one bad value leaves all three limits as they
  // were.
  auto ok = [](float v) { return v >= 0.f && v <= 180.f; };
  if (!ok(swing1Deg) || !ok(swing2Deg) || !ok(twistDeg)) {
    log::Warningf("ConeTwistJoint: limits ({}, {}, {}) must be within 0..180; kept the old ones",
                  swing1Deg, swing2Deg, twistDeg);
    return;
  }
  swing1_ = swing1Deg;
  swing2_ = swing2Deg;
  twist_ = twistDeg;
  Changed();
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::Create(btRigidBody& a, btRigidBody& b,
                                                          const btTransform& frameA,
                                                          const btTransform& frameB) const {
  auto c = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
  c->setLimit(swing1_ * kDeg2Rad, swing2_ * kDeg2Rad, twist_ * kDeg2Rad);
  return c;
}

}  // namespace pc
