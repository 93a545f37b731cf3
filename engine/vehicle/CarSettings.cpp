/*
 * Supplies car tuning: a standard four-wheel layout, the height at which a car stands balanced on
 * its springs, and a reader that fills settings from JSON. The reader edits a copy of the caller's
 * settings and hands it back only once the whole object has passed its checks. A small helper
 * carries the JSON object and the error text through those checks, and the first failure ends the
 * reading.
 */
#include "engine/vehicle/CarSettings.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"

namespace pc {

std::vector<WheelSettings> CarSettings::FourWheels(float halfTrack, float frontZ, float rearZ,
                                                   float connectionY) {
  // The order is front left, front right, rear left, rear right, and the flags are steered, driven
  // and handbrake. Lists kept per wheel, such as the wheel models, must follow the same order.
  return {
      {{-halfTrack, connectionY, frontZ}, true, false, false},
      {{halfTrack, connectionY, frontZ}, true, false, false},
      {{-halfTrack, connectionY, rearZ}, false, true, true},
      {{halfTrack, connectionY, rearZ}, false, true, true},
  };
}

float RestRideHeight(const CarSettings& settings, float gravity) {
  // The default four wheels mount at the origin's height (CarController::OnStart).
  const std::size_t wheels = settings.wheels.empty() ? 4 : settings.wheels.size();
  // Wheels may be mounted at different heights, so their mean stands for the whole car; an empty
  // list leaves it at 0.
  float mountY = 0.f;
  for (const WheelSettings& w : settings.wheels) mountY += w.connection.y;
  if (!settings.wheels.empty()) mountY /= static_cast<float>(wheels);
  const float stiffness = std::max(settings.suspensionStiffness, 1e-3f);
  // With the default settings the sag is 9.81 / (4 x 30), about 0.082 m, so the origin rests at
  // 0.30 - 0.082 + 0.36 - 0 = 0.578 m. Very soft springs are held to the travel limit instead.
  const float sag = std::min(gravity / (static_cast<float>(wheels) * stiffness),
                             settings.maxSuspensionTravelCm * 0.01f);
  return settings.suspensionRest - sag + settings.wheelRadius - mountY;
}

namespace {

struct Reader {
  const nlohmann::json& j;
  std::string& error;

  // A number within [lo, hi]; absent keeps `v`.
  // A number within [lo, hi]; absent keeps `v`.
  bool Num(const char* key, float& v, float lo, float hi) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) return Fail(key, "must be a number");
    if (!JsonFloatIn(*it, lo, hi, v))
      return Fail(key, fmt::format("is out of range ({} to {})", lo, hi).c_str());
    return true;
  }
  // A point in object space: three numbers, each within kMaxOffset metres.
  bool Vec(const nlohmann::json& a, const char* key, Vec3& v) {
    constexpr float kMaxOffset = 20.f;
    // Filled first and copied to `v` at the end, so a bad third number cannot leave a half-written
    // point.
    Vec3 r;
    if (!a.is_array() || a.size() != 3 || !JsonFloatIn(a[0], -kMaxOffset, kMaxOffset, r.x) ||
        !JsonFloatIn(a[1], -kMaxOffset, kMaxOffset, r.y) ||
        !JsonFloatIn(a[2], -kMaxOffset, kMaxOffset, r.z))
      return Fail(key, "must be [x, y, z], metres within 20 of the car's origin");
    v = r;
    return true;
  }
  // A true/false flag; absent keeps `v`.
  bool Flag(const nlohmann::json& o, const char* key, bool& v) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_boolean()) return Fail(key, "must be true or false");
    v = it->get<bool>();
    return true;
  }
  // Returns false so that a check can set the message and give up in one statement.
  bool Fail(const char* key, const char* what) {
    error = std::string("'") + key + "' " + what;
    return false;
  }
};

}  // namespace

