#include "scenes/oyun/OyunProps.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/ControlMap.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleView.hpp"
#include "engine/render/Light.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/vehicle/CarController.hpp"
#include "game/core/Tags.hpp"
#include "game/gameplay/flow/MissionTable.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {
namespace {

using kit::Box;
using kit::Looks;
using kit::Marker;
using kit::Solid;

ParticleSettings FlameSettings() {
  ParticleSettings p;
  p.startLifetime = 1.1f;
  p.startSpeed = 3.f;
  p.startSize = 0.7f;
  p.spreadAngle = 22.f;
  p.rateOverTime = 45.f;
  p.maxParticles = 120;
  p.startColor = {1.f, 0.8f, 0.2f, 1.f};
  p.endColor = {0.9f, 0.15f, 0.05f, 1.f};
  return p;
}

ParticleSettings SmokeSettings() {
  ParticleSettings p;
  p.startLifetime = 3.5f;
  p.startSpeed = 1.6f;
  p.startSize = 1.4f;
  p.spreadAngle = 15.f;
  p.rateOverTime = 8.f;
  p.maxParticles = 40;
  p.startColor = {0.3f, 0.3f, 0.3f, 0.7f};
  p.endColor = {0.5f, 0.5f, 0.5f, 0.f};
  return p;
}

// A particle plume rising from `height` metres over a spot, named and tagged `name` (the
// fire mission finds its flames and smoke by that tag).
SceneObject& Plume(Scene& s, SceneObject& spot, const std::string& name, float height,
                   const ParticleSettings& settings, const MaterialPtr& look) {
  SceneObject& o = s.CreateObject(name, &spot);
  o.SetTag(name);
  o.SetLocalPosition({0.f, height, 0.f});
  o.SetLocalRotation(Euler(-90.f, 0.f, 0.f));  // emit upwards
  o.Add<ParticleSystem>(settings);
  o.Add<ParticleView>().material = look;
  return o;
}

// A pose whose +Z runs along `along` and whose +X points to the side `towards`.
Quat AlongFacing(Vec3 along, const Vec3& towards) {
  along = Flatten(along);
  const Quat q = LookRotation(glm::normalize(along));
  return glm::dot(q * Right(), towards) >= 0.f ? q : LookRotation(-glm::normalize(along));
}

}  // namespace

std::shared_ptr<const ObjectTemplate> FireTemplate(int spots) {
  spots = std::clamp(spots, 1, 4);
  return std::make_shared<const ObjectTemplate>(ObjectTemplate{
      "FireNew", [spots](SceneObject& root) {
        Scene& s = *root.scene();
        const MaterialPtr wreck = Looks::Lit("Wreck", {0.12f, 0.1f, 0.09f, 1.f});
        const MaterialPtr flame = Looks::Glow("Flame", {1.f, 0.55f, 0.1f, 1.f});
        const MaterialPtr smoke = Looks::Glass("Smoke", {0.25f, 0.25f, 0.27f, 0.55f});
        static const ParticleSettings kFlames = FlameSettings();
        static const ParticleSettings kSmoke = SmokeSettings();
        for (int k = 1; k <= spots; ++k) {
          const auto i = static_cast<std::size_t>(k - 1);
          SceneObject& spot = s.CreateObject("Spot" + std::to_string(k), &root);
          spot.SetTag(tags::kFireRoots[i]);
          const float along =
              (static_cast<float>(k - 1) - static_cast<float>(spots - 1) * 0.5f) * kFireSpotSpacing;
          spot.SetLocalPosition({k % 2 == 0 ? kFireSpotStagger : 0.f, 0.f, along});
          // The burning wreck, lying along the road, is what the water hits.
          SceneObject& hit =
              Box(s, &spot, "Wreck", {0.f, 0.7f, 0.f}, {1.8f, 1.4f, 3.6f}, wreck, Solid::Static);
          hit.SetTag(tags::kFireHits[i]);
          Light& glow = Plume(s, spot, tags::kFireFlames[i], 1.5f, kFlames, flame)
                            .Add<Light>(LightType::Point);
          glow.color = {1.f, 0.55f, 0.2f, 1.f};
          glow.intensity = 2.f;
          glow.range = 9.f;
          Plume(s, spot, tags::kFireSmokes[i], 2.5f, kSmoke, smoke);
        }
      }});
}

