#pragma once
// The rigid-body simulation: an engine system and service on a Bullet discrete dynamics
// world.
//
// It steps exactly once per engine fixed step, with the fixed step as the time step, so a
// run is the same for the same seed and input. Each fixed step:
//   1. structural changes are applied: colliders, bodies and joints enabled, disabled or
//      changed since the last step;
//   2. poses owned by the scene go into Bullet: kinematic bodies, colliders without a body
//      (static, or moved by setting their object's pose), triggers, and dynamic bodies
//      whose object was moved directly (a teleport);
//   3. Bullet steps once;
//   4. dynamic bodies' poses are written to their objects, parents before children;
//   5. the pairs of touching colliders are diffed against the last step and the events
//      are delivered, on the main thread, with copied data:
//      - trigger enter/exit for a pair with at least one trigger (never a trigger and
//        static geometry: a static solid collider that has never moved), to both colliders'
//        objects and to their bodies' objects. `other` is the other collider's object.
//        An overlap that exists when a trigger is enabled or created is an entry at the
//        next step. An overlap cut off because either collider was disabled (itself, or
//        its object or an ancestor deactivated), destroyed or switched between trigger and
//        solid ends with an exit at the next step (TriggerEvent::ended), to the colliders
//        still in the simulation: the survivor always hears that its overlap is over, even
//        once the other side is gone (the event's copies name it).
//      - contact, when two solid colliders begin touching (at least one of them on a
//        dynamic body), to both colliders' objects and their bodies' objects. `other` is
//        the other body's object, or the other collider's when it has no body; `normal`
//        points from the other side towards the receiver; `relativeVelocity` is the
//        receiver's velocity minus the other's at the contact point at the start of the
//        step; `impulse` is the total normal impulse of the contact in the step. A pair
//        that stays in contact raises nothing more; once apart it may raise again.
//      Any other event is dropped when either collider has left the simulation before its
//      turn.
//
// Interpolated bodies (Rigidbody::SetInterpolation): in the systems' frame step the world
// puts each one's object on its smoothed pose, and in the next frame's input step back on
// the simulated pose, so fixed and per-frame steps never see the smoothed one.
//
// Lifetime: Install() makes it the engine's PhysicsWorld service and a system. Destroy the
// world before its engine (or Uninstall() it first); components still enabled then simply
// leave the simulation. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsQuery.hpp"

class btBroadphaseInterface;
class btCollisionObject;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace pc {

class Collider;
class ContactTracker;
class Joint;
class Rigidbody;
struct PairFilter;

struct PhysicsSettings {
  Vec3 gravity{0.f, -9.81f, 0.f};  // m/s^2
  int solverIterations = 10;       // Bullet's default; more holds stacks and ragdolls stiffer
};

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(const PhysicsSettings& settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Registers this world as the engine's PhysicsWorld service and as one of its systems.
  // Install before enabling physics components: those enabled without a world are not
  // simulated (and say so in the log).
  void Install(Engine& engine);
  void Uninstall();
  Engine* engine() const { return engine_; }

  btDiscreteDynamicsWorld* bulletWorld() const { return world_.get(); }
  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  uint64_t stepCount() const { return steps_; }

  // World bounds of solid things that left the Bullet world, or that their transform moved
  // away, since the last step: what a resting vehicle that stood on them must hear of, as
  // Bullet wakes nothing for it. Cleared after each step.
  struct Bounds {
    Vec3 min{0.f}, max{0.f};
  };
  const std::vector<Bounds>& vacated() const { return vacated_; }

  // Nearest hit along the ray within maxDistance (metres); false when nothing is hit or
  // the direction is zero. Queries see the simulation as of the last step plus any
  // collider created or changed since.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               const QueryFilter& filter = {});
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     const QueryFilter& filter = {});
  // Colliders overlapping the sphere, each once, in a stable order. The pointers stay
  // valid until the end of the frame (destruction is deferred to then).
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                       const QueryFilter& filter = {});

  // Applies pending structural changes now (the step and the queries do this themselves).
  void SyncStructure();

  void BeginFrame(Engine& engine) override;
  void FixedStep(Engine& engine, float dt) override;
  void Frame(Engine& engine, float dt) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class Joint;

  void Add(Collider& c);
  // Out of the simulation. With endPairs its trigger pairs end with exits (a collider
  // disabled, or destroyed through the deferred queue, which disables it first); without,
  // they are dropped silently (a collider torn down in its destructor).
  void Remove(Collider& c, bool endPairs = true);
  // The collider's kind or owner may change (trigger flag, enabling); it leaves Bullet now
  // and comes back at the next sync, its trigger pairs ended with exits.
  void Reattach(Collider& c);
  void ShapeChanged(Collider& c);
  void Add(Rigidbody& b);
  void Remove(Rigidbody& b);
  void BodyChanged(Rigidbody& b);
  void Add(Joint& j);
  void Remove(Joint& j);
  void JointChanged(Joint& j);

  Rigidbody* FindOwner(const Collider& c) const;
  void Detach(Collider& c);   // out of Bullet and out of its body
  void Refresh(Collider& c);  // decide owner and kind, build what is needed
  void RebuildOwn(Collider& c);
  void AddOwn(Collider& c);
  void RemoveOwn(Collider& c);
  void SyncPoses();
  void RestIdleJoints();  // takes joints that can move nothing out of the Bullet world
  void NoteVacated(const btCollisionObject& o);  // its broad-phase bounds into vacated_
  void WriteBack();
  void SortBodies();

  PhysicsSettings settings_;
  std::unique_ptr<PairFilter> pairFilter_;  // outlives the Bullet world that calls it
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<ContactTracker> tracker_;
  Engine* engine_ = nullptr;

  std::vector<Collider*> colliders_;  // every collider in the simulation
  std::vector<Collider*> own_;        // those with their own Bullet object
  std::vector<Rigidbody*> bodies_;    // by hierarchy depth, then registration
  std::vector<Joint*> joints_;
  std::vector<Bounds> vacated_;
  float lastDt_ = 0.02f;
  uint64_t steps_ = 0;
  bool structureDirty_ = false;
  bool ownersDirty_ = false;
  bool bodyOrderDirty_ = false;
};

}  // namespace pc
