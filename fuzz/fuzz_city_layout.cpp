// The city file (data/city/city.json).
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "game/city/CityLayout.hpp"

// Text that fails to parse is an ordinary outcome, not a finding; only parsed documents reach the
// checks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = pc::ParseContentJson(pc::fuzz::Text(data, size), "city.json");
  if (!doc) return 0;
  pc::CityLayout c;
  std::string error;
  if (pc::CityLayoutFromJson(*doc, c, error)) {
    // What the builder relies on.
    if (c.columns < 1 || c.rows < 1 || c.stationColumn >= c.columns || c.palette.empty() ||
        c.minHeight > c.maxHeight)
      std::abort();
  } else if (error.empty()) {
    // A refused layout must come with a reason, so an empty message counts as a failure.
    std::abort();
  }
  return 0;
}
