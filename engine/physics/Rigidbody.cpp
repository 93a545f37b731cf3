/*
 * Ties a scene object to a Bullet rigid body that exists from construction, so properties can be
 * set before the body joins a world. Rebuild gathers the attached colliders into one shape centred
 * on the centre of mass, applies the stored settings to it, places the body and adds it to the
 * world. Bullet's origin is the centre of mass and the object's is not, so SetBulletPose and
 * ReadBulletPose convert through comOffset_. Present puts a smoothed pose on the object and
 * Unpresent takes it off again; both compare exact matrices to notice when other code has moved
 * the object.
 */
#include "engine/physics/Rigidbody.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/PhysicsInternal.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace pc {

namespace {
// Inertia of a body without parts: a solid 1 m cube, m * (1 + 1) / 12 per axis.
btVector3 FallbackInertia(float mass) {
  return btVector3(1.f, 1.f, 1.f) * (mass / 6.f);
}

// Bullet damps by (1 - d)^dt each step; e^-drag per second needs d = 1 - e^-drag.
float BulletDamping(float perSecond) {
  // Drag 0 gives 0 and drag 1 gives about 0.632, which leaves some 37% of the speed after one
  // second. Finite, non-negative drag keeps the result within Bullet's 0 to 1 range.
  return 1.f - std::exp(-perSecond);
}

// Fraction of the body's half-thickness used for the continuous-collision sweep sphere:
// the sphere must stay inside the shape, and a smaller one misses fewer thin walls.
constexpr float kSweptSphereFraction = 0.5f;

bool ValidVec(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// The mass starts at 1 so that a bad argument, which SetMass rejects, still leaves a valid dynamic
// body. The empty compound gives Bullet a shape to hold until Rebuild finds real parts.
Rigidbody::Rigidbody(float mass) : mass_(1.f) {
  empty_ = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, empty_.get(),
                                                FallbackInertia(mass_));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(kTagBody);
  SetMass(mass);
  ApplyDamping();
}

Rigidbody::~Rigidbody() {
  // Bullet's world holds a plain pointer to the body, so it must let go before the members are
  // destroyed.
  if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld* w = engine().service<PhysicsWorld>();
  if (!w) {
    log::Warningf("Rigidbody on '{}' found no PhysicsWorld; it is not simulated", object().Path());
    return;
  }
  w->Add(*this);
}

void Rigidbody::OnDisable() {
  // Comes first, so that the object is left on its simulated pose and not on a smoothed one.
  Unpresent();
  if (world_) world_->Remove(*this);
}

// ---------------------------------------------------------------------------------------
// Building

void Rigidbody::DropShape() {
  // The order matters: the body leaves the world before its shape changes, and points at empty_
  // before the compound it may be using is freed.
  RemoveFromWorld();
  body_->setCollisionShape(empty_.get());
  compound_.reset();
  hasShape_ = false;
  dirty_ = true;
  if (world_) world_->structureDirty_ = true;
}

// DropShape marks the body dirty, so the flag is cleared only after that call. Part poses are
// taken in the body's rotated but unscaled frame: offsets are in metres with scale already in
// them.
void Rigidbody::Rebuild() {
  DropShape();
  dirty_ = false;
  ++version_;
  SceneObject& o = object();
  const Vec3 pos = o.position();
  const Quat rot = o.rotation();
  builtScale_ = o.lossyScale();
  const Quat inv = glm::inverse(rot);

  struct PartPose {
    Collider* c;
    Vec3 p;
    Quat q;
  };
  std::vector<PartPose> poses;
  poses.reserve(parts_.size());
  float volume = 0.f;
  Vec3 weighted(0.f);
  for (Collider* c : parts_) {
    const Vec3 scale = c->object().lossyScale();
    // A collider that yields no shape adds neither geometry nor weight to the centre of mass.
    if (!c->EnsureShape(scale)) continue;
    const Vec3 p = inv * (c->WorldCenter() - pos);
    const Quat q = glm::normalize(inv * c->object().rotation());
    // The floor keeps the total above zero when the parts have no volume; such parts then weigh
    // the same.
    const float v = std::max(c->Volume(scale), 1e-9f);
    volume += v;
    weighted += v * p;
    poses.push_back({c, p, q});
  }
  // Parts count as equally dense. With volume 1 at x = 0 and volume 3 at x = 2, the centre is (0 +
  // 6) / 4 = 1.5. An explicit centre is in local units and so needs the scale.
  comOffset_ =
      explicitCom_ ? *explicitCom_ * builtScale_ : (volume > 0.f ? weighted / volume : Vec3(0.f));

  btCollisionShape* shape = empty_.get();
  // A lone part can serve as the shape directly only if it sits on the centre of mass without
  // rotation. The absolute value is used because q and -q are the same rotation.
  const bool single = poses.size() == 1 && glm::length(poses[0].p - comOffset_) < 1e-6f &&
                      std::fabs(poses[0].q.w) > 1.f - 1e-7f;
  if (single) {
    shape = poses[0].c->shape_.get();
  } else if (!poses.empty()) {
    // A tree over the children only pays off for larger compounds.
    compound_ = std::make_unique<btCompoundShape>(poses.size() > 8);
    // Children are shifted by -comOffset_ so that the compound's origin falls on the centre of
    // mass, about which Bullet turns the body.
    for (const PartPose& pp : poses)
      compound_->addChildShape(btTransform(ToBt(pp.q), ToBt(pp.p - comOffset_)),
                               pp.c->shape_.get());
    shape = compound_.get();
  }
  body_->setCollisionShape(shape);
  hasShape_ = !poses.empty();
  // Inertia and the sweep sphere are computed from the shape, so it must be set by now. Joining
  // the world comes last, once mass, flags and pose are final.
  ApplyMassProperties();
  ApplyFreeze();
  ApplyDamping();
  ApplyCcd();
  SetBulletPose(pos, rot, true);
  baseline_ = o.localToWorld();
  AddToWorld();
}

void Rigidbody::AddToWorld() {
  if (inWorld_ || !world_) return;
  stepPosesValid_ = false;  // no step to smooth from yet
  const int g = isKinematic_ ? group::kKinematic : group::kDynamic;
  // Without a shape the mask is 0: the body touches nothing but still moves under forces and
  // gravity.
  const int mask = hasShape_ ? group::MaskOf(g) : 0;
  // Set before addRigidBody, which gives the world's gravity to a dynamic body that lacks the
  // flag. The flag does not clear gravity the body already has, hence the explicit zero
  // afterwards.
  if (useGravity_)
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  else
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  world_->bulletWorld()->addRigidBody(body_.get(), g, mask);
  if (!useGravity_) body_->setGravity(btVector3(0, 0, 0));
  if (isKinematic_) {
    // Both branches force the state because Bullet's ordinary setter will not leave
    // DISABLE_DEACTIVATION. Without the second branch, a body that was once kinematic could never
    // fall asleep again.
    body_->forceActivationState(DISABLE_DEACTIVATION);
  } else if (body_->getActivationState() == DISABLE_DEACTIVATION) {
    body_->forceActivationState(ACTIVE_TAG);
    body_->setDeactivationTime(0.f);
  }
  inWorld_ = true;
}

void Rigidbody::RemoveFromWorld() {
  if (!inWorld_) return;
  // Must precede the removal, which destroys the broad-phase entry these bounds are read from.
  world_->NoteVacated(*body_);
  world_->bulletWorld()->removeRigidBody(body_.get());
  inWorld_ = false;
}

void Rigidbody::ApplyMassProperties() {
  if (isKinematic_) {
    // Bullet marks a body of zero mass as static, so that flag is stripped below and the kinematic
    // one set instead. With CF_NO_CONTACT_RESPONSE, contacts are still found but push nothing.
    body_->setMassProps(0.f, btVector3(0, 0, 0));
    int flags = (body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematicPushes_)
      flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else
      flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body_->setCollisionFlags(flags);
  } else {
    btVector3 inertia = FallbackInertia(mass_);
    if (hasShape_) body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    body_->setCollisionFlags(
        body_->getCollisionFlags() &
        ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE));
    body_->setMassProps(mass_, inertia);
    if (!useGravity_) body_->setGravity(btVector3(0, 0, 0));
  }
  body_->updateInertiaTensor();
}

