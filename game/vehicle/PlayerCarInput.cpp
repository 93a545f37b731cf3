#include "game/vehicle/PlayerCarInput.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/vehicle/CarController.hpp"

namespace pc {

PlayerCarInput::PlayerCarInput() {
  UseSteps(kFixedStep);
}

void PlayerCarInput::OnStart() {
  if (!car) car = object().GetInParent<CarController>();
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
void PlayerCarInput::OnFixedStep() {
  CarController* c = car.get();
  if (!map_ || !c) return;
  CarControls& k = c->controls;
  k.steer = std::clamp(map_->Value(steer_), -1.f, 1.f);
  // Pedals are one-sided: a stick or key bound with a negative sign presses nothing.
  k.throttle = std::clamp(map_->Value(throttle_), 0.f, 1.f);
  k.brake = std::clamp(map_->Value(brake_), 0.f, 1.f);
  k.handbrake = map_->Held(handbrake_);
}

void PlayerCarInput::OnDisable() {
  if (!map_) return;  // never drove: leave the car's controls to whoever set them
  if (CarController* c = car.get()) c->controls = CarControls{0.f, 0.f, 0.f, true};
}

void PlayerCarInput::Inspect(Inspection& out) const {
  out.Add("hasControls", map_ != nullptr);
  out.Add("hasCar", car.alive());
}

}  // namespace pc
