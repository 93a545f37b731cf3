#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>

#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/ContactTracker.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/PhysicsInternal.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace pc {

// ---------------------------------------------------------------------------------------
// Internals shared with the other files of the module

Collider* ColliderOf(const btCollisionObject* object, int index) {
  switch (object->getUserIndex()) {
    case kTagCollider: return static_cast<Collider*>(object->getUserPointer());
    case kTagBody: {
      const btCollisionShape* s = object->getCollisionShape();
      if (!s->isCompound()) return static_cast<Collider*>(s->getUserPointer());
      const auto* compound = static_cast<const btCompoundShape*>(s);
      if (index < 0 || index >= compound->getNumChildShapes()) return nullptr;
      return static_cast<Collider*>(compound->getChildShape(index)->getUserPointer());
    }
    default: return nullptr;
  }
}

Rigidbody* BodyOf(const btCollisionObject* object) {
  switch (object->getUserIndex()) {
    case kTagBody: return static_cast<Rigidbody*>(object->getUserPointer());
    case kTagCollider: return static_cast<Collider*>(object->getUserPointer())->attachedRigidbody();
    default: return nullptr;
  }
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  const Rigidbody* ra = BodyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
  return !ra || ra != BodyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
}

namespace {
int depthOf(const SceneObject& o) {
  int d = 0;
  for (const SceneObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

int OwnGroup(const Collider& c, bool moved) {
  if (c.isTrigger()) return c.attachedRigidbody() ? group::kBodyTrigger : group::kFreeTrigger;
  return moved ? group::kKinematic : group::kStatic;
}

void MakeKinematic(btRigidBody& rb) {
  rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                       btCollisionObject::CF_KINEMATIC_OBJECT);
  rb.forceActivationState(DISABLE_DEACTIVATION);
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Set-up

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : settings_(settings),
      pairFilter_(std::make_unique<PairFilter>()),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())),
      tracker_(std::make_unique<ContactTracker>()) {
  world_->setGravity(ToBt(settings.gravity));
  world_->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
  // Static objects' bounds are refreshed by SyncPoses when they move, not every step.
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
  // New overlaps are found once per step, tree against tree, instead of by one tree query
  // for every proxy that leaves its margin: a crowd of kinematic ragdoll bones leaves it
  // nearly every step, and that query was the step's largest cost. The pairs are still
  // complete before the narrow phase of the same step.
  static_cast<btDbvtBroadphase*>(broadphase_.get())->m_deferedcollide = true;
}

PhysicsWorld::~PhysicsWorld() {
  Uninstall();
  // Whatever is still simulated leaves; the components keep their Bullet objects.
  for (Joint* j : joints_) {
    j->Drop();
    j->world_ = nullptr;
  }
  for (Collider* c : colliders_) RemoveOwn(*c);
  for (Rigidbody* b : bodies_) {
    b->DropShape();  // it must not keep its parts' shapes once they may die unseen
    b->parts_.clear();
    b->joints_.clear();
    b->world_ = nullptr;
  }
  for (Collider* c : colliders_) {
    c->body_ = nullptr;
    c->world_ = nullptr;
  }
}

void PhysicsWorld::Install(Engine& engine) {
  PC_ASSERT(engine_ == nullptr, "PhysicsWorld::Install: already installed");
  engine_ = &engine;
  engine.SetService<PhysicsWorld>(this);
  engine.AddSystem(this, SystemStage::Physics);
  lastDt_ = engine.time().fixedDeltaTime;
}

void PhysicsWorld::Uninstall() {
  if (!engine_) return;
  if (engine_->service<PhysicsWorld>() == this) engine_->SetService<PhysicsWorld>(nullptr);
  engine_->RemoveSystem(this);
  engine_ = nullptr;
}

Vec3 PhysicsWorld::gravity() const {
  return FromBt(world_->getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& g) {
  world_->setGravity(ToBt(g));  // applies to every body in the world that uses gravity
  for (Rigidbody* b : bodies_)
    if (b->useGravity()) b->body_->activate();
}

// ---------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Add(Collider& c) {
  c.world_ = this;
  c.needsRefresh_ = true;
  colliders_.push_back(&c);
  structureDirty_ = true;
}

void PhysicsWorld::Remove(Collider& c, bool endPairs) {
  Detach(c);
  if (endPairs)
    tracker_->End(c);
  else
    tracker_->Forget(c);
  std::erase(colliders_, &c);
  c.world_ = nullptr;
}

void PhysicsWorld::Reattach(Collider& c) {
  Detach(c);
  tracker_->End(c);
  c.needsRefresh_ = true;
  structureDirty_ = true;
}

void PhysicsWorld::ShapeChanged(Collider& c) {
  structureDirty_ = true;
  if (c.body_ && !c.own_) c.body_->dirty_ = true;
}

void PhysicsWorld::Detach(Collider& c) {
  RemoveOwn(c);
  if (Rigidbody* b = c.body_) {
    const auto before = b->parts_.size();
    std::erase(b->parts_, &c);
    // The body's compound may hold this collider's shape, which is about to change or die.
    if (b->parts_.size() != before) b->DropShape();
  }
  c.body_ = nullptr;
}

void PhysicsWorld::Add(Rigidbody& b) {
  b.world_ = this;
  b.dirty_ = true;
  bodies_.push_back(&b);
  structureDirty_ = ownersDirty_ = bodyOrderDirty_ = true;
}

void PhysicsWorld::Remove(Rigidbody& b) {
  const std::vector<Joint*> joints = b.joints_;
  for (Joint* j : joints) j->Drop();
  b.DropShape();
  b.parts_.clear();
  for (Collider* c : colliders_) {
    if (c->body_ != &b) continue;
    RemoveOwn(*c);
    c->body_ = nullptr;
    c->needsRefresh_ = true;
  }
  std::erase(bodies_, &b);
  b.world_ = nullptr;
  b.dirty_ = true;
  structureDirty_ = ownersDirty_ = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& b) {
  b.dirty_ = true;
  structureDirty_ = true;
}

void PhysicsWorld::Add(Joint& j) {
  j.world_ = this;
  j.dirty_ = true;
  joints_.push_back(&j);
  structureDirty_ = true;
}

void PhysicsWorld::Remove(Joint& j) {
  j.Drop();
  std::erase(joints_, &j);
  j.world_ = nullptr;
}

void PhysicsWorld::JointChanged(Joint& j) {
  j.dirty_ = true;
  structureDirty_ = true;
}

// ---------------------------------------------------------------------------------------
// Structure

Rigidbody* PhysicsWorld::FindOwner(const Collider& c) const {
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    for (Rigidbody* b : o->GetAll<Rigidbody>())
      if (b->world_ == this) return b;
  return nullptr;
}

void PhysicsWorld::SyncStructure() {
  if (!structureDirty_) return;
  structureDirty_ = false;
  if (ownersDirty_) {
    ownersDirty_ = false;
    for (Collider* c : colliders_) {
      if (c->needsRefresh_ || FindOwner(*c) == c->body_) continue;
      Detach(*c);
      c->needsRefresh_ = true;
    }
  }
  for (Collider* c : colliders_)
    if (c->needsRefresh_) Refresh(*c);
  for (Collider* c : own_)
    if (c->shapeDirty_) RebuildOwn(*c);
  if (bodyOrderDirty_) SortBodies();
  for (Rigidbody* b : bodies_)
    if (b->dirty_) b->Rebuild();
  for (Joint* j : joints_) {
    const bool stale = j->constraint_ && (j->dirty_ || j->builtA_->version_ != j->versionA_ ||
                                          (j->builtB_ && j->builtB_->version_ != j->versionB_));
    if (stale) j->Drop();
    if (!j->constraint_) j->Build();
  }
  // Rebuilds above must not have queued more work; what does (a failed build) waits.
  structureDirty_ = false;
}

void PhysicsWorld::Refresh(Collider& c) {
  c.needsRefresh_ = false;
  Rigidbody* owner = FindOwner(c);
  if (c.isTrigger()) {
    c.body_ = owner;
    AddOwn(c);
    return;
  }
  if (!owner) {
    c.body_ = nullptr;
    AddOwn(c);
    return;
  }
  if (c.staticOnly()) {
    if (!c.warnedStatic_)
      log::Warningf(
          "{} on '{}' is below a Rigidbody; triangle meshes are static only, so it "
          "is left out of the simulation",
          c.TypeName(), c.object().Path());
    c.warnedStatic_ = true;
    c.body_ = nullptr;
    return;
  }
  c.body_ = owner;
  owner->parts_.push_back(&c);
  owner->dirty_ = true;
}

void PhysicsWorld::AddOwn(Collider& c) {
  SceneObject& o = c.object();
  if (!c.EnsureShape(o.lossyScale())) return;
  const btTransform t = ToBt(c.WorldCenter(), o.rotation());
  const int g = OwnGroup(c, c.movedByTransform_);
  if (c.isTrigger()) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Always tested: an overlap with a sleeping body is still an overlap.
    obj->forceActivationState(DISABLE_DEACTIVATION);
    c.own_ = std::move(obj);
  } else {
    btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, c.shape_.get());
    auto rb = std::make_unique<btRigidBody>(info);
    if (c.movedByTransform_) MakeKinematic(*rb);
    c.own_ = std::move(rb);
  }
  btCollisionObject& obj = *c.own_;
  obj.setCollisionShape(c.shape_.get());
  obj.setUserPointer(&c);
  obj.setUserIndex(kTagCollider);
  obj.setWorldTransform(t);
  obj.setInterpolationWorldTransform(t);
  if (auto* rb = btRigidBody::upcast(&obj))
    world_->addRigidBody(rb, g, group::MaskOf(g));
  else
    world_->addCollisionObject(&obj, g, group::MaskOf(g));
  c.ownInWorld_ = true;
  c.baseline_ = o.localToWorld();
  c.baselineVersion_ = o.transformVersion();
  own_.push_back(&c);
}

