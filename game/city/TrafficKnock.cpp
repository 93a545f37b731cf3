#include "game/city/TrafficKnock.hpp"

#include <glm/glm.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/city/Waypoints.hpp"

namespace pc {

namespace {
// How often a knocked car looks whether it stands (s of game time): a car that rests is
// back on its loop within restTime plus this.
constexpr float kLook = 0.1f;
}  // namespace

void TrafficKnock::OnStart() {
  body_ = object().Get<Rigidbody>();
  route_ = object().Get<Waypoints>();
  if (Rigidbody* b = body_.get()) {
    // Only while it is dynamic: upright, turning about the vertical.
    b->SetConstraints(kFreezeRotationX | kFreezeRotationZ);
    b->SetDrag(linearDrag);
    b->SetAngularDrag(angularDrag);
  }
}

void TrafficKnock::OnContact(const ContactEvent& e) {
  const auto* other = dynamic_cast<const Rigidbody*>(e.otherBody.get());
  if (!other || other->isKinematic() || other->mass() < minOtherMass) return;
  if (glm::length(e.relativeVelocity) < minClosingSpeed) return;
  Knock();
}

void TrafficKnock::Knock() {
  Rigidbody* b = body_.get();
  if (!b) return;
  ++knocks_;
  if (knocked_) return;  // already free: the solver is handling the push
  knocked_ = true;
  Waypoints* w = route_.get();
  const float speed = w ? w->speed : 0.f;
  b->SetKinematic(false);
  b->SetVelocity(object().forward() * speed);
  if (w) w->Hold();
  settle_ = StartSequence(Settle());
}

Sequence TrafficKnock::Settle() {
  float still = 0.f;
  while (still < restTime) {
    co_await WaitSeconds(kLook);
    const Rigidbody* b = body_.get();
    if (!b) co_return;
    const bool standing =
        glm::length(b->velocity()) < restSpeed && glm::length(b->angularVelocity()) < restSpeed;
    still = standing ? still + kLook : 0.f;
  }
  Recover();
}

void TrafficKnock::Recover() {
  if (!knocked_) return;
  knocked_ = false;
  if (Rigidbody* b = body_.get()) b->SetKinematic(true);
  if (Waypoints* w = route_.get()) w->Release();
}

void TrafficKnock::OnDisable() {
  // Its sequence ends with the object switched off: it comes back as a driving car.
  StopSequence(settle_);
  Recover();
}

void TrafficKnock::Inspect(Inspection& out) const {
  out.Add("knocked", knocked_);
  out.Add("knocks", static_cast<int64_t>(knocks_));
}

}  // namespace pc
