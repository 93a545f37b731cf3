#pragma once
// The city's traffic: cars of data/city/traffic.json on every lane loop of the city, each a
// kinematic body tagged "BotCar" with its look, a trigger volume ahead of it (its length
// decides how far behind another car it stops), four spun wheels and a horn, driven by
// Waypoints; each paired with a proxy (BotArabaEnable1 and BotArabaEnable2) that keeps it
// switched off while no "BotCarEnable" volume is near; a "BotCarEnable" volume round each
// activator (the player's car, the motorbike), following it; and a taxi stand: a volume
// with a BotCarEnable that the taxi "BotCarTaxi" drives through, switching one car on when
// anything enters and off when the taxi leaves. No car starts near an activator. A car that
// a heavy body runs into is knocked aside as a dynamic body of its kind's mass and drives
// on once it stands (TrafficKnock).
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "game/city/TrafficSettings.hpp"
#include "scenes/city/CityBuilder.hpp"

namespace pc {

struct TrafficHandles {
  SceneObject* root = nullptr;        // "Traffic"
  std::vector<SceneObject*> cars;     // every traffic car, the taxi included
  std::vector<SceneObject*> proxies;  // the activation proxy of each car that has one
  SceneObject* taxi = nullptr;        // "BotCarTaxi"
};

// Where the cars of one closed loop `loopLength` m long start, in metres along it from its
// first point, in driving order: `carsPerLoop` evenly spaced slots, each car shifted by up
// to a quarter of a slot and moved on within its slot until `clear` accepts its place.
// Every two neighbours (the last and the first included) lie at least `room` m apart along
// the loop, so no car starts inside another's look-ahead: a loop too short for all its
// cars takes fewer, and a car whose slot holds no clear place is left out. `kindDraw` is
// each car's draw in [0, 1) for its kind. Draws come from `rng` in a fixed order (per
// loop one, per car two), whether a car is left out or not.
struct TrafficStart {
  float along = 0.f;
  float kindDraw = 0.f;
};
std::vector<TrafficStart> PlaceOnLoop(float loopLength, int carsPerLoop, float room, Random& rng,
                                      const std::function<bool(float along)>& clear);

TrafficHandles BuildTraffic(Scene& scene, const CityInfo& city, const TrafficSettings& settings,
                            std::initializer_list<SceneObject*> activators);
// The same with the content's settings.
TrafficHandles BuildTraffic(Scene& scene, const CityInfo& city,
                            std::initializer_list<SceneObject*> activators);

}  // namespace pc