void PhysicsWorld::NoteVacated(const btCollisionObject& o) {
  if (!o.hasContactResponse()) return;  // triggers hold nothing up
  const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (!proxy) return;
  vacated_.push_back({FromBt(proxy->m_aabbMin), FromBt(proxy->m_aabbMax)});
}

void PhysicsWorld::RemoveOwn(Collider& c) {
  if (!c.own_) return;
  if (c.ownInWorld_) {
    NoteVacated(*c.own_);
    world_->removeCollisionObject(c.own_.get());
  }
  c.ownInWorld_ = false;
  c.own_.reset();
  std::erase(own_, &c);
}

void PhysicsWorld::RebuildOwn(Collider& c) {
  // Same object, new shape: Bullet needs it out of the world while the shape changes.
  SceneObject& o = c.object();
  btCollisionObject& obj = *c.own_;
  const int g = OwnGroup(c, c.movedByTransform_);
  if (c.ownInWorld_) {
    NoteVacated(obj);
    world_->removeCollisionObject(&obj);
  }
  c.ownInWorld_ = false;
  obj.setCollisionShape(nullptr);
  if (!c.EnsureShape(o.lossyScale())) return;  // stays out until it can be built
  obj.setCollisionShape(c.shape_.get());
  const btTransform t = ToBt(c.WorldCenter(), o.rotation());
  obj.setWorldTransform(t);
  obj.setInterpolationWorldTransform(t);
  if (auto* rb = btRigidBody::upcast(&obj))
    world_->addRigidBody(rb, g, group::MaskOf(g));
  else
    world_->addCollisionObject(&obj, g, group::MaskOf(g));
  c.ownInWorld_ = true;
  c.baseline_ = o.localToWorld();
  c.baselineVersion_ = o.transformVersion();
}

