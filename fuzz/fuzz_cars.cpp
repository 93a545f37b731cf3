// The cars file (data/cars/cars.json), car tuning included: every entry is checked, and a
// price is never outside the garage's range.
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "game/core/CarCatalogue.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = pc::ParseContentJson(pc::fuzz::Text(data, size), "cars.json");
  if (!doc) return 0;
  const auto cars = pc::CarCatalogueFromJson(*doc, "cars.json");
  if (cars.size() != static_cast<std::size_t>(pc::kCarCount)) std::abort();
  for (const pc::CarEntry& c : cars)
    if (c.price < 0 || c.price > pc::kMaxCarPrice || c.name.empty()) std::abort();
  return 0;
}
