/*
 * Puts the ambient light and haze on one root object and hangs a directional sun below it, so the
 * returned object holds the whole setup.
 */
#include "scenes/kit/Daylight.hpp"

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Light.hpp"

namespace pc {

namespace kit {

SceneObject& BuildDaylight(Scene& s) {
  SceneObject& env = s.CreateObject("Environment");
  SceneLook& look = env.Add<SceneLook>();
  look.look.ambient = {0.42f, 0.44f, 0.5f, 1.f};
  // The haze thickens evenly from 120 to 420, reaching half strength at 270.
  look.look.fog = Fog{FogMode::Linear, {0.72f, 0.8f, 0.9f, 1.f}, 0.01f, 120.f, 420.f};
  SceneObject& sun = s.CreateObject("Sun", &env);
  sun.SetRotation(Euler(48.f, -35.f, 0.f));
  Light& light = sun.Add<Light>(LightType::Directional);
  light.color = {1.f, 0.96f, 0.88f, 1.f};
  light.intensity = 1.05f;
  return env;
}

}  // namespace kit
}  // namespace pc
