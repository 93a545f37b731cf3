#include "game/vehicle/DriverSounds.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"

namespace pc {

DriverSounds::DriverSounds() {
  UseSteps(kFrameStep);
}

// Played at the next per-frame step, when every component switched on with this one has
// been enabled too (the source among them).
void DriverSounds::OnEnable() {
  startPending_ = true;
}

void DriverSounds::OnStart() {
  if (ControlMap* m = engine().service<ControlMap>()) {
    horn_ = m->Declare("horn");
    map_ = m;
  }
}

void DriverSounds::OnFrame() {
  if (startPending_) {
    startPending_ = false;
    if (AudioSource* s = source.get(); s && engineStart && s->isActiveAndEnabled())
      s->PlayOneShot(engineStart, engineStartVolume);
  }
  if (!map_ || !map_->Pressed(horn_)) return;
  if (AudioSource* s = source.get(); s && horn) s->PlayOneShot(horn, hornVolume);
}

}  // namespace pc
