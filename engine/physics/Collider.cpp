/*
 * Keeps the shape parameters of box, sphere and capsule colliders and turns them into Bullet
 * shapes at a given world scale. Setters refuse bad values with a warning, ignore unchanged ones,
 * and otherwise mark the shape dirty and tell the physics world if the collider is in one. The
 * shape itself is built later, when EnsureShape is called with the object's scale. Enabling and
 * disabling pass the collider to and from that world.
 */
#include "engine/physics/Collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsInternal.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace pc {

namespace {
// Smallest half extent or radius a shape is built with (metres): thinner shapes make
// Bullet's contact generation unreliable.
constexpr float kMinExtent = 1e-3f;
// Bullet's default convex margin (metres), kept inside the box's outline. Small boxes
// get a smaller one so that the margin never exceeds half their thickness.
constexpr float kBoxMargin = 0.04f;

// Numbers start at 1 and are not reused, so two colliders never compare equal and the order of
// creation is kept.
uint64_t NextSerial() {
  static uint64_t next = 0;  // main thread only
  return ++next;
}

Vec3 Abs(const Vec3& v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxComponent(const Vec3& v) {
  return std::max({v.x, v.y, v.z});
}

// NaN fails the comparison and infinity fails the second test, so neither reaches a Bullet shape
// through the setters that ask here.
bool Positive(float v) {
  return v > 0.f && std::isfinite(v);
}
}  // namespace

Collider::Collider() : serial_(NextSerial()) {}

Collider::~Collider() {
  // Normally OnDisable has already taken it out; this is a component torn down directly.
  if (world_) world_->Remove(*this, false);
}

void Collider::OnEnable() {
  PhysicsWorld* w = engine().service<PhysicsWorld>();
  if (!w) {
    log::Warningf("{} on '{}' found no PhysicsWorld; it is not simulated", TypeName(),
                  object().Path());
    return;
  }
  w->Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Collider::SetTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  // Whether a collider is a trigger decides which Bullet object carries it, so a change of flag
  // needs more than a new shape.
  if (world_) world_->Reattach(*this);
}

void Collider::SetCenter(const Vec3& localCenter) {
  if (center_ == localCenter) return;
  center_ = localCenter;
  ShapeChanged();
}

void Collider::SetLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount) {
    log::Warningf("{} on '{}': layer {} is outside 0..{}; kept {}", TypeName(), object().Path(),
                  layer, kLayerCount - 1, layer_);
    return;
  }
  // Only the number changes: collisions ignore layers, so no rebuild is asked for.
  layer_ = layer;
}

void Collider::ShapeChanged() {
  // The flag is set even outside a world, so a change made while disabled is picked up by the next
  // EnsureShape.
  shapeDirty_ = true;
  if (world_) world_->ShapeChanged(*this);
}

Vec3 Collider::WorldCenter() const {
  return object().TransformPoint(center_);
}

bool Collider::EnsureShape(const Vec3& scale) {
  // The scale is compared exactly, so any change in it rebuilds. After a failed build shape_ is
  // null, and the next call tries again.
  if (shape_ && !shapeDirty_ && scale == shapeScale_) return true;
  // The old shape is destroyed here, so pointers taken earlier from bulletShape() must not be used
  // afterwards.
  shape_ = BuildShape(scale);
  shapeScale_ = scale;
  shapeDirty_ = false;
  if (shape_) shape_->setUserPointer(this);
  return shape_ != nullptr;
}

// ---------------------------------------------------------------------------------------

BoxCollider::BoxCollider(const Vec3& size, const Vec3& center) : size_(1.f) {
  // A refused size leaves the unit cube set by the initialiser, so the box has valid dimensions
  // either way.
  SetSize(size);
  SetCenter(center);
}