bool CarSettingsFromJson(const nlohmann::json& j, CarSettings& out, std::string& error) {
  if (!j.is_object()) {
    error = "car settings must be an object";
    return false;
  }
  // Starting from the caller's values is what lets absent fields keep them.
  CarSettings s = out;
  Reader r{j, error};
  constexpr float kBig = 1e6f;
  // The chain stops at the first bad field, so `error` names that one. Some lower bounds protect
  // later arithmetic: Pedals and SteerTowards divide by maxSpeedKmh, which therefore may not reach
  // 0.
  if (!r.Num("mass", s.mass, 1.f, 100000.f) || !r.Num("engineForce", s.engineForce, 0.f, kBig) ||
      !r.Num("reverseForce", s.reverseForce, 0.f, kBig) ||
      !r.Num("brakeForce", s.brakeForce, 0.f, kBig) ||
      !r.Num("handbrakeForce", s.handbrakeForce, 0.f, kBig) ||
      !r.Num("rollingBrake", s.rollingBrake, 0.f, kBig) ||
      !r.Num("maxSpeedKmh", s.maxSpeedKmh, 1.f, 1000.f) ||
      !r.Num("maxReverseKmh", s.maxReverseKmh, 0.f, 1000.f) ||
      !r.Num("maxSteerDegrees", s.maxSteerDegrees, 0.f, 80.f) ||
      !r.Num("steerAtTopSpeed", s.steerAtTopSpeed, 0.f, 1.f) ||
      !r.Num("steerRate", s.steerRate, 0.01f, 100.f) ||
      !r.Num("wheelRadius", s.wheelRadius, 0.05f, 5.f) ||
      !r.Num("suspensionRest", s.suspensionRest, 0.01f, 5.f) ||
      !r.Num("suspensionStiffness", s.suspensionStiffness, 0.1f, 1000.f) ||
      !r.Num("suspensionCompression", s.suspensionCompression, 0.f, 100.f) ||
      !r.Num("suspensionDamping", s.suspensionDamping, 0.f, 100.f) ||
      !r.Num("maxSuspensionTravelCm", s.maxSuspensionTravelCm, 1.f, 500.f) ||
      !r.Num("suspensionForceLimit", s.suspensionForceLimit, 1.f, 100.f) ||
      !r.Num("frictionSlip", s.frictionSlip, 0.f, 100.f) ||
      !r.Num("rollInfluence", s.rollInfluence, 0.f, 1.f))
    return false;
  if (auto it = j.find("centerOfMass");
      it != j.end() && !r.Vec(*it, "centerOfMass", s.centerOfMass))
    return false;
  if (auto it = j.find("wheels"); it != j.end()) {
    // Bullet's raycast vehicle takes any number; a car has at most a few axles.
    constexpr std::size_t kMaxWheels = 16;
    if (!it->is_array() || it->empty() || it->size() > kMaxWheels)
      return r.Fail("wheels", "must be a list of 1 to 16 wheels");
    // A given list replaces the old wheels entirely; nothing is merged by index.
    s.wheels.clear();
    for (std::size_t i = 0; i < it->size(); ++i) {
      const auto& w = (*it)[i];
      // Flags left out are false here, whatever the earlier wheel at this index had.
      WheelSettings ws;
      const std::string at = fmt::format("wheels[{}]", i);
      if (!w.is_object() || !w.contains("connection"))
        return r.Fail(at.c_str(), "needs a 'connection'");
      if (!r.Vec(w["connection"], (at + ".connection").c_str(), ws.connection) ||
          !r.Flag(w, "steered", ws.steered) || !r.Flag(w, "driven", ws.driven) ||
          !r.Flag(w, "handbrake", ws.handbrake)) {
        // Puts the wheel in front of the field's message, as in "wheels[2]: 'driven' must be true
        // or false".
        error = at + ": " + error;
        return false;
      }
      s.wheels.push_back(ws);
    }
  }
  out = s;
  return true;
}

}  // namespace pc
