/*
 * Decides which of two lamp pairs is lit, from button flags and, when an enabled car is set, from
 * its brake control and motion. The handlers store a flag and update the lamps at once; OnFrame
 * then works out both pairs again from the same flags. ShowBrake and ShowReverse share the
 * remembered lit states.
 */
#include "game/vehicle/FrenSystem.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/vehicle/CarController.hpp"
#include "game/core/Tags.hpp"

namespace pc {
namespace {
void SetActive(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* x = o.get()) x->SetActive(on);
}
}  // namespace

FrenSystem::FrenSystem() {
  UseSteps(kFrameStep);
  Handler("FrenPress", [this] { FrenPress(); });
  Handler("FrenRelease", [this] { FrenRelease(); });
  Handler("ReverseON", [this] { ReverseON(); });
  Handler("ReverseOFF", [this] { ReverseOFF(); });
}

void FrenSystem::OnStart() {
  Engine& e = engine();
  solFren = e.FindWithTag(tags::kSolFren);
  sagFren = e.FindWithTag(tags::kSagFren);
  solReverse = e.FindWithTag(tags::kSolReverse);
  sagReverse = e.FindWithTag(tags::kSagReverse);
  for (const Ref<SceneObject>* o : {&solFren, &sagFren, &solReverse, &sagReverse})
    SetActive(*o, false);
  // These must agree with the lamps just switched off: a stale true would make the next
  // ShowBrake(true) return early and leave them dark.
  brakeLit_ = reverseLit_ = false;
}

void FrenSystem::ShowBrake(bool on) {
  if (on == brakeLit_) return;
  brakeLit_ = on;
  SetActive(solFren, on);
  SetActive(sagFren, on);
}

void FrenSystem::ShowReverse(bool on) {
  if (on == reverseLit_) return;
  reverseLit_ = on;
  SetActive(solReverse, on);
  SetActive(sagReverse, on);
}

void FrenSystem::FrenPress() {
  held_ = true;
  ShowBrake(true);
}

void FrenSystem::FrenRelease() {
  held_ = false;
  // Decides afresh instead of just switching off, because the car's own brake control may still be
  // pressed and keep the lamps lit.
  OnFrame();
}

void FrenSystem::ReverseON() {
  manualReverse_ = true;
  ShowReverse(true);
}

void FrenSystem::ReverseOFF() {
  manualReverse_ = false;
  OnFrame();
}

void FrenSystem::OnFrame() {
  bool braking = held_;
  bool backing = manualReverse_;
  if (const CarController* c = car.get(); c && c->isActiveAndEnabled()) {
    const bool pedal = held_ || c->controls.brake >= kPedalPressed;
    if (c->reversing()) {
      // The pedal is the reverse throttle now, not a brake.
      braking = false;
      // Rolling back at 0.5 m/s with no pedal still lights the lamps.
      backing = backing || pedal || c->forwardSpeed() < -kBackingSpeed;
    } else {
      braking = pedal;
    }
  }
  ShowBrake(braking);
  ShowReverse(backing);
}

void FrenSystem::Inspect(Inspection& out) const {
  out.Add("brakeLit", brakeLit_);
  out.Add("reverseLit", reverseLit_);
}

}  // namespace pc