void Rigidbody::ApplyFreeze() {
  const btVector3 lin((freeze_ & kFreezePositionX) ? 0.f : 1.f,
                      (freeze_ & kFreezePositionY) ? 0.f : 1.f,
                      (freeze_ & kFreezePositionZ) ? 0.f : 1.f);
  const btVector3 ang((freeze_ & kFreezeRotationX) ? 0.f : 1.f,
                      (freeze_ & kFreezeRotationY) ? 0.f : 1.f,
                      (freeze_ & kFreezeRotationZ) ? 0.f : 1.f);
  body_->setLinearFactor(lin);
  body_->setAngularFactor(ang);
  // The factors only scale later impulses, so existing motion along a frozen axis has to be
  // removed here. Velocity (2, 3, 0) with Y frozen becomes (2, 0, 0).
  body_->setLinearVelocity(body_->getLinearVelocity() * lin);
  body_->setAngularVelocity(body_->getAngularVelocity() * ang);
}

void Rigidbody::ApplyDamping() {
  body_->setDamping(BulletDamping(drag_), BulletDamping(angularDrag_));
}

void Rigidbody::ApplyCcd() {
  if (collisionDetection_ != CollisionDetection::Continuous || !hasShape_) {
    body_->setCcdMotionThreshold(0.f);
    body_->setCcdSweptSphereRadius(0.f);
    return;
  }
  // Half extents of 1, 0.1 and 0.5 m give thin = 0.1: the sweep starts once a step moves the body
  // more than 0.1 m, with a sphere of radius 0.05 m. The lower bound keeps a flat shape from
  // getting a threshold of 0, which would turn sweeping off.
  btVector3 lo, hi;
  body_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = 0.5f * (hi - lo);
  const float thin = std::max(std::min({half.x(), half.y(), half.z()}), 1e-3f);
  body_->setCcdMotionThreshold(thin);
  body_->setCcdSweptSphereRadius(kSweptSphereFraction * thin);
}

