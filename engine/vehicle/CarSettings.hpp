#pragma once
// Tuning of one car: plain data, read from content (data/cars/*.json) or built in code.
// Units: kilograms, metres, newtons, seconds; speeds in km/h where the name says so.
// The live state of a car is in CarController; nothing here changes while it drives.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Types.hpp"

namespace pc {

struct WheelSettings {
  Vec3 connection{0.f};    // where the suspension meets the body, object space (m)
  bool steered = false;    // turns with the steering
  bool driven = false;     // gets engine force
  bool handbrake = false;  // locked by the handbrake
};

struct CarSettings {
  float mass = 1400.f;                  // kg
  Vec3 centerOfMass{0.f, -0.35f, 0.f};  // object space; low keeps the car on its wheels
  float engineForce = 6500.f;           // N over all driven wheels at full throttle
  float reverseForce = 3000.f;          // N when reversing
  float brakeForce = 120.f;             // Bullet brake impulse per wheel at full pedal
  float handbrakeForce = 200.f;
  float rollingBrake = 8.f;   // coasting drag per wheel with no pedal
  float maxSpeedKmh = 180.f;  // engine force fades to 0 at this speed
  float maxReverseKmh = 30.f;
  float maxSteerDegrees = 35.f;   // at standstill
  float steerAtTopSpeed = 0.25f;  // fraction of the lock left at maxSpeedKmh
  float steerRate = 3.f;          // lock fractions per second the wheels turn
  float wheelRadius = 0.36f;
  float suspensionRest = 0.30f;        // m
  float suspensionStiffness = 30.f;    // Bullet units (spring rate / mass)
  float suspensionCompression = 4.4f;  // damping while compressing
  float suspensionDamping = 2.3f;      // damping while relaxing
  float maxSuspensionTravelCm = 30.f;
  // Most a spring may push, in multiples of its wheel's share of the car's weight. Bullet's
  // fixed default (6000 N a wheel) is about the whole load of a heavy van's wheel, which
  // would leave such a car sitting on its bump stops.
  float suspensionForceLimit = 3.f;
  float frictionSlip = 2.4f;          // tyre grip; higher sticks, lower drifts
  float rollInfluence = 0.1f;         // 0 never rolls, 1 full physical roll
  std::vector<WheelSettings> wheels;  // empty: four wheels from FourWheels()

  // The usual four wheels: front steered, rear driven and on the handbrake.
  static std::vector<WheelSettings> FourWheels(float halfTrack, float frontZ, float rearZ,
                                               float connectionY);
};

// How high the car's origin stands above flat ground at rest on its springs (m), under
// `gravity` (m/s^2, the magnitude). Bullet's raycast vehicle scales each spring's force by
// the body's mass, so with the weight shared evenly every spring is shorter than its rest
// length by gravity / (wheels x stiffness), whatever the mass. A car placed this high
// above the road appears on its wheels: it neither drops onto them nor is thrown up.
float RestRideHeight(const CarSettings& settings, float gravity = 9.81f);

// Reads settings from a JSON object; fields left out keep their defaults. Returns false and
// tells why in `error` for a value of the wrong type or out of range (nothing is half-read:
// `out` is untouched then).
bool CarSettingsFromJson(const nlohmann::json& j, CarSettings& out, std::string& error);

}  // namespace pc
