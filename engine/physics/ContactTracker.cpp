/*
 * Compares the collider pairs touching after a step with those of the step before and turns the
 * differences into events. Collect gathers contact points by pair, sorts them and walks them
 * against the sorted pairs_ list, queueing trigger enters and exits and first contacts of solids.
 * Deliver then sends the queue to the receiving objects, apart from collection, so callbacks
 * cannot disturb the walk. End and Forget take a leaving collider out of pairs_, whose raw
 * pointers must not outlive it.
 */
#include "engine/physics/ContactTracker.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsInternal.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace pc {

Vec3 ContactTracker::PointVelocity(const Collider& c, const Vec3& point) {
  if (const Rigidbody* b = c.attachedRigidbody()) {
    const btRigidBody& rb = *b->bulletBody();
    // The offset is taken from the centre of mass, about which Bullet's linear and angular
    // velocities are defined.
    const Vec3 r = point - FromBt(rb.getCenterOfMassPosition());
    if (b->isKinematic()) return b->velocity() + glm::cross(b->angularVelocity(), r);
    // By the time contacts are read the solver has already changed the live velocity; a ball that
    // landed at 5 m/s may show almost none. The values saved before the step still tell how hard
    // it arrived.
    return b->preStepVelocity_ + glm::cross(b->preStepAngular_, r);
  }
  // This is a collider without a body that is moved as a kinematic obstacle; other bodiless ones
  // count as still.
  if (const btRigidBody* rb = btRigidBody::upcast(c.own_.get()); rb && rb->isKinematicObject())
    return FromBt(rb->getVelocityInLocalPoint(ToBt(point) - rb->getCenterOfMassPosition()));
  return Vec3(0.f);
}

namespace {
// Orders by the low serial, then the high one: (1, 9) comes before (2, 3). The sort and the walk
// in Collect must use the same order.
bool KeyLess(uint64_t alo, uint64_t ahi, uint64_t blo, uint64_t bhi) {
  return alo != blo ? alo < blo : ahi < bhi;
}
}  // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
  touches_.clear();
  uint32_t order = 0;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* oa = m->getBody0();
    const btCollisionObject* ob = m->getBody1();
    const std::size_t firstOfManifold = touches_.size();
    for (int p = 0; p < count; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      Collider* a = ColliderOf(oa, pt.m_index0);
      Collider* b = ColliderOf(ob, pt.m_index1);
      if (!a || !b || a == b) continue;
      const bool trigger = a->isTrigger() || b->isTrigger();
      // Solids touch when they overlap or the solver had to push them apart (a resting or
      // arriving contact may sit a hair apart); triggers only when they overlap.
      const bool touching = pt.getDistance() <= 0.f || (!trigger && pt.getAppliedImpulse() > 0.f);
      if (!touching) continue;
      const float impulse = pt.getAppliedImpulse();
      Touch* same = nullptr;
      // Only this manifold's entries are searched, because a Touch holds a point index that is
      // valid for its own manifold alone.
      for (std::size_t k = firstOfManifold; k < touches_.size(); ++k)
        if (touches_[k].a == a && touches_[k].b == b) same = &touches_[k];
      if (same) {
        same->impulse += impulse;
        continue;
      }
      // Bullet may swap the two bodies between steps; ordering the serials gives the pair the same
      // key either way.
      const uint64_t lo = std::min(a->serial_, b->serial_);
      const uint64_t hi = std::max(a->serial_, b->serial_);
      touches_.push_back({lo, hi, a, b, m, p, impulse, order++});
    }
  }
  std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
    if (x.lo != y.lo || x.hi != y.hi) return KeyLess(x.lo, x.hi, y.lo, y.hi);
    return x.order < y.order;
  });

  // Walk the touching pairs (grouped by key) against the last step's, both sorted.
  next_.clear();
  // With old pairs (1,2) and (1,5) and touches (1,5) and (3,4), the walk ends (1,2), carries (1,5)
  // over silently and begins (3,4).
  std::size_t old = 0;
  for (std::size_t i = 0; i < touches_.size();) {
    std::size_t j = i + 1;
    while (j < touches_.size() && touches_[j].lo == touches_[i].lo &&
           touches_[j].hi == touches_[i].hi)
      ++j;
    const Touch& t = touches_[i];
    Collider* lo = t.a->serial_ == t.lo ? t.a : t.b;
    Collider* hi = lo == t.a ? t.b : t.a;
    const bool trigger = lo->isTrigger() || hi->isTrigger();
    // Old keys below the current one have no touch this step, so those pairs have parted. Solid
    // pairs part without an event.
    while (old < pairs_.size() && KeyLess(pairs_[old].lo, pairs_[old].hi, t.lo, t.hi)) {
      if (pairs_[old].trigger) QueueTrigger(Kind::Exit, *pairs_[old].a, *pairs_[old].b);
      ++old;
    }
    const bool known = old < pairs_.size() && pairs_[old].lo == t.lo && pairs_[old].hi == t.hi;
    if (known) {
      ++old;
    } else if (trigger) {
      QueueTrigger(Kind::Enter, *lo, *hi);
    } else {
      // The end pointer is formed from the last element, since j may equal the vector's size. The
      // range covers every manifold of this pair.
      QueueContact(&touches_[i], &touches_[j - 1] + 1);
    }
    // Keys are appended in ascending order, so the list needs no sort before it serves as pairs_
    // next time.
    next_.push_back({t.lo, t.hi, lo, hi, trigger});
    i = j;
  }
  for (; old < pairs_.size(); ++old)
    if (pairs_[old].trigger) QueueTrigger(Kind::Exit, *pairs_[old].a, *pairs_[old].b);
  pairs_.swap(next_);
}

