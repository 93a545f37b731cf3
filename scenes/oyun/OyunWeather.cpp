#include "scenes/oyun/OyunWeather.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/SceneLook.hpp"
#include "game/city/DirectionalLightColorChanger.hpp"
#include "game/city/HavaDurumu.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Tags.hpp"
#include "game/gameplay/flow/MissionTable.hpp"
#include "scenes/cars/PatrolCars.hpp"
#include "scenes/cars/PoliceMotorbike.hpp"

namespace pc {
namespace {

// What each preset leaves to the scene. The presets' ambient light is strong (0.8 in clear
// weather), so the sun is kept weaker than the fair-day look's, lest lit tops burn out;
// under the storm's 0.3 the sun is nearly gone behind the clouds.
struct WeatherLook {
  float sunIntensity;
  Fog fog;
};
WeatherLook LookOf(int preset) {
  if (preset == HavaDurumu::kStormPreset)
    return {0.22f, Fog{FogMode::Linear, {0.36f, 0.38f, 0.42f, 1.f}, 0.01f, 25.f, 230.f}};
  if (preset == 4)
    return {0.55f, Fog{FogMode::Linear, {0.62f, 0.72f, 0.86f, 1.f}, 0.01f, 110.f, 420.f}};
  return {0.5f, Fog{FogMode::Linear, {0.72f, 0.8f, 0.9f, 1.f}, 0.01f, 120.f, 420.f}};
}

AudioSource& Sound(Scene& s, SceneObject& parent, const char* name, const char* clip) {
  SceneObject& o = s.CreateObject(name, &parent);
  o.SetActive(false);  // no source plays on being added
  AudioSource& a = o.Add<AudioSource>(ClipLibrary::Get(clip));
  return a;
}

}  // namespace

int OyunWeatherPreset(Scene& s, int mode, const MissionSpec* mission) {
  if (mode == keys::kModeCheckpoint) return mission ? mission->weather : kClearWeather;
  if (mode != keys::kModeOpenWorld) return kClearWeather;
  const std::vector<int>& list = Missions().openWorldWeather;
  return list.empty() ? kClearWeather : s.engine().random().Choice(list);
}

SceneObject& BuildWeather(Scene& s, const PatrolCars& cars, const PoliceMotorbike* bike,
                          int preset) {
  const bool storm = preset == HavaDurumu::kStormPreset;
  SceneObject& weather = s.CreateObject("Weather");
  weather.SetActive(false);  // its fields are set before it is created, as a scene file does
  HavaDurumu& hava = weather.Add<HavaDurumu>();
  hava.yazi = preset;

  AudioSource& thunder = Sound(s, weather, "Thunder", "thunder");
  thunder.playOnAwake = false;
  thunder.object().SetActive(true);
  hava.ThunderSes = &thunder;
  // The rain heard everywhere (2D), off until the weather switches it on.
  AudioSource& rainSound = Sound(s, weather, "RainSound", "rain");
  rainSound.loop = true;
  rainSound.volume = 0.55f;
  hava.rainSes = &rainSound.object();
  // Cars 1 to 6 have their rain found by path; the scene supplies the others'.
  if (cars.car && cars.chosen >= HavaDurumu::kRainCars)
    hava.rain = cars.car->FindChild(paths::kRain);

  SceneObject* env = s.FindRoot("Environment");
  if (SceneLook* look = env ? env->Get<SceneLook>() : nullptr) {
    hava.look = look;
    look->look.fog = LookOf(preset).fog;
  }
  if (SceneObject* sunObject = env ? env->FindChild("Sun") : nullptr) {
    Light* sun = sunObject->Get<Light>();
    if (sun) sun->intensity = LookOf(preset).sunIntensity;
    SceneObject& changer = s.CreateObject("DaylightColour", env);
    changer.SetActive(false);
    changer.Add<DirectionalLightColorChanger>().directionalLight = sun;
    changer.SetActive(true);
  }
  // The motorbike rides in the same weather: its rain plays from the moment it shows.
  if (bike && bike->root)
    if (SceneObject* rain = bike->root->FindChild(paths::kRain)) {
      if (auto* ps = rain->Get<ParticleSystem>()) ps->settings.playOnAwake = storm;
      rain->SetActive(storm);
    }
  weather.SetActive(true);
  return weather;
}

}  // namespace pc
