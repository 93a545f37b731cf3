#include "game/vehicle/WaterCannon.hpp"

#include <algorithm>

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
  steer_ = map->Declare("steer");
  throttle_ = map->Declare("throttle");
  brake_ = map->Declare("brake");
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
        driverWasOn_ = d->activeSelf();
        d->SetActive(false);  // its input lets go and pulls the handbrake
      } else if (driverWasOn_) {
        d->SetActive(true);
      }
    }
  }
  const ControlMap* controls = controls_;
  bool spray = false;
  if (on && controls) {
    const float dt = engine().time().deltaTime;
    yaw += controls->Value(steer_) * turnSpeed * dt;
    pitch += (controls->Value(throttle_) - controls->Value(brake_)) * pitchSpeed * dt;
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    yaw = std::clamp(yaw, -kMaxYaw, kMaxYaw);
    if (SceneObject* t = turret.get()) t->SetLocalRotation(Euler(-pitch, yaw, 0.f));
    spray = controls->Held(spray_);
  }
  if (ps && spray != spraying_) ps->SetEmissionRate(spray ? rate : 0.f);
  spraying_ = spray;
}

void WaterCannon::Inspect(Inspection& out) const {
  out.Add("spraying", spraying_);
  out.Add("yaw", static_cast<double>(yaw));
  out.Add("pitch", static_cast<double>(pitch));
}

}  // namespace pc
