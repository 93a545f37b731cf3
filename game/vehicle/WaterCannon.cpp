/*
 * Compares the view camera's state and the "spray" control each frame with what the frame before
 * left in the fields, and acts on the jet and the driver object only when one of them has changed.
 * The start step looks up the control map; without one the view still switches the driver off and
 * on, but nothing sprays.
 */
#include "game/vehicle/WaterCannon.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/ControlMap.hpp"
#include "engine/particles/ParticleSystem.hpp"

namespace pc {

void WaterCannon::OnStart() {
  ControlMap* map = engine().service<ControlMap>();
  controls_ = map;
  if (!map) return;
  spray_ = map->Declare("spray");
}

void WaterCannon::OnFrame() {
  ParticleSystem* ps = jet.get();
  const SceneObject* cam = view.get();
  const bool on = cam && cam->activeInHierarchy();
  if (on != viewOn_) {
    viewOn_ = on;
    if (SceneObject* d = driver.get()) {
      if (on) {
        // Noted before the switch-off, so a driver already off when the view opened stays off when
        // it closes.
        driverWasOn_ = d->activeSelf();
        d->SetActive(false);  // its input lets go and pulls the handbrake
      } else if (driverWasOn_) {
        d->SetActive(true);
      }
    }
  }
  const ControlMap* controls = controls_;
  bool spray = false;
  if (on && controls) spray = controls->Held(spray_);
  if (ps && spray != spraying_) ps->SetEmissionRate(spray ? rate : 0.f);
  spraying_ = spray;
}

float WaterCannon::yaw() const {
  const KameraDondur* k = aim.get();
  return k ? k->yaw() : 0.f;
}

float WaterCannon::pitch() const {
  const KameraDondur* k = aim.get();
  return k ? k->pitch() : kRestPitch;
}

void WaterCannon::Inspect(Inspection& out) const {
  out.Add("spraying", spraying_);
  out.Add("yaw", static_cast<double>(yaw()));
  out.Add("pitch", static_cast<double>(pitch()));
}

}  // namespace pc