int FireSpotsForLevel(int level) {
  return Missions().FireSpots(level);
}

std::vector<SceneObject*> FirePlaces(Scene& s, const CityInfo& city, const FireRoute& route) {
  // Sidewalk at the visual top of the pavement, the motorway's paint on the asphalt.
  constexpr float kSidewalkTop = 0.1f, kMotorwayTop = 0.012f;
  // On the motorway: the row this far out from the lane line the route ends on, which
  // puts the outer wrecks on the hard shoulder inside the carriageway's edge (5.5 m out)
  // and leaves a car on the lane line half a metre past the nearer ones; a place every 40 m.
  constexpr float kShoulder = 4.5f, kMotorwayStep = 40.f;
  struct Place {
    Vec3 at;
    Quat pose;
  };
  std::vector<Place> candidates;
  if (route.motorway) {
    // The carriageway the route ends on is the one away from the city; its hard shoulder
    // is further out still. The fire is past the first road down to the motorway east of
    // the start, with room after the turn to stop short of it.
    Vec3 cityCentre = city.stationFront;
    float firstRoadDown = route.start.x;
    bool found = false;
    if (!city.intersections.empty()) {
      cityCentre = Vec3(0.f);
      for (const Vec3& x : city.intersections) {
        cityCentre += x;
        if (x.x >= route.start.x && (!found || x.x < firstRoadDown))
          firstRoadDown = x.x, found = true;
      }
      cityCentre /= static_cast<float>(city.intersections.size());
    }
    const Vec3 lane = city.motorwayEnd;
    const Vec3 outward(0.f, 0.f, lane.z < cityCentre.z ? -1.f : 1.f);
    const float from = std::max(firstRoadDown + kFireClearOfStart, city.motorwayStart.x);
    const float to = route.finish.x - kFireClearOfFinish;
    for (float x = from; x <= to; x += kMotorwayStep)
      candidates.push_back(
          {Vec3(x, kMotorwayTop, lane.z) + outward * kShoulder, AlongFacing(Right(), -outward)});
  } else {
    const Vec3 lo = glm::min(route.start, route.finish) - Vec3(kFireRouteMargin);
    const Vec3 hi = glm::max(route.start, route.finish) + Vec3(kFireRouteMargin);
    for (const SceneObject* loop : city.walkLoops) {
      const std::size_t n = loop->childCount();
      if (n < 3) continue;
      Vec3 centre(0.f);
      for (std::size_t i = 0; i < n; ++i) centre += loop->child(i)->position();
      centre /= static_cast<float>(n);
      for (std::size_t i = 0; i < n; ++i) {
        const Vec3 a = loop->child(i)->position(), b = loop->child((i + 1) % n)->position();
        const Vec3 mid = 0.5f * (a + b);
        if (mid.x < lo.x || mid.x > hi.x || mid.z < lo.z || mid.z > hi.z) continue;
        candidates.push_back(
            {mid + Vec3(0.f, kSidewalkTop, 0.f), AlongFacing(b - a, mid - centre)});
      }
    }
  }
  SceneObject& root = s.CreateObject("FirePlaces");
  std::vector<SceneObject*> out;
  for (const Place& p : candidates) {
    if (FlatDistance(p.at, route.start) < kFireClearOfStart ||
        FlatDistance(p.at, route.finish) < kFireClearOfFinish)
      continue;
    SceneObject& m = Marker(s, &root, fmt::format("Place{}", out.size()), p.at);
    m.SetRotation(p.pose);
    out.push_back(&m);
  }
  return out;
}

}  // namespace pc
