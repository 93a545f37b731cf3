#include "engine/vehicle/CarSettings.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace pc {

std::vector<WheelSettings> CarSettings::FourWheels(float halfTrack, float frontZ, float rearZ,
                                                   float connectionY) {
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
  float mountY = 0.f;
  for (const WheelSettings& w : settings.wheels) mountY += w.connection.y;
  if (!settings.wheels.empty()) mountY /= static_cast<float>(wheels);
  const float stiffness = std::max(settings.suspensionStiffness, 1e-3f);
  const float sag = std::min(gravity / (static_cast<float>(wheels) * stiffness),
                             settings.maxSuspensionTravelCm * 0.01f);
  return settings.suspensionRest - sag + settings.wheelRadius - mountY;
}

namespace {

struct Reader {
  const nlohmann::json& j;
  std::string& error;

  // A number within [lo, hi]; absent keeps `v`.
  bool Num(const char* key, float& v, float lo, float hi) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) return Fail(key, "must be a number");
    const double d = it->get<double>();
    if (!(d >= lo && d <= hi)) return Fail(key, "is out of range");
    v = static_cast<float>(d);
    return true;
  }
  bool Vec(const nlohmann::json& a, const char* key, Vec3& v) {
    if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() ||
        !a[2].is_number())
      return Fail(key, "must be [x, y, z]");
    v = Vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
    return true;
  }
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
  CarSettings s = out;
  Reader r{j, error};
  constexpr float kBig = 1e6f;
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
  if (auto it = j.find("centerOfMass"); it != j.end() && !r.Vec(*it, "centerOfMass", s.centerOfMass))
    return false;
  if (auto it = j.find("wheels"); it != j.end()) {
    if (!it->is_array() || it->empty()) return r.Fail("wheels", "must be a non-empty list");
    s.wheels.clear();
    for (const auto& w : *it) {
      WheelSettings ws;
      if (!w.is_object() || !w.contains("connection"))
        return r.Fail("wheels", "entries need a 'connection'");
      if (!r.Vec(w["connection"], "connection", ws.connection)) return false;
      ws.steered = w.value("steered", false);
      ws.driven = w.value("driven", false);
      ws.handbrake = w.value("handbrake", false);
      s.wheels.push_back(ws);
    }
  }
  out = s;
  return true;
}

}  // namespace pc
