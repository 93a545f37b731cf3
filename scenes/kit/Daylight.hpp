#pragma once
// A fair day over the city: the sun, ambient light, sky and haze, given to the renderer
// through a SceneLook.
#include "engine/core/Scene.hpp"
#include "engine/render/SceneLook.hpp"

namespace pc {

namespace kit {
// "Environment" with the SceneLook and "Environment/Sun".
SceneObject& BuildDaylight(Scene& s);
}  // namespace kit

}  // namespace pc
