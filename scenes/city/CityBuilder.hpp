#pragma once
// Builds the city of a CityLayout into a scene: ground, roads with lane markings and
// crossings, blocks of buildings (tagged "Bina"), street lamps, traffic lights with their
// stop and go volumes, the police station, the motorway, the river with a bridge, walkable
// ground for the navigation mesh, loops of waypoints for pedestrians and suspects on foot,
// and lane routes around each block for suspect and traffic cars.
//
// The same layout and seed always give the same city.
#include <vector>

#include "engine/core/Scene.hpp"
#include "game/city/CityLayout.hpp"

namespace pc {

struct CityInfo {
  SceneObject* root = nullptr;                // "City"
  Vec3 stationFront{0.f};                     // on the road in front of the police station
  Vec3 stationHeading{0.f, 0.f, 1.f};         // the way a car parked there faces
  std::vector<Vec3> sidewalkPoints;           // corners of every block's sidewalk (fires, spawns)
  std::vector<SceneObject*> walkLoops;        // containers of waypoints along the sidewalks
  std::vector<SceneObject*> carRoutes;        // containers of waypoints in the right-hand lane
  std::vector<Vec3> intersections;            // road crossings, on the ground
  Vec3 parkingCenter{0.f};                    // middle of the block kept for the parking course
  Vec3 motorwayStart{0.f}, motorwayEnd{0.f};  // centre of the motorway's two ends
  int buildings = 0;
  // The traffic lights (TrafikIsik, TrafikIsik2): two at every crossing of three or four
  // roads, the north-south one first; each is under its crossing ("Crossing<n>").
  std::vector<SceneObject*> trafficLights;
};

CityInfo BuildCity(Scene& scene, const CityLayout& layout);

}  // namespace pc
