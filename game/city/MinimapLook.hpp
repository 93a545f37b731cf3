#pragma once
// How the minimap looks: what part of the city it shows, where the player's mark sits and
// its colours. Tuned in data/city/minimap.json; every field may be left out.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Types.hpp"

namespace pc {

struct MinimapLook {
  float span = 300.f;        // m of the city across the map's width
  float playerDrop = 0.22f;  // the player's mark below the map's centre, in map heights
  Color background{0.07f, 0.09f, 0.11f, 0.82f};
  Color border{0.85f, 0.87f, 0.9f, 0.9f};
  Color street{0.42f, 0.44f, 0.48f, 1.f};
  Color motorway{0.55f, 0.5f, 0.36f, 1.f};
  Color water{0.16f, 0.34f, 0.58f, 1.f};
  Color plainLight{0.78f, 0.8f, 0.84f, 1.f};
  Color player{1.f, 1.f, 1.f, 1.f};
  float routeWidth = 0.45f;  // of the road's width
};

inline constexpr const char* kMinimapLookFile = "city/minimap.json";

// Reads the fields that are there over the defaults; each bad one is a problem naming the
// file and the field, and keeps its default.
MinimapLook MinimapLookFromJson(const nlohmann::json& doc, std::vector<std::string>& problems,
                                std::string_view file = kMinimapLookFile);
// The game's look, read once; the defaults (with the problems logged) for a bad file.
const MinimapLook& LoadMinimapLook();

}  // namespace pc
