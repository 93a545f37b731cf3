#pragma once
// How a driver's controls become engine force, brakes and a steering angle: the same rules
// for every vehicle of the kit (CarController, MotorbikeController), so that a player or an
// AI drives a car and the motorbike alike.
//
// The engine force fades to nothing at the top speed; the brake pedal becomes reverse once
// the vehicle stands still and stays reverse while it rolls backwards, and the throttle
// always means forward. The steering lock narrows with speed and the wheels turn towards
// the asked angle at a limited rate. Pure functions; units as in CarSettings.
#include "engine/vehicle/CarControls.hpp"
#include "engine/vehicle/CarSettings.hpp"

namespace pc {

struct PedalOutput {
  float force = 0.f;         // N over all driven wheels, negative backwards
  float brakeImpulse = 0.f;  // Bullet brake impulse per wheel
  bool reversing = false;    // the state to keep for the next step
};

// `forwardKmh`: speed along the vehicle's forward axis, signed. `wasReversing`: the state
// the last step returned.
PedalOutput Pedals(const CarSettings& s, const CarControls& c, float forwardKmh, bool wasReversing);

// The steering angle (degrees, + right) one step of `dt` seconds after `currentDegrees`.
float SteerTowards(const CarSettings& s, float steer, float forwardKmh, float currentDegrees,
                   float dt);

}  // namespace pc
