#include "scenes/cars/WaterCannon.hpp"

#include "engine/core/Math.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleView.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/Tags.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {

ParticleSettings WaterJetSettings() {
  ParticleSettings p;
  p.rateOverTime = 0.f;  // until the cannon is used
  p.playOnAwake = true;
  p.looping = true;
  p.startSpeed = 28.f;       // m/s
  p.gravityModifier = 0.5f;  // a jet holds together: it falls slower than a loose drop
  p.startLifetime = 2.2f;    // s: about 55 m of flight at full elevation
  p.maxParticles = 400;      // 120 a second for 2.2 s, with room
  p.startSize = 0.2f;
  p.spreadAngle = 1.5f;  // about 0.65 m either side at 25 m
  p.startColor = {0.75f, 0.88f, 1.f, 0.9f};
  p.endColor = {0.9f, 0.95f, 1.f, 0.35f};
  p.collision.enabled = true;
  p.collision.sendContacts = true;
  p.collision.ignoreOwnTree = true;  // the water never hits its own car
  return p;
}

SceneObject& BuildWaterCannon(Scene& s, SceneObject& car, const Vec3& mount, bool withCamera) {
  SceneObject& suAt = kit::Marker(s, &car, paths::kSuAt, mount);
  const MaterialPtr trim = kit::Looks::Lit("car-trim", {0.08f, 0.08f, 0.09f, 1.f});
  kit::Box(s, &suAt, "Turret", {0.f, 0.f, 0.f}, {0.32f, 0.16f, 0.32f}, trim);
  kit::Box(s, &suAt, "Barrel", {0.f, 0.05f, 0.35f}, {0.09f, 0.09f, 0.6f}, trim);
  SceneObject& jet = kit::Marker(s, &suAt, "Jet", {0.f, 0.05f, 0.7f});
  jet.Add<ParticleSystem>(WaterJetSettings());
  ParticleView& view = jet.Add<ParticleView>();
  view.material = kit::Looks::Glass("water-jet", {0.7f, 0.85f, 1.f, 0.7f});
  view.maxShown = 400;  // the whole jet, its far end too
  view.stretch = kWaterJetStretch;
  if (withCamera) {
    SceneObject& cam = kit::Marker(s, &suAt, "Camera", {0.f, 0.75f, -0.6f});
    cam.SetLocalRotation(Euler(kWaterViewDip, 0.f, 0.f));
    cam.Add<Camera>().depth = 1;
    cam.SetActive(false);
  }
  return suAt;
}

}  // namespace pc
