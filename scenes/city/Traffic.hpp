#pragma once
// The city's traffic: cars of data/city/traffic.json on every lane loop of the city, each a
// kinematic body tagged "BotCar" with its look, a trigger volume ahead of it (its length
// decides how far behind another car it stops), four spun wheels and a horn, driven by
// Waypoints; each paired with a proxy (BotArabaEnable1 and BotArabaEnable2) that keeps it
// switched off while no "BotCarEnable" volume is near; a "BotCarEnable" volume round each
// activator (the player's car, the motorbike), following it; and a taxi stand: a volume
// with a BotCarEnable that the taxi "BotCarTaxi" drives through, switching one car on when
// anything enters and off when the taxi leaves. No car starts near an activator.
#include <initializer_list>
#include <vector>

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

TrafficHandles BuildTraffic(Scene& scene, const CityInfo& city, const TrafficSettings& settings,
                            std::initializer_list<SceneObject*> activators);
// The same with the content's settings.
TrafficHandles BuildTraffic(Scene& scene, const CityInfo& city,
                            std::initializer_list<SceneObject*> activators);

}  // namespace pc
