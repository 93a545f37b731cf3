/*
 * Counts the player's contacts, queues a removal for each and, on the first only, turns a
 * kinematic body loose with one impulse.
 */
#include "game/city/SokakLambasi.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/core/Tags.hpp"

namespace pc {

void SokakLambasi::OnContact(const ContactEvent& e) {
  const SceneObject* other = e.other.get();
  if (!other || !other->CompareTag(tags::kPlayer)) return;
  ++touches_;
  StartSequence(RemoveLater());
  if (knocked_) return;
  knocked_ = true;
  Rigidbody* body = object().Get<Rigidbody>();
  if (!body || !body->isKinematic()) return;
  body->SetKinematic(false);
  // The event's relative velocity is the lamp's against the car's: the car comes at -it.
  Vec3 push = -e.relativeVelocity * kPushShare;
  // Keeps the push level, so that a sloped contact neither lifts the lamp nor presses it down.
  push.y = 0.f;
  // Multiplied by the mass, push is a change of speed: a car at 10 m/s gives 5 m/s whatever the
  // lamp weighs.
  body->AddForceAtPosition(push * body->mass(), e.point, ForceMode::Impulse);
}

Sequence SokakLambasi::RemoveLater() {
  co_await WaitSeconds(kRemoveAfter);
  engine().Destroy(&object());
}

void SokakLambasi::Inspect(Inspection& out) const {
  out.Add("touches", static_cast<int64_t>(touches_));
  out.Add("knocked", knocked_);
}

}  // namespace pc
