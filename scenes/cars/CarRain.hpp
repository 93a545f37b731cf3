#pragma once
// The rain effect "Rain" that every patrol car and the motorbike carry: a particle system a
// few metres over the vehicle raining streaks around it, with its view. It starts active
// (the weather looks it up by path, and look-ups see active objects only) and unplayed: the
// weather plays it in a storm and switches it off in fair weather.
#include "engine/core/Scene.hpp"

namespace pc {

// "Rain" under `vehicle`, `height` metres over its origin.
SceneObject& BuildCarRain(Scene& scene, SceneObject& vehicle, float height = 7.f);

}  // namespace pc
