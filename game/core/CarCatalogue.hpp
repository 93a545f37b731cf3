#pragma once
// The thirteen patrol cars as data (data/cars/cars.json): name, garage price, colours,
// body size and driving tuning. Index i is the car under "whichCar" = i and the scene object
// "Cars/test/PoliceCar" followed by i + 1.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Types.hpp"
#include "engine/vehicle/CarSettings.hpp"

namespace pc {

// What the garage's upgrades may make of a car at their top level: every statistic at level 5
// reaches these values, lower levels lie between the car's own settings and them. Each
// bound is at least the car's own value (an upgrade never makes a car worse); an entry
// without "upgrades" keeps its settings whatever is bought.
struct CarUpgradeBounds {
  float engineForce = 0.f;   // N, the engine statistic (acceleration)
  float brakeForce = 0.f;    // Bullet brake impulse per wheel, the brakes statistic
  float maxSpeedKmh = 0.f;   // km/h, the top-speed statistic
  float steerRate = 0.f;     // lock fractions per second, the handling statistic ...
  float frictionSlip = 0.f;  // ... with the tyres' grip
  // Bounds equal to `s`: upgrades that change nothing.
  static CarUpgradeBounds Same(const CarSettings& s) {
    return {s.engineForce, s.brakeForce, s.maxSpeedKmh, s.steerRate, s.frictionSlip};
  }
};

struct CarEntry {
  std::string name;
  int price = 0;  // coins; the first car is free
  Color body{1.f, 1.f, 1.f, 1.f};
  Color stripe{0.1f, 0.2f, 0.6f, 1.f};
  Vec3 size{1.85f, 1.45f, 4.6f};  // m: width, height, length
  CarSettings settings;
  CarUpgradeBounds upgrades = CarUpgradeBounds::Same(settings);
};

// The one place the number of cars is written: cars/cars.json lists exactly this many (the
// content check at start says so otherwise), and every per-car table is this long.
inline constexpr int kCarCount = 13;
// Garage prices are coins within [0, kMaxCarPrice]: far beyond any balance the game pays out,
// far below where an int could wrap.
inline constexpr int kMaxCarPrice = 10'000'000;
inline constexpr std::size_t kMaxCarNameBytes = 64;

// The catalogue from content, always kCarCount entries: a missing or damaged file (logged)
// or a bad entry (logged, by index) falls back to default cars for what could not be read;
// a default car after the first costs kMaxCarPrice, never less than its entry would have.
const std::vector<CarEntry>& CarCatalogue();
// The catalogue from a parsed cars file: every entry is checked (types and ranges) and a bad
// one is logged with `file`, its number and the field, and replaced by a default car.
std::vector<CarEntry> CarCatalogueFromJson(const nlohmann::json& doc, std::string_view file);
// The same, with the problems appended to `problems` instead of logged (the content check).
std::vector<CarEntry> CarCatalogueFromJson(const nlohmann::json& doc, std::string_view file,
                                           std::vector<std::string>& problems);

}  // namespace pc
