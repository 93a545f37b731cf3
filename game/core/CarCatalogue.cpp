/*
 * Builds the car list from JSON, starting from a full list of default cars and replacing each one
 * whose entry passes every check. An entry is read into a copy, so a failure halfway leaves the
 * default in place and the other cars unaffected. Problems are collected as texts, which one
 * overload returns to its caller and the other logs. CarCatalogue loads the content file on first
 * use and then serves the same list.
 */
#include "game/core/CarCatalogue.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace pc {
namespace {

// Three numbers, each within [lo, hi].
bool ReadVec(const nlohmann::json& j, float lo, float hi, Vec3& v) {
  // Filled locally first, so a bad second or third number leaves the caller's vector unchanged.
  Vec3 r;
  if (!j.is_array() || j.size() != 3 || !JsonFloatIn(j[0], lo, hi, r.x) ||
      !JsonFloatIn(j[1], lo, hi, r.y) || !JsonFloatIn(j[2], lo, hi, r.z))
    return false;
  v = r;
  return true;
}

bool ReadColor(const nlohmann::json& j, Color& c) {
  Vec3 v;
  if (!ReadVec(j, 0.f, 1.f, v)) return false;
  c = {v.x, v.y, v.z, 1.f};
  return true;
}

// The "upgrades" object: every bound a number from the car's own value to the settings'
// own upper limit for that field, all five given.
bool ReadUpgrades(const nlohmann::json& j, const CarSettings& s, CarUpgradeBounds& out,
                  std::string& why) {
  if (!j.is_object()) {
    why = "must be an object";
    return false;
  }
  CarUpgradeBounds b;
  // Each row pairs a key with its lower limit (the car's own value), its upper limit and its
  // target. With an own steerRate of 5, for example, a bound of 4 is refused and one of 6
  // accepted.
  const struct {
    const char* key;
    float own, hi;
    float* to;
  } fields[] = {
      {"engineForce", s.engineForce, 1e6f, &b.engineForce},
      {"brakeForce", s.brakeForce, 1e6f, &b.brakeForce},
      {"maxSpeedKmh", s.maxSpeedKmh, 1000.f, &b.maxSpeedKmh},
      {"steerRate", s.steerRate, 100.f, &b.steerRate},
      {"frictionSlip", s.frictionSlip, 100.f, &b.frictionSlip},
  };
  for (const auto& f : fields) {
    const auto it = j.find(f.key);
    if (it == j.end() || !JsonFloatIn(*it, f.own, f.hi, *f.to)) {
      why = fmt::format("'{}' must be a number from the car's own {} ({}) to {}", f.key, f.key,
                        f.own, f.hi);
      return false;
    }
  }
  // Copied out only after all five bounds have passed, so the caller never gets a mix of old and
  // new ones.
  out = b;
  return true;
}

// Checks and reads one entry; the field that is wrong goes to *error.
bool ReadCar(const nlohmann::json& e, CarEntry& c, std::string* error) {
  auto fail = [&](std::string why) {
    *error = std::move(why);
    return false;
  };
  if (!e.is_object()) return fail("it is not an object");
  const auto name = e.find("name");
  if (name == e.end() || !name->is_string() || name->get_ref<const std::string&>().empty() ||
      name->get_ref<const std::string&>().size() > kMaxCarNameBytes)
    return fail(fmt::format("'name' must be a text of 1 to {} bytes", kMaxCarNameBytes));
  int64_t price = 0;
  const auto p = e.find("price");
  if (p == e.end() || !JsonInt(*p, 0, kMaxCarPrice, price))
    return fail(fmt::format("'price' must be a whole number of coins from 0 to {}", kMaxCarPrice));
  // The first letter picks the target: 'b' is the body, otherwise the stripe. A further key in
  // this list would need a different test.
  for (const char* key : {"body", "stripe"}) {
    const auto it = e.find(key);
    if (it == e.end() || !ReadColor(*it, key[0] == 'b' ? c.body : c.stripe))
      return fail(fmt::format("'{}' must be a colour [r, g, b], each from 0 to 1", key));
  }
  Vec3 size;
  const auto sz = e.find("size");
  // ReadVec limits each number to 0 to 30; the tests after it raise the minimum and are strict, so
  // a width of exactly 0.5 is refused.
  if (sz == e.end() || !ReadVec(*sz, 0.f, 30.f, size) || size.x <= 0.5f || size.y <= 0.5f ||
      size.z <= 1.f)
    return fail("'size' must be [width, height, length] in metres, above 0.5, 0.5 and 1");
  std::string why;
  const auto settings = e.find("settings");
  if (settings != e.end() && !CarSettingsFromJson(*settings, c.settings, why))
    return fail("'settings': " + why);
  // Must follow the settings: the bounds start equal to the car's final tuning, which ReadUpgrades
  // then uses as lower limits. Set earlier, a car without upgrades would get bounds from the
  // default settings.
  c.upgrades = CarUpgradeBounds::Same(c.settings);
  const auto upgrades = e.find("upgrades");
  if (upgrades != e.end() && !ReadUpgrades(*upgrades, c.settings, c.upgrades, why))
    return fail("'upgrades': " + why);
  c.name = name->get<std::string>();
  // The range check above caps the price at kMaxCarPrice, so the narrowing to int loses nothing.
  c.price = static_cast<int>(price);
  c.size = size;
  return true;
}

// What stands in for a car whose entry cannot be read: the first car is free as always, the
// others cost the most any car may, so that bad content never sells a car cheap.
std::vector<CarEntry> DefaultCars() {
  std::vector<CarEntry> cars(kCarCount);
  for (int i = 0; i < kCarCount; ++i) {
    CarEntry& c = cars[static_cast<std::size_t>(i)];
    c.name = "Car " + std::to_string(i + 1);
    // Only index 0 is free, so the player has a car even when the whole file is unusable.
    c.price = i == 0 ? 0 : kMaxCarPrice;
  }
  return cars;
}

}  // namespace