void Rigidbody::SetBulletPose(const Vec3& position, const Quat& rotation, bool teleport) {
  const btTransform t = ToBt(position + rotation * comOffset_, rotation);
  if (teleport) {
    // Both transforms are set so that Bullet sees no travel between them; otherwise a kinematic
    // body would gain a huge velocity from the jump.
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    body_->updateInertiaTensor();
    if (!isKinematic_) body_->activate(true);
  } else {
    // Kinematic: Bullet derives the velocity of this step from the previous transform.
    body_->setCenterOfMassTransform(t);
  }
}

// The inverse of SetBulletPose: the rotation is needed first, to turn comOffset_ into world axes
// before subtracting it.
void Rigidbody::ReadBulletPose(Vec3& position, Quat& rotation) const {
  const btTransform& t = body_->getWorldTransform();
  rotation = glm::normalize(FromBt(t.getRotation()));
  position = FromBt(t.getOrigin()) - rotation * comOffset_;
}

void Rigidbody::Present(float alpha, float fixedDt) {
  if (interpolation_ == Interpolation::None || isKinematic_ || !inWorld_ || !stepPosesValid_)
    return;
  SceneObject& o = object();
  // Moved by game code since the step: that is a teleport for the next step, not ours.
  if (o.localToWorld() != baseline_) return;
  Vec3 p;
  Quat q;
  // Blends the poses of the last two steps: alpha 0 shows the older, 1 the newer.
  if (interpolation_ == Interpolation::Interpolate) {
    p = LerpUnclamped(stepFromPosition_, stepToPosition_, alpha);
    q = Slerp(stepFromRotation_, stepToRotation_, alpha);
  } else {
    // Carry the centre of mass on by the linear velocity and turn about it.
    const float t = alpha * fixedDt;
    // Below the threshold there is no usable axis, and dividing by the speed could divide by zero.
    const Vec3 w = angularVelocity();
    const float speed = glm::length(w);
    const Quat turn = speed > 1e-6f ? glm::angleAxis(speed * t, w / speed) : QuatIdentity();
    q = glm::normalize(turn * stepToRotation_);
    const Vec3 com = stepToPosition_ + stepToRotation_ * comOffset_ + velocity() * t;
    p = com - q * comOffset_;
  }
  if (!ValidVec(p)) return;
  o.SetPositionAndRotation(p, q);
  // Read back from the object, not composed from p and q, so that rounding cannot upset the exact
  // comparison in Unpresent.
  presented_ = o.localToWorld();
  presenting_ = true;
}

