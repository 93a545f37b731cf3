/*
 * Two components that share nothing but the car they point at: one keeps the proxy on the car from
 * an endless coroutine, the other flips the car's active flag from trigger events, calling
 * SetActive only on a change.
 */
#include "game/city/BotArabaEnable.hpp"

#include "engine/core/Inspect.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/core/Tags.hpp"

namespace pc {

void BotArabaEnable1::OnStart() {
  colliderTransform = ColliderYee;
  yeeTransform = yee;
  if (SceneObject* car = yee.get(); car && car->activeSelf()) car->SetActive(false);
  StartSequence(PositionUpdater());
}

Sequence BotArabaEnable1::PositionUpdater() {
  for (;;) {
    // Both handles are resolved again each round, since either object may go during the wait; a
    // round lacking one moves nothing.
    SceneObject* proxy = colliderTransform.get();
    const SceneObject* car = yeeTransform.get();
    if (proxy && car) {
      proxy->SetPosition(car->position());
      ++moves_;
    }
    co_await waitTime;
  }
}

void BotArabaEnable1::Inspect(Inspection& out) const {
  out.Add("moves", static_cast<int64_t>(moves_));
}

void BotArabaEnable2::OnTriggerEnter(const TriggerEvent& e) {
  if (e.otherTag != tags::kBotCarEnable) return;
  if (SceneObject* car = yee.get(); car && !car->activeSelf()) car->SetActive(true);
}

void BotArabaEnable2::OnTriggerExit(const TriggerEvent& e) {
  if (e.otherTag != tags::kBotCarEnable) return;
  if (SceneObject* car = yee.get(); car && car->activeSelf()) car->SetActive(false);
}

}  // namespace pc
