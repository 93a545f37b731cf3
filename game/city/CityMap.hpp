#pragma once
// The city as a map sees it: its roads as a graph (every crossing of the street grid, the
// motorway along the south edge with a slip road down from each north-south street, the
// road over the bridge to the far bank) and its water, from the same layout that the city
// builder builds the streets from. Points are (x, z) on the ground, in metres.
#include <vector>

#include "engine/core/Types.hpp"
#include "game/city/CityLayout.hpp"
#include "game/city/RoadGraph.hpp"

namespace pc {

struct MapArea {
  Vec2 min{0.f}, max{0.f};  // (x, z) m
};

struct CityMap {
  RoadGraph roads;
  std::vector<MapArea> water;
  float laneWidth = 3.5f;  // m: a quarter of a street's width, two lanes each way
};

// The motorway's centre line (z) and its two ends (x), and the river's west bank (x), as
// the city builder places them.
float MotorwayCentreZ(const CityLayout& c);
float MotorwayWestX(const CityLayout& c);
float MotorwayEastX(const CityLayout& c);
float RiverWestX(const CityLayout& c);

CityMap BuildCityMap(const CityLayout& c);

}  // namespace pc