void PhysicsWorld::SortBodies() {
  bodyOrderDirty_ = false;
  for (Rigidbody* b : bodies_) b->depth_ = depthOf(b->object());
  std::stable_sort(bodies_.begin(), bodies_.end(),
                   [](const Rigidbody* a, const Rigidbody* b) { return a->depth_ < b->depth_; });
}

// ---------------------------------------------------------------------------------------
// The step

void PhysicsWorld::SyncPoses() {
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_) continue;
    SceneObject& o = b->object();
    const bool smooth = b->interpolation_ != Interpolation::None && !b->isKinematic_;
    if (smooth) {
      // Where the shown pose starts from: a teleport is not smoothed, a move is.
      b->stepFromPosition_ = o.position();
      b->stepFromRotation_ = o.rotation();
    }
    if (b->movePosition_ || b->moveRotation_) {
      const Vec3 p = b->movePosition_.value_or(o.position());
      const Quat q = b->moveRotation_.value_or(o.rotation());
      b->movePosition_.reset();
      b->moveRotation_.reset();
      o.SetPositionAndRotation(p, q);
      b->SetBulletPose(p, q, !b->isKinematic_);
      b->baseline_ = o.localToWorld();
    } else if (const Mat4 m = o.localToWorld(); m != b->baseline_) {
      if (o.lossyScale() != b->builtScale_) {
        b->Rebuild();
      } else {
        // The matrix's last column is the world position, as position() would compute it
        // again from the parents.
        b->SetBulletPose(Vec3(m[3]), o.rotation(), !b->isKinematic_);
        b->baseline_ = m;
      }
    }
    btRigidBody& rb = *b->body_;
    b->activeBeforeStep_ = rb.isActive();
    if (b->isKinematic_) continue;
    if (b->pendingAngularAccel_ != Vec3(0.f)) {
      rb.setAngularVelocity(rb.getAngularVelocity() +
                            ToBt(b->pendingAngularAccel_ * lastDt_) * rb.getAngularFactor());
      b->pendingAngularAccel_ = Vec3(0.f);
    }
    b->preStepVelocity_ = FromBt(rb.getLinearVelocity());
    b->preStepAngular_ = FromBt(rb.getAngularVelocity());
  }
  // Colliders without a body (static ones, triggers): only those whose object's transform
  // changed since the last sync are compared, so a city of resting colliders costs one
  // number per collider and step.
  for (std::size_t i = 0; i < own_.size(); ++i) {
    Collider& c = *own_[i];
    if (!c.ownInWorld_) continue;
    SceneObject& o = c.object();
    if (o.transformVersion() == c.baselineVersion_) continue;
    const Mat4 m = o.localToWorld();
    c.baselineVersion_ = o.transformVersion();
    if (m == c.baseline_) continue;
    if (o.lossyScale() != c.shapeScale_) {
      c.shapeDirty_ = true;
      RebuildOwn(c);
      continue;
    }
    btCollisionObject& obj = *c.own_;
    if (!c.isTrigger() && !c.movedByTransform_) {
      // A static collider that moves becomes a kinematic obstacle: it now pushes bodies
      // with the velocity of its motion and is seen by triggers.
      c.movedByTransform_ = true;
      auto& rb = *btRigidBody::upcast(&obj);
      world_->removeRigidBody(&rb);
      MakeKinematic(rb);
      world_->addRigidBody(&rb, group::kKinematic, group::MaskOf(group::kKinematic));
    }
    NoteVacated(obj);
    obj.setWorldTransform(ToBt(c.WorldCenter(), o.rotation()));
    c.baseline_ = m;
  }
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_ || b->isKinematic_) continue;
    const bool smooth = b->interpolation_ != Interpolation::None;
    SceneObject& o = b->object();
    if (!b->activeBeforeStep_ && !b->body_->isActive()) {  // asleep: unmoved
      if (smooth) {
        b->stepToPosition_ = b->stepFromPosition_ = o.position();
        b->stepToRotation_ = b->stepFromRotation_ = o.rotation();
        b->stepPosesValid_ = true;
      }
      continue;
    }
    Vec3 p;
    Quat q;
    b->ReadBulletPose(p, q);
    o.SetPositionAndRotation(p, q);
    b->baseline_ = o.localToWorld();
    if (smooth) {
      b->stepToPosition_ = o.position();
      b->stepToRotation_ = o.rotation();
      b->stepPosesValid_ = true;
    }
  }
}

