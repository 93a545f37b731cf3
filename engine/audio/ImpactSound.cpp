/*
 * Filters contact reports into one-shots: a report must pass the checks on source, speed and time
 * in turn, and only one that passes them all moves the cooldown clock and the hit count.
 */
#include "engine/audio/ImpactSound.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

void ImpactSound::OnStart() {
  if (!source) source = object().Get<AudioSource>();
}

void ImpactSound::OnContact(const ContactEvent& e) {
  AudioSource* s = source.get();
  if (!s || !clip || !s->isActiveAndEnabled()) return;
  const float speed = std::fabs(glm::dot(e.relativeVelocity, e.normal));
  // Negating >= also drops a NaN speed, which < would let through.
  if (!(speed >= minSpeed)) return;
  const double now = engine().time().time;
  if (now - last_ < cooldown) return;
  last_ = now;
  ++hits_;
  // With the default fields a 9 m/s hit gives (9 - 3) / (15 - 3) = 0.5, so the volume is 0.25 +
  // 0.75 * 0.5 = 0.625.
  const float share =
      std::clamp((speed - minSpeed) / std::max(fullSpeed - minSpeed, 0.01f), 0.f, 1.f);
  s->PlayOneShot(clip, quietest + (1.f - quietest) * share);
}

void ImpactSound::Inspect(Inspection& out) const {
  out.Add("hits", static_cast<int64_t>(hits_));
}

}  // namespace pc
