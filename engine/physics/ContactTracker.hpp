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
  // Ends every trigger pair naming `c`, which is leaving the simulation or changing kind
  // (disabled, destroyed, made a trigger or a solid): each one queues an exit to both sides,
  // delivered with the next step's events. The side that is `c` hears it only if it is
  // back in the simulation by then; the other side hears it even once `c` is gone (the
  // event carries copies of its tag and name). Solid pairs are dropped without an event.
  void End(Collider& c);
  // Drops every pair naming `c`, silently: for a collider whose object is being torn down
  // (its destructor), whose copies can no longer be taken.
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
    bool ended;  // an exit of a pair ended by End(): the other side may be gone
  };

  // Velocity of a collider's material at a world point at the start of the step.
  static Vec3 PointVelocity(const Collider& c, const Vec3& point);
  void QueueTrigger(Kind kind, Collider& a, Collider& b, bool ended = false);
  void QueueTriggerSide(Kind kind, Collider& self, Collider& other, bool ended);
  void QueueContact(const Touch* first, const Touch* last);
  void QueueContactSide(Collider& self, Collider& other, const ContactEvent& e);

  std::vector<Touch> touches_;  // scratch
  std::vector<Pair> pairs_;     // touching after the last step, by (lo, hi)
  std::vector<Pair> next_;      // scratch
  std::vector<Pending> pending_;
};

}  // namespace pc
