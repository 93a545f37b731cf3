/*
 * Converts contact events into controller rumble: weak, driverless or too closely spaced contacts
 * are dropped, and the rest become two motor strengths and a duration.
 */
#include "game/vehicle/CrashRumble.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Rumble.hpp"

namespace pc {

void CrashRumble::OnStart() {
  rumble_ = engine().service<Rumble>();
}

void CrashRumble::OnContact(const ContactEvent& e) {
  if (!rumble_ || e.impulse < minImpulse) return;
  if (driver && !driver->activeInHierarchy()) return;
  const double now = engine().time().unscaledTime;
  if (now - last_ < cooldown) return;
  last_ = now;
  // The floor of 1 keeps the division valid when both limits are equal. By default an impulse of
  // 6750 gives 5250 / 10500 = 0.5, so low becomes 0.675.
  const float span = std::max(fullImpulse - minImpulse, 1.f);
  const float k = std::clamp((e.impulse - minImpulse) / span, 0.f, 1.f);
  const bool ram = static_cast<bool>(e.otherBody);
  // The low motor carries the weight of the hit, the high one its sharpness.
  const float low = 0.35f + 0.65f * k;
  const float high = ram ? 0.2f + 0.5f * k : 0.4f + 0.6f * k;
  rumble_->Play(low, high, ram ? ramMs : crashMs);
  ++jolts_;
}

void CrashRumble::Inspect(Inspection& out) const {
  out.Add("jolts", int64_t{jolts_});
}

}  // namespace pc
