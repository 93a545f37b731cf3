#pragma once
// Switching one traffic car on and off near the action through a proxy collider.
//
// BotArabaEnable1 (on any object that stays active, usually the proxy itself): at the start
// it switches the car `yee` off (if it is on) and then, for as long as it lives, moves the
// proxy `ColliderYee` onto the car's position at once and every 3 s of game time after.
//
// BotArabaEnable2 (on the proxy, a trigger volume): a collider tagged "BotCarEnable"
// entering switches the car on (if it is off), one leaving switches it off (if it is on);
// other colliders are ignored. A "BotCarEnable" volume switched off or destroyed over the
// proxy counts as leaving.
//
// A car switched off stands where it was and keeps its state; the proxy stays on it, and
// the car comes back on when a "BotCarEnable" volume reaches the proxy there. Handles left
// empty leave their step undone.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Sequence.hpp"

namespace pc {

class BotArabaEnable1 final : public Component {
 public:
  PC_COMPONENT(BotArabaEnable1)
  BotArabaEnable1() = default;

  Ref<SceneObject> ColliderYee;  // the proxy collider's object, moved onto the car
  Ref<SceneObject> yee;          // the traffic car

  static constexpr float kWaitSeconds = 3.f;

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;

 private:
  Sequence PositionUpdater();

  Ref<SceneObject> colliderTransform;
  Ref<SceneObject> yeeTransform;
  const WaitSeconds waitTime{kWaitSeconds};  // made once, reused for every pause
  int moves_ = 0;
};

class BotArabaEnable2 final : public Component {
 public:
  PC_COMPONENT(BotArabaEnable2)
  BotArabaEnable2() = default;

  Ref<SceneObject> yee;  // the traffic car this proxy switches

  void OnTriggerEnter(const TriggerEvent& e) override;
  void OnTriggerExit(const TriggerEvent& e) override;
};

}  // namespace pc