void PhysicsWorld::RestIdleJoints() {
  // A joint whose bodies are all kinematic (or one kinematic body held to the world) can
  // move nothing, yet every constraint in the Bullet world costs each simulation island of
  // the step a pass over the whole constraint list: a crowd of animated ragdolls is ten
  // such joints each. Such a joint leaves the Bullet world, keeping its constraint, and
  // comes back before the first step in which one of its bodies is dynamic.
  for (Joint* j : joints_) {
    btTypedConstraint* c = j->constraint_.get();
    if (!c) continue;
    const bool idle = j->builtA_->isKinematic_ && (!j->builtB_ || j->builtB_->isKinematic_);
    if (idle == j->resting_) continue;
    if (idle) {
      world_->removeConstraint(c);
    } else {
      world_->addConstraint(c, !j->enableCollision_);
      j->builtA_->body_->activate(true);
      if (j->builtB_) j->builtB_->body_->activate(true);
    }
    j->resting_ = idle;
  }
}

void PhysicsWorld::BeginFrame(Engine&) {
  for (Rigidbody* b : bodies_) b->Unpresent();
}

void PhysicsWorld::Frame(Engine& engine, float) {
  const Time& t = engine.time();
  if (!(t.fixedDeltaTime > 0.f)) return;
  // Game time since the last fixed step, as a share of the step.
  const double since = (t.time - t.fixedTime) / static_cast<double>(t.fixedDeltaTime);
  const float alpha = Clamp01(static_cast<float>(since));
  for (Rigidbody* b : bodies_) b->Present(alpha, t.fixedDeltaTime);
}

void PhysicsWorld::FixedStep(Engine&, float dt) {
  if (!(dt > 0.f)) return;
  lastDt_ = dt;
  SyncStructure();
  SyncPoses();
  RestIdleJoints();
  world_->stepSimulation(dt, 0);
  vacated_.clear();
  ++steps_;
  WriteBack();
  tracker_->Collect(*dispatcher_);
  tracker_->Deliver();
}

}  // namespace pc
