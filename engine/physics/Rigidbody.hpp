#pragma once
// A simulated rigid body. Its shape is the compound of the solid colliders on its object
// and below it (down to the next Rigidbody). Units: kilograms, metres, seconds; angular
// velocities in radians per second about world axes.
//
// A dynamic body's pose is written to its object after every physics step. Setting the
// object's pose directly teleports the body (velocities kept). With interpolation on, a
// dynamic body's object shows a smoothed pose from the systems' frame step until the next
// frame's input step (after-frame steps, cameras and drawing see it); the fixed and
// per-frame steps always see the simulated pose. A kinematic body follows
// its object: set the object's pose, or call MovePosition/MoveRotation; either way the
// body moves at the next step with the velocity that motion implies, pushing dynamic
// bodies aside without being pushed itself.
//
// The body's Bullet transform is at its centre of mass; bulletBody() is for code that
// drives Bullet directly (a btRaycastVehicle). Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Types.hpp"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace pc {

class Collider;
class Joint;
class PhysicsWorld;

enum class ForceMode : uint8_t {
  Force,           // newtons, spread over the next step
  Acceleration,    // metres per second squared over the next step, whatever the mass
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

enum class CollisionDetection : uint8_t {
  Discrete,    // positions tested once per step; a fast thin body may pass through a wall
  Continuous,  // swept tests when the body moves more than its half-thickness in a step
};

// How a dynamic body's object is shown between physics steps (the simulation itself is
// never changed by it):
//   None         the pose of the last step: moves in steps of the fixed step
//   Interpolate  between the last two steps' poses by the time since the last step, so
//                it trails the simulation by up to one fixed step
//   Extrapolate  the last step's pose carried on by the body's velocities
enum class Interpolation : uint8_t { None, Interpolate, Extrapolate };

// Freeze flags for Rigidbody::SetConstraints, about world axes.
enum BodyFreeze : uint8_t {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 0,
  kFreezePositionY = 1 << 1,
  kFreezePositionZ = 1 << 2,
  kFreezeRotationX = 1 << 3,
  kFreezeRotationY = 1 << 4,
  kFreezeRotationZ = 1 << 5,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody final : public Component {
 public:
  PC_COMPONENT(Rigidbody)
  explicit Rigidbody(float mass = 1.f);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float kg);  // > 0; other values are logged and ignored

  // Of the centre of mass (m/s); a kinematic body reports the velocity of its last move.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // rad/s
  void SetAngularVelocity(const Vec3& w);
  // Velocity of the body's material at a world point.
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);

  // Kinematic: stopped (velocities zeroed), moved only by its object's pose or Move*,
  // blind to forces and contacts. Switching back makes it dynamic again, at rest.
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool on);

  // Whether the body shoves dynamic bodies while it is kinematic (the default). One that
  // does not still touches them and reports the contacts on both sides, but the solver
  // leaves the pair alone, so a dynamic body passes through it. For animated bodies of
  // small real mass, such as a running person's bones: with the infinite mass of a
  // kinematic body they would launch a parked car. No effect while the body is dynamic.
  bool kinematicPushes() const { return kinematicPushes_; }
  void SetKinematicPushes(bool on);

  // Where the body should be at the next step (world space). A kinematic body travels
  // there during the step; a dynamic one is placed there.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  Interpolation interpolation() const { return interpolation_; }
  void SetInterpolation(Interpolation i) { interpolation_ = i; }

  CollisionDetection collisionDetection() const { return collisionDetection_; }
  void SetCollisionDetection(CollisionDetection mode);

  uint8_t constraints() const { return freeze_; }
  void SetConstraints(uint8_t freezeFlags);

  // Drag per second: a drag d slows the body by a factor e^-d each second.
  float drag() const { return drag_; }
  void SetDrag(float perSecond);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float perSecond);

  // Forces and impulses wake the body; ignored while kinematic.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  // Torque in N*m (Force), N*m*s (Impulse), rad/s^2 (Acceleration) or rad/s
  // (VelocityChange), about world axes.
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Centre of mass in the object's local space. By default it is the volume-weighted
  // centre of the body's solid colliders.
  Vec3 centerOfMass() const;
  void SetCenterOfMass(const Vec3& local);
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;

  // In a physics world now (enabled on an active object with a world installed).
  bool inSimulation() const { return world_ != nullptr; }
  btRigidBody* bulletBody() const { return body_.get(); }

  void Inspect(Inspection& out) const override;
  // isKinematic (SetKinematic)
  void Settable(SettableFields& out) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;
  friend class Joint;

  // Rebuilds the shape from `parts_`, the mass properties and the Bullet pose from the
  // object, and (re)enters the world.
  void Rebuild();
  // Takes the body out of the Bullet world and drops its compound (the parts' shapes may
  // be about to change or die); Rebuild brings it back.
  void DropShape();
  void AddToWorld();
  void RemoveFromWorld();
  void ApplyMassProperties();
  void ApplyFreeze();
  void ApplyDamping();
  void ApplyCcd();
  // Object pose (world, no scale) to and from the Bullet centre-of-mass transform.
  void SetBulletPose(const Vec3& position, const Quat& rotation, bool teleport);
  void ReadBulletPose(Vec3& position, Quat& rotation) const;
  // Shows the smoothed pose `alpha` (0..1) of a fixed step after the last step.
  void Present(float alpha, float fixedDt);
  // Puts the object back on the simulated pose unless it was moved since Present.
  void Unpresent();

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCompoundShape> empty_;     // the shape while the body has no parts
  std::unique_ptr<btCompoundShape> compound_;  // when the shape is not a single part
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> parts_;  // solid colliders, in registration order
  std::vector<Joint*> joints_;    // joints that use this body
  Mat4 baseline_{0.f};            // object matrix when last synced
  Vec3 builtScale_{0.f};
  Vec3 comOffset_{0.f};  // centre of mass from the object origin, object axes, metres
  Vec3 preStepVelocity_{0.f};
  Vec3 preStepAngular_{0.f};
  Vec3 pendingAngularAccel_{0.f};
  std::optional<Vec3> movePosition_;
  std::optional<Quat> moveRotation_;
  std::optional<Vec3> explicitCom_;
  // Interpolation: the object's pose before and after the last step, and the matrix shown
  // by Present (the simulated pose comes back at the next Unpresent).
  Vec3 stepFromPosition_{0.f};
  Quat stepFromRotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 stepToPosition_{0.f};
  Quat stepToRotation_{1.f, 0.f, 0.f, 0.f};
  Mat4 presented_{0.f};
  bool stepPosesValid_ = false;
  bool presenting_ = false;
  uint32_t version_ = 0;  // bumped by every rebuild (joints rebuild their frames)
  int depth_ = 0;         // hierarchy depth: parents are written back first
  bool inWorld_ = false;
  bool hasShape_ = false;  // at least one solid part
  bool activeBeforeStep_ = false;
  bool dirty_ = true;

  float mass_;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  Interpolation interpolation_ = Interpolation::None;
  CollisionDetection collisionDetection_ = CollisionDetection::Discrete;
  uint8_t freeze_ = kFreezeNone;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool kinematicPushes_ = true;
};

}  // namespace pc
