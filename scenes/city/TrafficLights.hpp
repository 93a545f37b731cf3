#pragma once
// The traffic lights of the city: every crossing where three or four roads meet gets a
// pair, a `TrafikIsik` for the north-south way and a `TrafikIsik2` for the east-west way,
// so that one way is red while the other is green. Each light has a signal head on the
// kerb corner beside each of its two approaches (double-faced, so that both ways along the
// road see it), and a stop and a go volume across the lane that comes in on each approach.
#include "engine/core/Scene.hpp"
#include "game/city/CityLayout.hpp"
#include "scenes/city/CityBuilder.hpp"

namespace pc {

// The roads that leave crossing (column i, row j) of the grid, i in [0, columns], j in
// [0, rows]: +Z (north), -Z (south), +X (east), -X (west). Every road below the grid leads
// on to the motorway, and the middle row's road leads east over the bridge.
struct CrossingArms {
  bool north = false, south = false, east = false, west = false;
  int count() const { return int{north} + int{south} + int{east} + int{west}; }
  // A bend (two roads at a right angle) has no lights; three or four roads have.
  bool lit() const { return count() >= 3; }
};
CrossingArms ArmsOfCrossing(const CityLayout& layout, int i, int j);

// Where a stop and a go volume lie along an approach: metres from the crossing's centre,
// measured along the approach's road. The stop volume's far end is where a car's trigger
// meets it; a car at 20 m/s braking at 25 m/s^2 comes to rest 8 m on, short of the zebra.
struct LightVolumes {
  float stopFrom = 3.f, stopTo = 11.f;  // past the road's half width
  float goFrom = 1.f, goTo = 13.f;      // covers where the first car waits
  float height = 2.5f;                  // m, from the ground
};

// Builds the lights under `parent` ("TrafficLights") and lists the light objects in
// `info.trafficLights`, two per lit crossing (north-south first).
void BuildTrafficLights(Scene& scene, const CityLayout& layout, SceneObject& parent,
                        CityInfo& info);

}  // namespace pc
