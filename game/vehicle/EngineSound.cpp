/*
 * Models an engine speed and a loudness from a vehicle's motion and pedals, and writes them to an
 * audio source as pitch and volume. OnStart fills in missing handles and seeds the smoothed values
 * at idle. Each frame ReadDrive reduces whichever controller is present to one Drive, Target turns
 * that into goals, and OnFrame eases rpm_ and volume_ towards them.
 */
#include "game/vehicle/EngineSound.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/MotorbikeController.hpp"

namespace pc {

EngineSound::EngineSound() {
  UseSteps(kFrameStep);
}

void EngineSound::OnStart() {
  if (!car && !bike) {
    car = object().GetInParent<CarController>();
    if (!car) bike = object().GetInParent<MotorbikeController>();
  }
  if (!source) source = object().Get<AudioSource>();
  rpm_ = settings.idleRpm;
  volume_ = settings.idleVolume;
  if (AudioSource* s = source.get()) {
    s->pitch = rpm_ / ClipLibrary::kEngineIdleRpm;
    s->volume = volume_;
  }
}

bool EngineSound::ReadDrive(Drive& out) const {
  if (const CarController* c = car.get()) {
    out = {c->forwardSpeed(), c->settings.maxSpeedKmh, c->reversing(), &c->controls};
    return true;
  }
  if (const MotorbikeController* b = bike.get()) {
    out = {b->forwardSpeed(), b->settings.ride.maxSpeedKmh, b->reversing(), &b->controls};
    return true;
  }
  return false;
}

float EngineSound::Target(const Drive& d, float& loudness) const {
  const float top = std::max(d.maxSpeedKmh, 1.f);
  // The factor 3.6 turns m/s into km/h: 10 m/s against a top speed of 120 gives 36 / 120 = 0.3.
  // Reversing speeds are negative, hence fabs.
  const float share = std::clamp(std::fabs(d.forwardSpeed) * 3.6f / top, 0.f, 1.f);
  // Backing up, the brake pedal is the one that drives.
  const float pedal = d.reversing ? d.controls->brake : d.controls->throttle;
  const float throttle = std::clamp(pedal, 0.f, 1.f);
  loudness = std::max(share, throttle);
  return settings.idleRpm + (settings.topRpm - settings.idleRpm) * share +
         settings.throttleRpm * throttle;
}

void EngineSound::OnFrame() {
  AudioSource* s = source.get();
  Drive d{};
  if (!s || !ReadDrive(d)) return;
  float loudness = 0.f;
  const float target = Target(d, loudness);
  const float dt = engine().time().deltaTime;
  // Exponential easing depends on elapsed time, not on the number of frames: with response 6 and
  // dt 0.1 it closes about 0.45 of the gap, and with dt 0 none.
  const float follow = 1.f - std::exp(-settings.response * dt);
  rpm_ += (target - rpm_) * follow;
  volume_ +=
      (settings.idleVolume + (settings.fullVolume - settings.idleVolume) * loudness - volume_) *
      follow;
  s->pitch = rpm_ / ClipLibrary::kEngineIdleRpm;
  s->volume = volume_;
}

void EngineSound::Inspect(Inspection& out) const {
  out.Add("rpm", static_cast<double>(rpm_));
}

}  // namespace pc
