/*
 * Builds a two-wheeler's tuning in code and lays JSON values over it. The default ride leaves both
 * wheel mounts at height 0 until MountWheelsForGroundOrigin raises them. The JSON reader hands the
 * shared part to CarSettingsFromJson, then checks the wheel count and its own fields, and stops at
 * the first error.
 */
#include "engine/vehicle/MotorbikeSettings.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"

namespace pc {

CarSettings MotorbikeSettings::DefaultRide() {
  CarSettings r;
  r.mass = 320.f;  // the bike and its rider
  r.centerOfMass = {0.f, 0.55f, 0.f};
  r.engineForce = 2600.f;
  r.reverseForce = 500.f;
  r.brakeForce = 30.f;  // per wheel: about the deceleration of the cars' brakes
  r.handbrakeForce = 40.f;
  r.rollingBrake = 2.f;
  r.maxSpeedKmh = 150.f;
  r.maxReverseKmh = 8.f;
  r.maxSteerDegrees = 30.f;
  r.steerAtTopSpeed = 0.15f;
  r.steerRate = 3.f;
  r.wheelRadius = 0.32f;
  r.suspensionRest = 0.22f;
  r.suspensionStiffness = 40.f;
  r.suspensionCompression = 4.4f;
  r.suspensionDamping = 2.6f;
  r.maxSuspensionTravelCm = 18.f;
  r.suspensionForceLimit = 4.f;
  r.frictionSlip = 2.2f;
  // Side grip acts at the axle's height; any roll it gave would only fight the upright
  // spring.
  r.rollInfluence = 0.f;
  // Wheelbase 0.72 + 0.72 = 1.44 m, with the centre of mass (z 0) midway between the axles.
  r.wheels = TwoWheels(0.72f, -0.72f, 0.f);
  return r;
}

std::vector<WheelSettings> MotorbikeSettings::TwoWheels(float frontZ, float rearZ,
                                                        float connectionY) {
  return {
      {{0.f, connectionY, frontZ}, true, false, false},
      {{0.f, connectionY, rearZ}, false, true, true},
  };
}

void MountWheelsForGroundOrigin(MotorbikeSettings& s, float gravity) {
  // Clearing the mounts first keeps their earlier heights out of the result, so calling this again
  // gives the same heights.
  for (WheelSettings& w : s.ride.wheels) w.connection.y = 0.f;
  const float height = RestRideHeight(s.ride, gravity);
  for (WheelSettings& w : s.ride.wheels) w.connection.y = height;
}

bool MotorbikeSettingsFromJson(const nlohmann::json& j, MotorbikeSettings& out,
                               std::string& error) {
  // All reading goes into a copy, so a failure halfway leaves `out` as it was. A key left out
  // keeps the value `out` came in with.
  MotorbikeSettings s = out;
  if (!CarSettingsFromJson(j, s.ride, error)) return false;
  if (s.ride.wheels.size() != 2) {
    error = "'wheels' must be two: the front and the rear wheel";
    return false;
  }
  struct Field {
    const char* key;
    float* v;
    float lo, hi;
  } fields[] = {
      {"uprightStiffness", &s.uprightStiffness, 0.f, 10000.f},
      {"uprightDamping", &s.uprightDamping, 0.f, 1000.f},
      {"uprightMaxAccel", &s.uprightMaxAccel, 0.f, 10000.f},
      {"maxLeanDegrees", &s.maxLeanDegrees, 0.f, 60.f},
      {"fullLeanKmh", &s.fullLeanKmh, 1.f, 1000.f},
      {"leanRate", &s.leanRate, 0.f, 10000.f},
  };
  // Each `v` points into the copy `s`, so an accepted value lands there directly.
  for (const Field& f : fields) {
    auto it = j.find(f.key);
    if (it == j.end()) continue;
    if (!it->is_number()) {
      error = fmt::format("'{}' must be a number", f.key);
      return false;
    }
    if (!JsonFloatIn(*it, f.lo, f.hi, *f.v)) {
      error = fmt::format("'{}' is out of range ({} to {})", f.key, f.lo, f.hi);
      return false;
    }
  }
  out = s;
  return true;
}

}  // namespace pc
