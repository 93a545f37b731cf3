#pragma once
// The city's description as data: a grid of blocks between roads, a motorway along the
// south edge, a river along the east edge, the police station and a parking course on
// chosen blocks. data/city/city.json holds the game's city.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Types.hpp"

namespace pc {

struct CityLayout {
  uint64_t seed = 7;
  int columns = 4, rows = 4;    // blocks
  float blockSize = 64.f;       // m, square
  float roadWidth = 14.f;       // m, two lanes each way are 3.5 m
  float sidewalk = 3.5f;        // m, inside each block's edge
  float dash = 3.f, gap = 4.f;  // lane marking rhythm, m
  int lotsPerSide = 3;
  float inset = 2.5f;  // m between the sidewalk and a building
  float minHeight = 7.f, maxHeight = 46.f, tallShare = 0.2f;
  std::vector<Color> palette{{0.8f, 0.8f, 0.8f, 1.f}};
  int stationColumn = 0, stationRow = 0;
  int parkingColumn = 3, parkingRow = 0, parkingBays = 6;
  float motorwayWidth = 22.f, motorwayGap = 16.f;
  float riverWidth = 34.f, riverGap = 18.f;
  float lampSpacing = 24.f;

  // Distance between neighbouring road centre lines.
  float pitch() const { return blockSize + roadWidth; }
  // Extent of the grid of roads: x from 0 to width(), z from 0 to depth().
  float width() const { return pitch() * static_cast<float>(columns); }
  float depth() const { return pitch() * static_cast<float>(rows); }
  // The centre of block (column, row) on the ground.
  Vec3 BlockCenter(int column, int row) const;
};

inline constexpr const char* kCityLayoutFile = "city/city.json";

// Reads a layout; absent fields keep their defaults. False with the reason in `error` for a
// field of the wrong type or out of range; `out` is untouched then.
bool CityLayoutFromJson(const nlohmann::json& j, CityLayout& out, std::string& error);
// The game's city from data/city/city.json; the defaults (with an error logged) when the
// file is missing or bad.
CityLayout LoadCityLayout();

}  // namespace pc
