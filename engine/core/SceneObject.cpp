/*
 * Implements the object tree: activation, reparenting, path lookup, cached world transforms and
 * delivery of physics callbacks. Local values are the source of truth; writing one marks the world
 * values kept here and below as stale, and a later read recomputes them through the ancestors.
 * Changes of activation or parent compare the hierarchy state before and after, and only in a live
 * scene do they pass the difference on to the engine.
 */
#include "engine/core/SceneObject.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Scene.hpp"

namespace pc {

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children and components go with their object; the engine has already run their
  // destroy steps (or the scene never went live).
  children_.clear();
  // Cleared after the children, so this object's components outlive those of its descendants.
  components_.clear();
}

bool SceneObject::live() const {
  return scene_->live();
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  // Must be read before the flag changes. Under an inactive ancestor both readings are false, so
  // only the flag is stored and no steps run.
  const bool was = activeInHierarchy();
  activeSelf_ = on;
  if (live()) UpdateActivation(was);
}

void SceneObject::UpdateActivation(bool wasActive) {
  const bool now = activeInHierarchy();
  if (wasActive == now) return;
  if (now) {
    engine_->Awaken(*this);
    return;
  }
  // Deactivated: every component below that was enabled gets its disable step and loses
  // its timed sequences.
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // A child with its own flag off had its subtree inactive before, so the whole branch is
    // skipped. The starting object is exempt because SetActive has already cleared its flag.
    if (o != this && !o->activeSelf_) continue;  // was inactive already
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->StopAllSequences();
      if (c->live_) engine_->ComponentDisabled(*c);
    }
    for (const auto& ch : o->children_) stack.push_back(ch.get());
  }
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (live() && activeInHierarchy()) {
    engine_->ComponentCreated(ref);
    // Read again rather than reused, because the creation step may itself have disabled or
    // destroyed the component or deactivated the object.
    if (ref.enabled_ && !ref.destroyed_ && activeInHierarchy()) engine_->ComponentEnabled(ref);
  }
}

void SceneObject::SetParent(SceneObject* p, bool keepWorldPose) {
  if (p == parent_) return;
  for (SceneObject* a = p; a; a = a->parent_)
    if (a == this) return;  // would make a cycle
  // Pose and activity both depend on the old parent, so they are captured before the object is
  // detached.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const bool wasActive = activeInHierarchy();

  std::vector<std::unique_ptr<SceneObject>>& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& u) { return u.get() == this; });
  // Ownership is taken out first; erasing the entry while it still held the pointer would destroy
  // this object in the middle of the call.
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);

  Scene* target = p ? p->scene_ : scene_;
  parent_ = p;
  // Called directly, past the check in InvalidateWorld, so the version moves on even if this
  // object was already stale.
  InvalidateWorldBelow();
  if (p) {
    p->children_.push_back(std::move(self));
  } else {
    target->roots_.push_back(std::move(self));
  }
  // Every object stores its own scene pointer, so the whole subtree is switched over. This comes
  // before the live() test below, which reads that pointer.
  if (target != scene_) {
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      o->scene_ = target;
      for (const auto& ch : o->children_) stack.push_back(ch.get());
    }
  }
  // Only position and rotation are restored. The local scale is left alone, so the world scale
  // follows the new parent.
  if (keepWorldPose) SetPositionAndRotation(worldPos, worldRot);
  if (live()) UpdateActivation(wasActive);
}

SceneObject& SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

// Each level takes the first child with a matching name and never backtracks to a later sibling of
// the same name. An empty path returns this object.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* o = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    // For "Lights/Lamps" the first pass looks up "Lights" and leaves "Lamps"; the second finds no
    // slash and leaves an empty path, which ends the loop.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Skips leading, trailing and doubled slashes, so "A//B" finds the same object as "A/B".
    if (part.empty()) continue;
    const SceneObject* next = nullptr;
    for (const auto& ch : o->children_) {
      if (ch->name_ == part) {
        next = ch.get();
        break;
      }
    }
    if (!next) return nullptr;
    o = next;
  }
  return const_cast<SceneObject*>(o);
}

