#pragma once
// Tuning of the motorbike: plain data, read from content (data/cars/motorbike.json) or built
// in code. `ride` holds what it shares with a car (mass, engine, brakes, steering,
// suspension, grip; units as in CarSettings) with two wheels in line; the rest is what
// keeps a two-wheeler up and how far it is shown to lean. The live state is in
// MotorbikeController.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/vehicle/CarSettings.hpp"

namespace pc {

struct MotorbikeSettings {
  CarSettings ride = DefaultRide();
  // The body is held upright by a spring on its roll: the roll acceleration it gets is
  // uprightStiffness (1/s^2) per radian of lean off the vertical, less uprightDamping (1/s)
  // times its roll rate. 150 and 25 settle a knock within about half a second without
  // overshoot; uprightMaxAccel (rad/s^2) caps it, so that a bike on its side rights itself
  // steadily rather than being flung.
  float uprightStiffness = 150.f;
  float uprightDamping = 25.f;
  float uprightMaxAccel = 60.f;
  // The model (not the body) leans into a turn: maxLeanDegrees at full lock from
  // fullLeanKmh on, less below; leanRate is degrees per second it may move.
  float maxLeanDegrees = 30.f;
  float fullLeanKmh = 50.f;
  float leanRate = 90.f;

  static CarSettings DefaultRide();
  // Front wheel steered, rear wheel driven and on the handbrake, both on the centre line.
  static std::vector<WheelSettings> TwoWheels(float frontZ, float rearZ, float connectionY);
};

// Puts both wheels' mounts at the height that stands the origin on flat ground at rest
// (RestRideHeight 0 under `gravity`, m/s^2): the model's origin is where the tyres touch.
void MountWheelsForGroundOrigin(MotorbikeSettings& s, float gravity = 9.81f);

// Reads settings from a JSON object: the car fields (CarSettingsFromJson) and the upright
// and lean fields above; fields left out keep their defaults. Returns false and tells why
// in `error` for a value of the wrong type or out of range, or for wheels that are not two
// (`out` is untouched then).
bool MotorbikeSettingsFromJson(const nlohmann::json& j, MotorbikeSettings& out, std::string& error);

}  // namespace pc