void ContactTracker::QueueTrigger(Kind kind, Collider& a, Collider& b, bool ended) {
  QueueTriggerSide(kind, a, b, ended);
  QueueTriggerSide(kind, b, a, ended);
}

void ContactTracker::QueueTriggerSide(Kind kind, Collider& self, Collider& other, bool ended) {
  Pending p{kind, &self.object(), &self, &other, {}, {}, ended};
  p.trigger.other = &other.object();
  p.trigger.otherCollider = &other;
  // Tag and name are copied now because the other object may be gone when the event is delivered.
  p.trigger.otherTag = other.object().tag();
  p.trigger.otherName = other.object().name();
  p.trigger.otherIsTrigger = other.isTrigger();
  p.trigger.ended = ended;
  pending_.push_back(p);
  // A collider on a child object is heard twice: by its own object and by its body's. When both
  // are the same object it gets one event.
  if (Rigidbody* b = self.attachedRigidbody(); b && &b->object() != &self.object()) {
    p.receiver = &b->object();
    pending_.push_back(p);
  }
}

void ContactTracker::QueueContact(const Touch* first, const Touch* last) {
  const Touch& t = *first;
  const btManifoldPoint& pt = t.manifold->getContactPoint(t.point);
  float impulse = 0.f;
  for (const Touch* x = first; x != last; ++x) impulse += x->impulse;
  // t.a belongs to the manifold's body 0; Bullet's normal points from body 1 to body 0.
  ContactEvent e;
  // The two surface points differ by the overlap or gap, so their midpoint favours neither
  // collider.
  e.point = 0.5f * (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB()));
  e.impulse = impulse;
  const Vec3 va = PointVelocity(*t.a, e.point);
  const Vec3 vb = PointVelocity(*t.b, e.point);
  // Each side gets the normal pointing towards itself and its own velocity relative to the other.
  // If a falls at (0, -5, 0) onto a still floor b, a hears normal (0, 1, 0) and velocity (0, -5,
  // 0), and b hears both negated.
  e.normal = FromBt(pt.m_normalWorldOnB);
  e.relativeVelocity = va - vb;
  QueueContactSide(*t.a, *t.b, e);
  e.normal = -e.normal;
  e.relativeVelocity = vb - va;
  QueueContactSide(*t.b, *t.a, e);
}

void ContactTracker::QueueContactSide(Collider& self, Collider& other, const ContactEvent& e) {
  Pending p{Kind::Contact, &self.object(), &self, &other, {}, e, false};
  Rigidbody* ob = other.attachedRigidbody();
  p.contact.other = ob ? &ob->object() : &other.object();
  p.contact.otherCollider = &other;
  p.contact.otherBody = ob;
  pending_.push_back(p);
  if (Rigidbody* b = self.attachedRigidbody(); b && &b->object() != &self.object()) {
    p.receiver = &b->object();
    pending_.push_back(p);
  }
}

void ContactTracker::Deliver() {
  std::vector<Pending> batch;
  // Callbacks may disable colliders and so queue new exits through End. Those go into the emptied
  // pending_ for the next delivery, and the list being walked does not change.
  batch.swap(pending_);
  for (const Pending& p : batch) {
    SceneObject* receiver = p.receiver.get();
    const Collider* self = p.self.get();
    const Collider* other = p.other.get();
    // A callback before this one may have disabled either collider. An ended pair's exit
    // goes to its receiver whatever became of the other side: that is what ended it.
    if (!receiver || !self || !self->inSimulation()) continue;
    if (!p.ended && (!other || !other->inSimulation())) continue;
    switch (p.kind) {
      case Kind::Enter: receiver->SendTriggerEnter(p.trigger); break;
      case Kind::Exit: receiver->SendTriggerExit(p.trigger); break;
      case Kind::Contact: receiver->SendContact(p.contact); break;
    }
  }
}

void ContactTracker::End(Collider& c) {
  // Queueing touches only pending_, so it is allowed during the erase, and the remaining pairs
  // keep their sorted order. If the collider returns and still overlaps, the pair counts as new
  // and enters again.
  std::erase_if(pairs_, [&](const Pair& p) {
    if (p.a != &c && p.b != &c) return false;
    if (p.trigger) QueueTrigger(Kind::Exit, *p.a, *p.b, true);
    return true;
  });
}

void ContactTracker::Forget(const Collider& c) {
  // Compares addresses only and reads nothing from the colliders, which may be half destroyed.
  std::erase_if(pairs_, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

void ContactTracker::Clear() {
  // Both lists go without exits being sent, so pairs still touching at the next Collect are
  // reported as new.
  pairs_.clear();
  pending_.clear();
}

}  // namespace pc
