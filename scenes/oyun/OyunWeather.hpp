#pragma once
// The weather of a gameplay scene: the numbered mission's own preset, a preset drawn from
// free drive's list for each visit, or clear weather (parking, a level with none). It puts
// on the scene the weather (HavaDurumu on "Weather", with the thunder and the rain sound)
// and the sun's colour (DirectionalLightColorChanger on "Environment/Sun"), and tunes what
// the presets leave to the scene: the sun's strength and the haze (a storm's sun is weak
// and its haze grey and near), and the motorbike's rain.
#include "engine/core/Scene.hpp"

namespace pc {

struct MissionSpec;
struct PatrolCars;
struct PoliceMotorbike;

// The preset for a scene in game mode `mode` whose numbered mission is `mission` (null when
// it has none); free drive draws from the content's list with the engine's random numbers.
int OyunWeatherPreset(Scene& scene, int mode, const MissionSpec* mission);

// Builds the weather of preset `preset` over the scene's cars, motorbike and daylight
// ("Environment" from kit::BuildDaylight, built before). Returns the "Weather" object.
SceneObject& BuildWeather(Scene& scene, const PatrolCars& cars, const PoliceMotorbike* bike,
                          int preset);

// The two above in one, as the gameplay scene uses them.
inline SceneObject& BuildOyunWeather(Scene& scene, const PatrolCars& cars,
                                     const PoliceMotorbike& bike, int mode,
                                     const MissionSpec* mission) {
  return BuildWeather(scene, cars, &bike, OyunWeatherPreset(scene, mode, mission));
}

}  // namespace pc
