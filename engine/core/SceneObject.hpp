#pragma once
// A scene object: a named, tagged node of a scene's hierarchy with a transform and
// components. Objects own their children and their components. Creation and destruction
// go through the Engine; destruction takes effect at the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class Engine;
class Scene;

class SceneObject : public Tracked {
 public:
  ~SceneObject();

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Runs OnEnable/OnDisable (and first OnCreate) of the affected components at once.
  // Deactivating stops every timed sequence of the components below.
  void SetActive(bool on);

  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  SceneObject* child(std::size_t i) const { return children_[i].get(); }
  // Moves this object under `p` (null: a root of its scene). Keeps the world pose when
  // `keepWorldPose` is set.
  void SetParent(SceneObject* p, bool keepWorldPose = true);
  SceneObject& root();
  // "Chassis/Lights/Lamps": a descendant by relative path; inactive ones included.
  SceneObject* FindChild(std::string_view path) const;
  std::string Path() const;  // full path from the scene root, "Cars/test/PoliceCar1"

  Scene* scene() const { return scene_; }
  Engine& engine() const { return *engine_; }
  bool destroyQueued() const { return destroyQueued_; }
  // In a live scene (the active or the persistent one), where components get steps.
  bool live() const;

  // Transform: local values relative to the parent; world values computed on demand and
  // kept until this object's or an ancestor's local values or parent change.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    InvalidateWorld();
  }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = q;
    InvalidateWorld();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    InvalidateWorld();
  }
  // Under a parent at rest at the origin (as a hierarchy's grouping objects stand) the world
  // values are the local ones, read and written without a matrix. A child's world position
  // is its parent's matrix times its local one, the same arithmetic whether or not the
  // child's own matrix is kept.
  Vec3 position() const {
    if (!parent_) return localPosition_;
    if (parent_->AtRest()) return localPosition_;
    if (!parent_->worldValid_) parent_->UpdateWorld();
    return Vec3(parent_->world_ * Vec4(localPosition_, 1.f));
  }
  Quat rotation() const {
    if (!parent_) return localRotation_;
    if (!worldValid_) {
      if (parent_->AtRest()) return localRotation_;
      UpdateWorld();
    }
    return worldRotation_;
  }
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (!parent_) {
      localPosition_ = p;
      localRotation_ = q;
    } else if (parent_->AtRest()) {
      localPosition_ = p;
      localRotation_ = glm::normalize(q);  // as under any parent
    } else {
      localPosition_ = parent_->ToLocalPosition(p);
      localRotation_ = parent_->ToLocalRotation(q);
    }
    InvalidateWorld();
  }
  Mat4 localToWorld() const;
  // Changes whenever this object's world values may have changed since they were last
  // read: a reader that reads localToWorld() (or rotation()) and then this number may skip
  // its work while the number stays the same. It never changes while the world values hold.
  uint32_t transformVersion() const { return transformVersion_; }
  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;

  // Components.
  template <class T, class... A>
  T& Add(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* Get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // This object and its descendants, depth first; inactive ones only when asked.
  template <class T>
  T* GetInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = Get<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetAll<T>()) out.push_back(t);
    for (const auto& ch : children_) ch->GetAllInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetAllInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->Get<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The first component whose TypeName() is `typeName`; for callers that must not depend
  // on the component's header (a scene manager forwarding a button to another subsystem).
  Component* GetByTypeName(std::string_view typeName) const {
    for (const auto& c : components_)
      if (!c->destroyed_ && c->TypeName() == typeName) return c.get();
    return nullptr;
  }

  // Delivers a physics callback to every enabled component of this object.
  void SendTriggerEnter(const TriggerEvent& e);
  void SendTriggerExit(const TriggerEvent& e);
  void SendContact(const ContactEvent& e);
  void SendParticleContact(const ParticleContactEvent& e);

 private:
  friend class Engine;
  friend class Scene;
  SceneObject(Engine& engine, Scene& scene, std::string name);
  void Attach(std::unique_ptr<Component> c);
  void UpdateActivation(bool wasActive);
  // The kept world values of this object and its descendants are stale. A stale object's
  // descendants are all stale (computing one computes its ancestors), so a walk stops at
  // the first stale object, and at an object none of whose children kept any.
  void InvalidateWorld() {
    if (worldValid_) InvalidateWorldBelow();
  }
  void InvalidateWorldBelow();
  void UpdateWorld() const;
  // The kept world matrix is the identity.
  bool AtRest() const { return worldValid_ && worldIdentity_; }
  // The inverse of the world matrix, kept with it: computed at the first ask after each
  // change of the world values.
  const Mat4& WorldInverse() const;
  // A child's local values from world ones: `p` and `q` in this object's space.
  Vec3 ToLocalPosition(const Vec3& p) const;
  Quat ToLocalRotation(const Quat& q) const;

  // The transform first, read and written together each frame by whatever moves the object.
  SceneObject* parent_ = nullptr;
  // The world matrix and rotation, valid while worldValid_; its inverse, valid while
  // inverseValid_ as well. worldIdentity_ (valid with the world values): the world matrix
  // is exactly the identity (this object and all above it at rest at the origin), so that a
  // child's world values are its local ones, with no product and no inverse.
  // childWorldKept_: some child may keep world values computed from these; without it a
  // change here need not visit the children (a car's look and volume, never read while
  // nothing draws them, cost its moves nothing).
  // The local values next to the flags: a write (a wheel's spin, a car's move under an
  // object at rest) touches one or two cache lines of the object, not three.
  mutable bool worldValid_ = false;
  mutable bool inverseValid_ = false;
  mutable bool worldIdentity_ = false;
  mutable bool childWorldKept_ = false;
  Vec3 localPosition_{0.f};
  Quat localRotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 localScale_{1.f};
  mutable Quat worldRotation_{1.f, 0.f, 0.f, 0.f};
  uint32_t transformVersion_ = 0;  // bumped when kept world values go stale
  mutable Mat4 world_{1.f};
  Engine* engine_;
  Scene* scene_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool destroyQueued_ = false;
  mutable Mat4 worldInverse_{1.f};
};

}  // namespace pc