void BoxCollider::SetSize(const Vec3& size) {
  if (!Positive(size.x) || !Positive(size.y) || !Positive(size.z)) {
    log::Warningf("BoxCollider: size ({}, {}, {}) must be positive; kept the old one", size.x,
                  size.y, size.z);
    return;
  }
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) const {
  // Abs lets mirrored (negative) scales through. Size (2, 1, 0.02) at scale (1, -1, 1) gives half
  // extents (1, 0.5, 0.01), and the margin below becomes min(0.04, 0.005) = 0.005.
  const Vec3 half = glm::max(0.5f * size_ * Abs(scale), Vec3(kMinExtent));
  auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
  const float thinnest = std::min({half.x, half.y, half.z});
  box->setMargin(std::min(kBoxMargin, 0.5f * thinnest));
  return box;
}

float BoxCollider::Volume(const Vec3& scale) const {
  // Unlike BuildShape this does not apply the minimum extent, so a zero scale on one axis gives
  // volume 0.
  const Vec3 s = size_ * Abs(scale);
  return s.x * s.y * s.z;
}

// ---------------------------------------------------------------------------------------

SphereCollider::SphereCollider(float radius, const Vec3& center) : radius_(0.5f) {
  SetRadius(radius);
  SetCenter(center);
}

void SphereCollider::SetRadius(float radius) {
  if (!Positive(radius)) {
    log::Warningf("SphereCollider: radius {} must be positive; kept {}", radius, radius_);
    return;
  }
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) const {
  // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
  // becomes 1.5.
  return std::make_unique<btSphereShape>(std::max(radius_ * MaxComponent(Abs(scale)), kMinExtent));
}

float SphereCollider::Volume(const Vec3& scale) const {
  const float r = radius_ * MaxComponent(Abs(scale));
  return 4.f / 3.f * kPi * r * r * r;
}

// ---------------------------------------------------------------------------------------

CapsuleCollider::CapsuleCollider(float radius, float height, const Vec3& center, Axis axis)
    : radius_(0.5f), height_(2.f), axis_(axis) {
  SetRadius(radius);
  SetHeight(height);
  SetCenter(center);
}

void CapsuleCollider::SetRadius(float radius) {
  if (!Positive(radius)) {
    log::Warningf("CapsuleCollider: radius {} must be positive; kept {}", radius, radius_);
    return;
  }
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  // Zero is accepted, unlike for the radius: Scaled then yields a cylinder of length 0, which is a
  // sphere. Writing the test as a negation also refuses NaN.
  if (!(height >= 0.f) || !std::isfinite(height)) {
    log::Warningf("CapsuleCollider: height {} must not be negative; kept {}", height, height_);
    return;
  }
  if (height == height_) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetAxis(Axis axis) {
  if (axis == axis_) return;
  axis_ = axis;
  ShapeChanged();
}

// With radius 0.5, height 2 and axis Y, scale (2, 3, 1) gives along 3 and across 2, so the radius
// is 1 and the cylinder 6 - 2 = 4. BuildShape and Volume both use this, which keeps mass weighting
// and shape in agreement.
void CapsuleCollider::Scaled(const Vec3& scale, float& radius, float& cylinder) const {
  const Vec3 s = Abs(scale);
  const int a = static_cast<int>(axis_);
  const float along = s[a];
  // Adding 1 and 2 modulo 3 picks the two axes other than the capsule's own, whichever that is.
  const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  radius = std::max(radius_ * across, kMinExtent);
  cylinder = std::max(height_ * along - 2.f * radius, 0.f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) const {
  float r = 0.f, h = 0.f;
  Scaled(scale, r, h);
  switch (axis_) {
    case Axis::X: return std::make_unique<btCapsuleShapeX>(r, h);
    case Axis::Z: return std::make_unique<btCapsuleShapeZ>(r, h);
    case Axis::Y: break;
  }
  // Bullet's plain capsule lies along Y, so that axis needs no variant of its own.
  return std::make_unique<btCapsuleShape>(r, h);
}

float CapsuleCollider::Volume(const Vec3& scale) const {
  float r = 0.f, h = 0.f;
  Scaled(scale, r, h);
  return kPi * r * r * h + 4.f / 3.f * kPi * r * r * r;
}

}  // namespace pc
