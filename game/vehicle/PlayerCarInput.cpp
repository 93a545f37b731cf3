#include "game/vehicle/PlayerCarInput.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/MotorbikeController.hpp"

namespace pc {

PlayerCarInput::PlayerCarInput() {
  UseSteps(kFixedStep);
}

void PlayerCarInput::OnStart() {
  if (!car && !bike) car = object().GetInParent<CarController>();
  map_ = engine().service<ControlMap>();
  if (!map_) return;
  steer_ = map_->Declare("steer");
  throttle_ = map_->Declare("throttle");
  brake_ = map_->Declare("brake");
  handbrake_ = map_->Declare("handbrake");
}

// Read at each physics step: the input step of the frame has run by then, so a key pressed
// this frame moves the car in this frame's steps, the first of them at most excepted (the
// car may take its step before this component does). That is at most 20 ms late.
CarControls* PlayerCarInput::Controls() const {
  if (CarController* c = car.get()) return &c->controls;
  if (MotorbikeController* b = bike.get()) return &b->controls;
  return nullptr;
}

void PlayerCarInput::OnFixedStep() {
  CarControls* controls = Controls();
  if (!map_ || !controls) return;
  CarControls& k = *controls;
  k.steer = std::clamp(map_->Value(steer_), -1.f, 1.f);
  // Pedals are one-sided: a stick or key bound with a negative sign presses nothing.
  k.throttle = std::clamp(map_->Value(throttle_), 0.f, 1.f);
  k.brake = std::clamp(map_->Value(brake_), 0.f, 1.f);
  k.handbrake = map_->Held(handbrake_);
}

void PlayerCarInput::OnEnable() {
  if (MotorbikeController* b = bike.get()) b->SetRidden(true);
}

void PlayerCarInput::OnDisable() {
  if (MotorbikeController* b = bike.get()) b->SetRidden(false);
  if (!map_) return;  // never drove: leave the car's controls to whoever set them
  if (CarControls* k = Controls()) *k = CarControls{0.f, 0.f, 0.f, true};
}

void PlayerCarInput::Inspect(Inspection& out) const {
  out.Add("hasControls", map_ != nullptr);
  out.Add("hasCar", car.alive() || bike.alive());
}

}  // namespace pc
