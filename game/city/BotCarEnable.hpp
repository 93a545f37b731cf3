#pragma once
// A trigger volume that switches one traffic car on when anything enters it (if the car is
// not active in the scene, itself or through a parent) and off when the object named
// "BotCarTaxi" leaves it (also when that object is switched off or destroyed inside it).
// Anything else leaving changes nothing. An empty `botCar1` leaves both steps undone.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class BotCarEnable final : public Component {
 public:
  PC_COMPONENT(BotCarEnable)
  BotCarEnable() = default;

  Ref<SceneObject> botCar1;  // the car this volume switches

  void OnTriggerEnter(const TriggerEvent& e) override;
  void OnTriggerExit(const TriggerEvent& e) override;
};

}  // namespace pc
