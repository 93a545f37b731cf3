#include "scenes/cars/CarRain.hpp"

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleView.hpp"
#include "game/core/Tags.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {

SceneObject& BuildCarRain(Scene& s, SceneObject& vehicle, float height) {
  SceneObject& rain = kit::Marker(s, &vehicle, paths::kRain, {0.f, height, 0.f});
  rain.SetLocalRotation(Euler(90.f, 0.f, 0.f));  // emit downwards
  ParticleSettings p;
  p.playOnAwake = false;  // the weather plays it
  // Drops leave the cloud at 9 m/s and fall under gravity: about 1 s to the road from 7 m,
  // over a circle some 10 m across around the car, in the world (the car drives out of its
  // rain and into new drops).
  p.rateOverTime = 360.f;
  p.maxParticles = 480;
  p.startLifetime = 1.1f;
  p.startSpeed = 9.f;
  p.startSize = 0.012f;  // thin: a drop passing the eye stays a streak, not a pane
  p.spreadAngle = 40.f;
  p.gravityModifier = 1.f;
  p.startColor = {0.85f, 0.9f, 1.f, 0.55f};
  p.endColor = {0.85f, 0.9f, 1.f, 0.35f};
  rain.Add<ParticleSystem>(p);
  ParticleView& view = rain.Add<ParticleView>();
  view.material = kit::Looks::Glass("rain-drop", {0.85f, 0.9f, 1.f, 0.5f});
  view.maxShown = 420;
  view.stretch = 0.06f;  // streaks about 0.6 to 1 m long at the speed they fall
  return rain;
}

}  // namespace pc