std::vector<CarEntry> CarCatalogueFromJson(const nlohmann::json& doc, std::string_view file,
                                           std::vector<std::string>& problems) {
  std::vector<CarEntry> cars = DefaultCars();
  const auto list = doc.is_object() ? doc.find("cars") : doc.end();
  if (!doc.is_object() || list == doc.end() || !list->is_array()) {
    problems.push_back(fmt::format("{}: 'cars' must be a list; using default cars", file));
    return cars;
  }
  // A wrong count is reported but does not stop the reading: with 10 entries cars 11 to 13 stay
  // defaults, with 15 the last two are ignored.
  if (list->size() != static_cast<std::size_t>(kCarCount))
    problems.push_back(
        fmt::format("{} lists {} cars, the game has {}", file, list->size(), kCarCount));
  for (std::size_t i = 0; i < list->size() && i < cars.size(); ++i) {
    // Starts from the default entry, so optional fields missing from the JSON keep their default
    // values.
    CarEntry c = cars[i];
    std::string error;
    if (!ReadCar((*list)[i], c, &error)) {
      problems.push_back(
          fmt::format("{}: car {} is not valid: {}; using a default car", file, i + 1, error));
      continue;
    }
    cars[i] = std::move(c);
  }
  return cars;
}

std::vector<CarEntry> CarCatalogueFromJson(const nlohmann::json& doc, std::string_view file) {
  std::vector<std::string> problems;
  std::vector<CarEntry> cars = CarCatalogueFromJson(doc, file, problems);
  for (const std::string& p : problems) log::Errorf("{}", p);
  return cars;
}

namespace {
std::vector<CarEntry> Load() {
  constexpr const char* kFile = "cars/cars.json";
  auto j = LoadContentJson(kFile);
  if (!j) return DefaultCars();  // the loader said why
  return CarCatalogueFromJson(*j, kFile);
}
}  // namespace

const std::vector<CarEntry>& CarCatalogue() {
  // A function-local static is initialized once, on the first call, even if threads race for it.
  // The returned reference stays valid until the program shuts down, and later changes to the file
  // are not picked up.
  static const std::vector<CarEntry> cars = Load();
  return cars;
}

}  // namespace pc
