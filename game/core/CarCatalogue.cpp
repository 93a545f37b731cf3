#include "game/core/CarCatalogue.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace pc {
namespace {

bool ReadVec(const nlohmann::json& j, Vec3& v) {
  if (!j.is_array() || j.size() != 3) return false;
  for (const auto& x : j)
    if (!x.is_number()) return false;
  v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return true;
}

bool ReadColor(const nlohmann::json& j, Color& c) {
  Vec3 v;
  if (!ReadVec(j, v)) return false;
  c = {v.x, v.y, v.z, 1.f};
  return true;
}

std::vector<CarEntry> Load() {
  std::vector<CarEntry> cars(kCarCount);
  for (int i = 0; i < kCarCount; ++i) cars[static_cast<std::size_t>(i)].name = "Car " + std::to_string(i + 1);
  auto j = LoadContentJson("cars/cars.json");
  if (!j) return cars;
  const auto list = j->find("cars");
  if (list == j->end() || !list->is_array()) {
    log::Error("cars/cars.json: 'cars' must be a list");
    return cars;
  }
  if (list->size() != static_cast<std::size_t>(kCarCount))
    log::Errorf("cars/cars.json lists {} cars, the game has {}", list->size(), kCarCount);
  for (std::size_t i = 0; i < list->size() && i < cars.size(); ++i) {
    const auto& e = (*list)[i];
    CarEntry c = cars[i];
    std::string error;
    Vec3 size;
    const bool ok = e.is_object() && e.value("name", std::string()).size() > 0 &&
                    e.contains("price") && e["price"].is_number_integer() && e["price"].get<int>() >= 0 &&
                    ReadColor(e.value("body", nlohmann::json()), c.body) &&
                    ReadColor(e.value("stripe", nlohmann::json()), c.stripe) &&
                    ReadVec(e.value("size", nlohmann::json()), size) && size.x > 0.5f &&
                    size.y > 0.5f && size.z > 1.f &&
                    CarSettingsFromJson(e.value("settings", nlohmann::json::object()), c.settings, error);
    if (!ok) {
      log::Errorf("cars/cars.json: car {} is not valid{}{}; using a default car", i + 1,
                  error.empty() ? "" : ": ", error);
      continue;
    }
    c.name = e["name"].get<std::string>();
    c.price = e["price"].get<int>();
    c.size = size;
    cars[i] = c;
  }
  return cars;
}

}  // namespace

const std::vector<CarEntry>& CarCatalogue() {
  static const std::vector<CarEntry> cars = Load();
  return cars;
}

}  // namespace pc
