/*
 * Entering tests neither tag nor name, while leaving does, so a car switched on by one object may
 * wait for another to switch it off.
 */
#include "game/city/BotCarEnable.hpp"

#include "engine/core/SceneObject.hpp"
#include "game/core/Tags.hpp"

namespace pc {

void BotCarEnable::OnTriggerEnter(const TriggerEvent&) {
  if (SceneObject* car = botCar1.get(); car && !car->activeInHierarchy()) car->SetActive(true);
}

void BotCarEnable::OnTriggerExit(const TriggerEvent& e) {
  if (e.otherName != tags::kBotCarTaxi) return;
  if (SceneObject* car = botCar1.get()) car->SetActive(false);
}

}  // namespace pc