void Rigidbody::Unpresent() {
  if (!presenting_) return;
  presenting_ = false;
  SceneObject& o = object();
  if (o.localToWorld() != presented_) return;  // moved since: a teleport, kept
  o.SetPositionAndRotation(stepToPosition_, stepToRotation_);
  // Restoring the pose may round differently from before, and a stale baseline_ would look like a
  // move by game code.
  baseline_ = o.localToWorld();
}

// ---------------------------------------------------------------------------------------
// Properties

void Rigidbody::SetMass(float kg) {
  // Written as a negation so that NaN is refused too. Zero is refused because Bullet would treat
  // the body as static.
  if (!(kg > 0.f) || !std::isfinite(kg)) {
    log::Warningf("Rigidbody: mass {} must be positive; kept {}", kg, mass_);
    return;
  }
  mass_ = kg;
  ApplyMassProperties();
}

Vec3 Rigidbody::velocity() const {
  return FromBt(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (isKinematic_ || !ValidVec(v)) return;
  // The factor keeps frozen axes at zero, as ApplyFreeze does.
  body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
  body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return FromBt(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (isKinematic_ || !ValidVec(w)) return;
  body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
  body_->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  // Bullet wants the point relative to the centre of mass. Spinning at 2 rad/s about Y with no
  // linear motion, a point 3 m along X moves at 6 m/s towards -Z.
  return FromBt(
      body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

void Rigidbody::SetUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  if (on) {
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    if (world_) body_->setGravity(world_->bulletWorld()->getGravity());
  } else {
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
  // A sleeping body would otherwise ignore the change, for instance hanging in the air after
  // gravity is turned on.
  body_->activate();
}

void Rigidbody::SetKinematic(bool on) {
  if (isKinematic_ == on) return;
  Unpresent();
  isKinematic_ = on;
  stepPosesValid_ = false;
  const bool was = inWorld_;
  // The collision group and mask are fixed when a body is added, so a switch of kind needs a
  // removal and a new add. Velocities, forces and pending angular acceleration are dropped in
  // between, so neither kind inherits the other's motion.
  RemoveFromWorld();
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
  pendingAngularAccel_ = Vec3(0.f);
  ApplyMassProperties();
  body_->setInterpolationWorldTransform(body_->getWorldTransform());
  body_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  if (was) AddToWorld();
}

void Rigidbody::SetKinematicPushes(bool on) {
  if (kinematicPushes_ == on) return;
  kinematicPushes_ = on;
  // On a dynamic body the setting is only stored; ApplyMassProperties uses it once the body turns
  // kinematic.
  if (!isKinematic_) return;
  // The solver reads the flag when the step sorts its contacts; nothing else to rebuild.
  ApplyMassProperties();
}

void Rigidbody::MovePosition(const Vec3& position) {
  if (!ValidVec(position)) return;
  // Without a world no step will carry out the move, so the object is set at once. Otherwise the
  // target is stored, and a later call replaces one still waiting.
  if (!world_) {
    object().SetPosition(position);
    return;
  }
  movePosition_ = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  if (!world_) {
    object().SetRotation(rotation);
    return;
  }
  moveRotation_ = glm::normalize(rotation);
}

void Rigidbody::SetCollisionDetection(CollisionDetection mode) {
  collisionDetection_ = mode;
  ApplyCcd();
}

void Rigidbody::SetConstraints(uint8_t freezeFlags) {
  freeze_ = freezeFlags & kFreezeAll;
  ApplyFreeze();
}

void Rigidbody::SetDrag(float perSecond) {
  if (!(perSecond >= 0.f) || !std::isfinite(perSecond)) {
    log::Warningf("Rigidbody: drag {} must not be negative; kept {}", perSecond, drag_);
    return;
  }
  drag_ = perSecond;
  ApplyDamping();
}

void Rigidbody::SetAngularDrag(float perSecond) {
  if (!(perSecond >= 0.f) || !std::isfinite(perSecond)) {
    log::Warningf("Rigidbody: angular drag {} must not be negative; kept {}", perSecond,
                  angularDrag_);
    return;
  }
  angularDrag_ = perSecond;
  ApplyDamping();
}

// ---------------------------------------------------------------------------------------
// Forces

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic_ || !ValidVec(force)) return;
  const btVector3 f = ToBt(force);
  // Forces act over the coming step, while impulses change velocity at once. The two
  // mass-independent modes multiply by mass to cancel Bullet's division: at 4 kg, a velocity
  // change of 2 becomes an impulse of 8, which adds 2 m/s.
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(f); break;
    case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(f * mass_); break;
  }
  body_->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (isKinematic_ || !ValidVec(force) || !ValidVec(worldPoint)) return;
  const btVector3 f = ToBt(force);
  // The lever arm runs from the centre of mass in world axes; at zero length the call has the
  // effect of AddForce.
  const btVector3 r = ToBt(worldPoint) - body_->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: body_->applyForce(f, r); break;
    case ForceMode::Acceleration: body_->applyForce(f * mass_, r); break;
    case ForceMode::Impulse: body_->applyImpulse(f, r); break;
    case ForceMode::VelocityChange: body_->applyImpulse(f * mass_, r); break;
  }
  body_->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (isKinematic_ || !ValidVec(torque)) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(t); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
      break;
    // Bullet accepts torque, not angular acceleration, so the request is summed here instead of
    // being applied. SetKinematic discards what is still pending.
    case ForceMode::Acceleration: pendingAngularAccel_ += torque; break;
  }
  body_->activate(true);
}

