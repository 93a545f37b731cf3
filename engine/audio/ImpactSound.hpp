#pragma once
// A crash sound for a body: on each contact its object reports, it plays `clip` once on
// `source`, louder the harder the hit. The hit's strength is the speed at which the two
// bodies meet along the contact normal (m/s): below `minSpeed` (resting, scraping, a kerb)
// nothing plays; from there the one-shot's volume rises to full at `fullSpeed`. Within
// `cooldown` seconds of game time after a crash the next contacts are one hit, not a burst.
//
// Put it on the object whose collider reports the contacts (a car's root). The source is
// a handle: with none (or no clip) nothing plays. Main thread only.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class AudioSource;

class ImpactSound final : public Component {
 public:
  PC_COMPONENT(ImpactSound)
  ClipPtr clip;
  Ref<AudioSource> source;  // when empty at the start: the AudioSource on this object
  float minSpeed = 3.f;     // m/s along the normal
  float fullSpeed = 15.f;   // m/s
  float quietest = 0.25f;   // volume scale of a hit at minSpeed
  float cooldown = 0.3f;    // s of game time

  int hits() const { return hits_; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnContact(const ContactEvent& e) override;

 private:
  int hits_ = 0;
  double last_ = -1e9;  // game time of the last crash played
};

}  // namespace pc
