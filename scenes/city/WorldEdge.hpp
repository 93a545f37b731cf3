#pragma once
// Invisible walls round the city's ground (the slab of the city and the motorway, the river
// and the far bank), so that nothing driving or walking the city leaves it and falls: a
// suspect chased to the edge of the navigation mesh is caught there, not followed over it.
#include "engine/core/Scene.hpp"
#include "scenes/city/CityBuilder.hpp"

namespace pc {

// Walls under "City/WorldEdge" round the ground objects "Ground" and "FarBank" of `city`;
// nothing is built when the city has no "Ground" (logged).
void BuildWorldEdge(Scene& scene, const CityInfo& city);

}  // namespace pc
