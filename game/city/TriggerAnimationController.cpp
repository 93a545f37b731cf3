/*
 * Plays a door's clips on trigger events, with one test for both ways, so that whoever opens the
 * door can also close it.
 */
#include "game/city/TriggerAnimationController.hpp"

#include "engine/anim/Animation.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/core/Tags.hpp"

namespace pc {
namespace {

// An object that is already gone counts as no player.
bool IsPlayer(const TriggerEvent& e) {
  const SceneObject* o = e.other.get();
  return o && (o->CompareTag(tags::kPlayer) || o->CompareTag(tags::kOyuncu));
}

}  // namespace

void TriggerAnimationController::OnTriggerEnter(const TriggerEvent& e) {
  if (Animation* a = animasyon.get(); a && IsPlayer(e)) a->Play(kOpenClip);
}

void TriggerAnimationController::OnTriggerExit(const TriggerEvent& e) {
  if (Animation* a = animasyon.get(); a && IsPlayer(e)) a->Play(kCloseClip);
}

}  // namespace pc