// ---------------------------------------------------------------------------------------
// Sleep

void Rigidbody::Sleep() {
  if (isKinematic_ || !inWorld_) return;
  // Zeroed so that the body is at rest when it wakes. A later velocity or force call wakes it.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return inWorld_ && !isKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

// ---------------------------------------------------------------------------------------
// Centre of mass

Vec3 Rigidbody::centerOfMass() const {
  // Undoes the scaling done in Rebuild: an offset of 1.5 m built at scale 3 reads 0.5. The scale
  // of the last build is used because comOffset_ dates from it; an axis of zero scale reads 0.
  if (explicitCom_) return *explicitCom_;
  const Vec3 s = builtScale_;
  auto div = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
  return {div(comOffset_.x, s.x), div(comOffset_.y, s.y), div(comOffset_.z, s.z)};
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
  if (!ValidVec(local)) return;
  // Child shapes are placed relative to the centre of mass, so the new value takes hold only in
  // Rebuild. Until then worldCenterOfMass still gives the old point.
  explicitCom_ = local;
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::ResetCenterOfMass() {
  explicitCom_.reset();
  if (world_) world_->BodyChanged(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
  return FromBt(body_->getCenterOfMassPosition());
}

void Rigidbody::Inspect(Inspection& out) const {
  out.Add("velocity", velocity());
  out.Add("angularVelocity", angularVelocity());
  out.Add("isKinematic", isKinematic_);
  out.Add("isSleeping", IsSleeping());
  out.Add("useGravity", useGravity_);
  out.Add("mass", static_cast<double>(mass_));
}

void Rigidbody::Settable(SettableFields& out) {
  // Goes through the setter so that the body is re-added and its motion cleared, which writing the
  // flag alone would skip.
  out.Bool("isKinematic", [this](bool on) { SetKinematic(on); });
}

}  // namespace pc