std::string SceneObject::Path() const {
  std::string p = name_;
  for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void SceneObject::InvalidateWorldBelow() {
  worldValid_ = false;
  // A stale object's version has already moved on since its values were last read, and
  // every change above it reaches it only through a walk that stops at the first stale
  // object: one bump per valid-to-stale change is enough for transformVersion().
  ++transformVersion_;
  if (!childWorldKept_) return;
  // Set again by UpdateWorld as soon as a child computes its world values from this object.
  childWorldKept_ = false;
  for (const auto& ch : children_) ch->InvalidateWorld();
}

void SceneObject::UpdateWorld() const {
  // translate * rotate * scale, written out: the rotation's columns scaled, the position as
  // the last column. The same values as the three matrix products, for a fraction of the
  // work (the physics step asks this of every body and moved collider).
  const Mat3 r = glm::mat3_cast(localRotation_);
  const Vec3 c0 = r[0] * localScale_.x, c1 = r[1] * localScale_.y, c2 = r[2] * localScale_.z;
  if (parent_) {
    // Recursion makes the ancestors valid first, which keeps the rule that a valid object never
    // sits below a stale one.
    if (!parent_->worldValid_) parent_->UpdateWorld();
    // Without this mark, a later change of the parent would not visit this object and its kept
    // matrix would go on being used.
    parent_->childWorldKept_ = true;
  }
  if (!parent_ || parent_->worldIdentity_) {
    world_ = Mat4(Vec4(c0, 0.f), Vec4(c1, 0.f), Vec4(c2, 0.f), Vec4(localPosition_, 1.f));
    worldRotation_ = localRotation_;
    // An exact comparison. A rotation of (-1, 0, 0, 0) turns nothing either but does not match,
    // and merely takes the general path.
    worldIdentity_ = localPosition_ == Vec3(0.f) && localRotation_ == Quat(1.f, 0.f, 0.f, 0.f) &&
                     localScale_ == Vec3(1.f);
  } else {
    world_ = parent_->world_ *
             Mat4(Vec4(c0, 0.f), Vec4(c1, 0.f), Vec4(c2, 0.f), Vec4(localPosition_, 1.f));
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldIdentity_ = false;
  }
  // Only marked here; WorldInverse computes it on demand, so objects that are never asked for it
  // skip the cost.
  inverseValid_ = false;
  worldValid_ = true;
}

const Mat4& SceneObject::WorldInverse() const {
  if (!worldValid_) UpdateWorld();
  if (!inverseValid_) {
    worldInverse_ = glm::inverse(world_);
    inverseValid_ = true;
  }
  return worldInverse_;
}

Vec3 SceneObject::ToLocalPosition(const Vec3& p) const {
  if (!worldValid_) UpdateWorld();
  return worldIdentity_ ? p : Vec3(WorldInverse() * Vec4(p, 1.f));
}

Quat SceneObject::ToLocalRotation(const Quat& q) const {
  if (!worldValid_) UpdateWorld();
  // Normalising stops rounding errors from building up in the local rotation over repeated
  // world-space writes.
  return glm::normalize((worldIdentity_ ? Quat(1.f, 0.f, 0.f, 0.f) : glm::inverse(worldRotation_)) *
                        q);
}

Mat4 SceneObject::localToWorld() const {
  if (!worldValid_) UpdateWorld();
  return world_;
}

// Multiplies the scales axis by axis up the chain and ignores rotations: (2, 1, 1) above (3, 1, 1)
// gives (6, 1, 1). Below a rotated object with uneven scale, this can differ from the stretch in
// the world matrix.
Vec3 SceneObject::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

// The world position is converted into the parent's space and stored as a local one, so the object
// follows its parent afterwards.
void SceneObject::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->ToLocalPosition(p) : p;
  InvalidateWorld();
}

void SceneObject::SetRotation(const Quat& q) {
  localRotation_ = parent_ ? parent_->ToLocalRotation(q) : q;
  InvalidateWorld();
}

Vec3 SceneObject::forward() const {
  return rotation() * Vec3(0.f, 0.f, 1.f);
}
Vec3 SceneObject::right() const {
  return rotation() * Vec3(1.f, 0.f, 0.f);
}
Vec3 SceneObject::up() const {
  return rotation() * Vec3(0.f, 1.f, 0.f);
}

Vec3 SceneObject::TransformPoint(const Vec3& local) const {
  // The w of 1 makes the matrix's translation apply, as it must for a point.
  return Vec3(localToWorld() * Vec4(local, 1.f));
}

Vec3 SceneObject::InverseTransformPoint(const Vec3& world) const {
  return Vec3(WorldInverse() * Vec4(world, 1.f));
}

namespace {
// The enabled state is tested just before each call, so a component switched off by an earlier
// callback in the same pass is skipped, and one appended during the pass is still reached.
template <class F>
void ForEachEnabled(SceneObject& o, F&& f) {
  // Index loop: a callback may add components to this object.
  for (std::size_t i = 0; i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if (c->isActiveAndEnabled()) f(*c);
  }
}
}  // namespace

void SceneObject::SendTriggerEnter(const TriggerEvent& e) {
  ForEachEnabled(*this, [&](Component& c) { c.OnTriggerEnter(e); });
}
void SceneObject::SendTriggerExit(const TriggerEvent& e) {
  ForEachEnabled(*this, [&](Component& c) { c.OnTriggerExit(e); });
}
void SceneObject::SendContact(const ContactEvent& e) {
  ForEachEnabled(*this, [&](Component& c) { c.OnContact(e); });
}
void SceneObject::SendParticleContact(const ParticleContactEvent& e) {
  ForEachEnabled(*this, [&](Component& c) { c.OnParticleContact(e); });
}

}  // namespace pc
