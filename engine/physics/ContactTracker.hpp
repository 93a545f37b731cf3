#pragma once
// Finds the collider pairs that began or stopped touching in a step and delivers their
// events. Internal to the physics module; see PhysicsWorld.hpp for the contract.
#include <cstdint>
#include <vector>

#include "engine/core/Events.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Types.hpp"

class btDispatcher;
class btPersistentManifold;

namespace pc {

class Collider;
class SceneObject;

class ContactTracker {
 public:
  // Reads the manifolds after a step and queues the events of pairs that changed.
  void Collect(btDispatcher& dispatcher);
  // Delivers the queued events; a callback may change the simulation.
  void Deliver();
  // Drops every pair naming `c`, silently: no exit will be raised for them.
  void Forget(const Collider& c);
  void Clear();

 private:
  // The touching points of one manifold that name the same two colliders (a compound's
  // manifold may name several pairs): one entry, so that resting contacts cost one sort
  // key per manifold rather than one per point.
  struct Touch {
    uint64_t lo, hi;  // collider serials, lo < hi
    Collider* a;      // collider of the manifold's body 0
    Collider* b;
    const btPersistentManifold* manifold;
    int point;       // the first touching point
    float impulse;   // applied normal impulse of all its points (N*s)
    uint32_t order;  // discovery order, for a stable "first" point
  };
  struct Pair {
    uint64_t lo, hi;
    Collider* a;
    Collider* b;
    bool trigger;
  };
  enum class Kind : uint8_t { Enter, Exit, Contact };
  struct Pending {
    Kind kind;
    Ref<SceneObject> receiver;
    Ref<Collider> self;
    Ref<Collider> other;
    TriggerEvent trigger;
    ContactEvent contact;
  };

  // Velocity of a collider's material at a world point at the start of the step.
  static Vec3 PointVelocity(const Collider& c, const Vec3& point);
  void QueueTrigger(Kind kind, Collider& a, Collider& b);
  void QueueTriggerSide(Kind kind, Collider& self, Collider& other);
  void QueueContact(const Touch* first, const Touch* last);
  void QueueContactSide(Collider& self, Collider& other, const ContactEvent& e);

  std::vector<Touch> touches_;  // scratch
  std::vector<Pair> pairs_;     // touching after the last step, by (lo, hi)
  std::vector<Pair> next_;      // scratch
  std::vector<Pending> pending_;
};

}  // namespace pc
