#pragma once
// The controller's jolt when the player's car hits something: a ram of another body (a
// suspect's car, a pedestrian, traffic) or a crash into the world. The strength follows the
// contact's impulse from `minImpulse` (a faint jolt) to `fullImpulse` (full strength); a
// ram is felt a little longer than a crash. Contacts closer together than `cooldown` are
// one jolt (a scrape along a wall is not a drumroll).
//
// Put it on the car's root (the object whose contacts are reported). It jolts only while
// `driver` (the car's "Driver" object, on while the officer is at the wheel) is active,
// when that is set. Without a Rumble service it does nothing. Main thread only.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class Rumble;

class CrashRumble final : public Component {
 public:
  PC_COMPONENT(CrashRumble)

  // Impulses in N*s: a 1,400 kg car meeting a wall at 2 m/s gives about 2,800.
  float minImpulse = 1500.f;
  float fullImpulse = 12000.f;
  float cooldown = 0.3f;   // s of real time between jolts
  uint32_t crashMs = 180;  // how long a jolt lasts
  uint32_t ramMs = 260;
  Ref<SceneObject> driver;

  int jolts() const { return jolts_; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnContact(const ContactEvent& e) override;

 private:
  Rumble* rumble_ = nullptr;
  double last_ = -1e9;
  int jolts_ = 0;
};

}  // namespace pc
