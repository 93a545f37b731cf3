#pragma once
// Collision shapes as components.
//
// A solid collider on the same object as a Rigidbody, or on a descendant of one, is part
// of that body (the nearest Rigidbody above it): the body's shape is the compound of its
// solid colliders. A collider with no Rigidbody above it is static; moving its object (by
// setting the object's pose) moves it as a kinematic obstacle from then on.
// A trigger collider reports overlaps and never pushes anything; a trigger on a body
// follows the body and its events also go to the body's object.
//
// The object's world scale applies to the shape: a box's size per axis, a sphere's radius
// by the largest axis, a capsule's radius by the larger cross axis and its height by its
// own axis. Sizes are in the object's local units; centres are in its local space.
//
// Enabling and disabling the component adds it to and removes it from the simulation.
// A body takes its child colliders' offsets when it is (re)built: moving a collider's
// object relative to its body afterwards has no effect until the collider changes (any
// setter below) or is enabled again. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Types.hpp"

class btCollisionObject;
class btCollisionShape;

namespace pc {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool on);
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& localCenter);
  // 0..31, seen by queries through their layer mask. Collisions ignore layers.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  // The body this collider is part of (or that a trigger follows); null while it is
  // static or not in a simulation.
  Rigidbody* attachedRigidbody() const { return body_; }
  // In a physics world now (enabled on an active object with a world installed).
  bool inSimulation() const { return world_ != nullptr; }

  // Only for static geometry (triangle meshes): never part of a body.
  virtual bool staticOnly() const { return false; }

  // The Bullet shape, scale applied; null until the world has built it.
  btCollisionShape* bulletShape() const { return shape_.get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Call from a setter of a shape parameter: the shape is rebuilt before the next step.
  void ShapeChanged();
  // A new Bullet shape for this collider with the world scale `scale` applied; null when
  // the parameters cannot make one (after logging why).
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const = 0;
  // Volume in cubic metres at that scale, which weights the body's centre of mass.
  virtual float Volume(const Vec3& scale) const = 0;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  friend class ContactTracker;

  // Centre in world space and the rotation of the shape.
  Vec3 WorldCenter() const;
  bool EnsureShape(const Vec3& scale);  // false: no shape could be built

  PhysicsWorld* world_ = nullptr;
  Rigidbody* body_ = nullptr;  // owner, for a part or a following trigger
  std::unique_ptr<btCollisionShape> shape_;
  // The collider's own Bullet object: every trigger, and solid colliders not in a body.
  std::unique_ptr<btCollisionObject> own_;
  Mat4 baseline_{0.f};            // object matrix when last synced into Bullet
  uint32_t baselineVersion_ = 0;  // the object's transformVersion() when baseline_ was read
  Vec3 shapeScale_{0.f};
  uint64_t serial_ = 0;  // creation order: stable pair keys and sorting
  bool shapeDirty_ = true;
  bool needsRefresh_ = true;  // owner or kind must be decided again
  bool ownInWorld_ = false;
  bool movedByTransform_ = false;  // a static solid that has been moved
  bool warnedStatic_ = false;

  Vec3 center_{0.f};
  int layer_ = 0;
  bool isTrigger_ = false;
};

class BoxCollider final : public Collider {
 public:
  PC_COMPONENT(BoxCollider)
  explicit BoxCollider(const Vec3& size = Vec3(1.f), const Vec3& center = Vec3(0.f));
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& size);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
  float Volume(const Vec3& scale) const override;

 private:
  Vec3 size_;
};

class SphereCollider final : public Collider {
 public:
  PC_COMPONENT(SphereCollider)
  explicit SphereCollider(float radius = 0.5f, const Vec3& center = Vec3(0.f));
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
  float Volume(const Vec3& scale) const override;

 private:
  float radius_;
};

// A capsule along one local axis; `height` is the full length, caps included (it is
// raised to 2 * radius when shorter).
class CapsuleCollider final : public Collider {
 public:
  PC_COMPONENT(CapsuleCollider)
  enum class Axis : uint8_t { X, Y, Z };
  explicit CapsuleCollider(float radius = 0.5f, float height = 2.f, const Vec3& center = Vec3(0.f),
                           Axis axis = Axis::Y);
  float radius() const { return radius_; }
  float height() const { return height_; }
  Axis axis() const { return axis_; }
  void SetRadius(float radius);
  void SetHeight(float height);
  void SetAxis(Axis axis);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
  float Volume(const Vec3& scale) const override;

 private:
  // Scaled radius and cylinder length (between the caps' centres).
  void Scaled(const Vec3& scale, float& radius, float& cylinder) const;
  float radius_;
  float height_;
  Axis axis_;
};

}  // namespace pc
