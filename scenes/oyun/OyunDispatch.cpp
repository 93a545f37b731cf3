#include "scenes/oyun/OyunDispatch.hpp"

#include <fmt/format.h>

#include "engine/anim/Animation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/ui/Slider.hpp"
#include "game/dispatch/calls/HumanWaypoint.hpp"
#include "game/dispatch/calls/Soygun.hpp"
#include "game/dispatch/onfoot/SuspectRagdoll.hpp"
#include "game/dispatch/vehicles/AICarController.hpp"
#include "scenes/kit/FleeingSuspect.hpp"
#include "scenes/kit/Props.hpp"
#include "scenes/kit/Suspects.hpp"
#include "scenes/oyun/OyunProps.hpp"

namespace pc {
namespace {

using kit::Box;
using kit::Looks;
using kit::Marker;
using kit::Solid;

// The nearest walk loop to a point.
SceneObject* NearestLoop(const CityInfo& city, const Vec3& p) {
  SceneObject* best = nullptr;
  float bestD = 1e30f;
  for (SceneObject* loop : city.walkLoops) {
    if (!loop->childCount()) continue;
    const float d = glm::length(loop->child(0)->position() - p);
    if (d < bestD) bestD = d, best = loop;
  }
  return best;
}

SuspectTemplate OnFoot(std::string name, const SuspectLook& look, const Vec3& at,
                       SceneObject* route, const OyunHud& hud) {
  return SuspectTemplate{kit::SuspectOnFoot(std::move(name), look, route, hud.arrestRewardText), at,
                         QuatIdentity()};
}

// A fleeing suspect vehicle waiting on the ground, parked at the kerb a third of the way
// along the first side of `lane` and facing along it: it drives the navigation mesh, not
// the loop. Parked clear of the lane line, where a patrol car put back on the road (RESET)
// lands, so that the two are never put one inside the other.
SuspectTemplate FleeingVehicle(std::string name, const kit::VehicleLook& look,
                               const SceneObject* lane, const OyunHud& hud) {
  constexpr float kAlong = 0.3f;  // share of the first side, clear of the crossing
  constexpr float kToKerb = 2.f;  // m from the lane's line towards the kerb (on the right)
  const bool has = lane && lane->childCount() > 0;
  const Vec3 first = has ? lane->child(0)->position() : Vec3(0.f);
  const Vec3 next = has && lane->childCount() > 1 ? lane->child(1)->position() : first + Forward();
  const Vec3 side = Flatten(next - first);
  const Vec3 heading = glm::length(side) > 0.01f ? glm::normalize(side) : Forward();
  const Vec3 right(heading.z, 0.f, -heading.x);
  const Vec3 start = first + side * kAlong + right * kToKerb;
  return SuspectTemplate{kit::FleeingSuspectVehicle(std::move(name), look, hud.arrestRewardText),
                         start, kit::FleeingVehicleRotation(Yaw(heading))};
}

// A suspect vehicle on the lane loop `lane`, with a route of its own at its ride height
// under `routes`: it appears on the first waypoint on its wheels, facing the second, and
// stays on the road, since it drives at the height of its waypoints.
SuspectTemplate Vehicle(Scene& s, SceneObject& routes, std::string name,
                        const kit::VehicleLook& look, const SceneObject* lane, const OyunHud& hud) {
  if (look.driver == SuspectDriver::Flee) return FleeingVehicle(std::move(name), look, lane, hud);
  SceneObject& route = s.CreateObject(name + "Route", &routes);
  std::vector<Ref<SceneObject>> wps;
  for (std::size_t i = 0; lane && i < lane->childCount(); ++i)
    wps.emplace_back(&Marker(s, &route, fmt::format("WP{}", i),
                             lane->child(i)->position() + Vec3(0.f, kit::RideHeight(look), 0.f)));
  const Vec3 start = wps.empty() ? Vec3(0.f, kit::RideHeight(look), 0.f) : wps[0]->position();
  const Vec3 next = wps.size() > 1 ? wps[1]->position() : start + Forward();
  ObjectTemplate t = kit::SuspectVehicle(std::move(name), look, wps, hud.arrestRewardText);
  return SuspectTemplate{std::move(t), start, LookRotation(next - start)};
}

}  // namespace

SceneObject& CreateDispatchObject(Scene& s) {
  return s.CreateObject("Dispatch");
}

BuiltDispatch BuildDispatch(Scene& s, SceneObject& dispatch, const CityInfo& city,
                            const OyunHud& hud, SceneObject* /*playerCar*/) {
  BuiltDispatch out;
  out.root = &dispatch;
  dispatch.Add<AudioSource>(ClipLibrary::Get("radio")).playOnAwake = false;
  Soygun& sg = dispatch.Add<Soygun>();
  out.soygun = &sg;
  sg.hedefObje = hud.callPrompt;
  sg.ekObje = hud.banner;
  sg.polisIhbarText = hud.bannerText;
  sg.sesler = {ClipLibrary::Get("radio"), ClipLibrary::Get("siren2")};

  // The city's lane loops; each suspect vehicle drives one at its own ride height.
  SceneObject& routes = s.CreateObject("SuspectRoutes");
  auto laneAt = [&](std::size_t i) -> const SceneObject* {
    return city.carRoutes.empty() ? nullptr : city.carRoutes[i % city.carRoutes.size()];
  };

  // Three men and three women on foot, in the outfits of the suspects' looks (they go round).
  const SuspectLooks& looks = SuspectLooksData();
  const std::vector<SuspectLook> men = looks.Of(false), women = looks.Of(true);
  // Suspects on foot start on sidewalk corners spread over the city.
  const auto& corners = city.sidewalkPoints;
  auto corner = [&](std::size_t i) {
    return corners.empty() ? Vec3(0.f) : corners[(i * 7 + 3) % corners.size()];
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const Vec3 a = corner(i), b = corner(i + 5);
    sg.rastgeleErkekYayalar.push_back(
        OnFoot(fmt::format("SuspectMan{}", i), men[i % men.size()], a, NearestLoop(city, a), hud));
    sg.rastgeleKadinYayalar.push_back(OnFoot(
        fmt::format("SuspectWoman{}", i), women[i % women.size()], b, NearestLoop(city, b), hud));
  }
  // One suspect car and truck per look.
  for (std::size_t i = 0; i < looks.cars.size(); ++i)
    sg.rastgeleArabalar.push_back(
        Vehicle(s, routes, fmt::format("SuspectCar{}", i), looks.cars[i], laneAt(i * 3 + 1), hud));
  for (std::size_t i = 0; i < looks.trucks.size(); ++i)
    sg.rastgeleKamyonlar.push_back(Vehicle(s, routes, fmt::format("SuspectTruck{}", i),
                                           looks.trucks[i], laneAt(i * 3 + 2), hud));
  return out;
}

void BuildPedestrians(Scene& s, const CityInfo& city, int count) {
  SceneObject& root = s.CreateObject("Pedestrians");
  const MaterialPtr cloth = Looks::Lit("Cloth", {1.f, 1.f, 1.f, 1.f});
  const Color tops[] = {{0.3f, 0.4f, 0.7f, 1.f},
                        {0.7f, 0.3f, 0.3f, 1.f},
                        {0.3f, 0.6f, 0.35f, 1.f},
                        {0.8f, 0.8f, 0.75f, 1.f},
                        {0.5f, 0.35f, 0.6f, 1.f}};
  for (int i = 0; i < count && !city.walkLoops.empty(); ++i) {
    SceneObject* loop = city.walkLoops[static_cast<std::size_t>(i) % city.walkLoops.size()];
    if (!loop->childCount()) continue;
    const std::size_t startWp =
        static_cast<std::size_t>(i / static_cast<int>(city.walkLoops.size())) % loop->childCount();
    SceneObject& p = s.CreateObject(fmt::format("Pedestrian{}", i), &root);
    p.SetPosition(loop->child(startWp)->position());
    SceneObject& body = s.CreateObject("Body", &p);
    body.SetLocalPosition({0.f, 0.9f, 0.f});
    body.SetLocalScale({0.5f, 0.9f, 0.35f});
    body.Add<MeshRenderer>(Primitives::Capsule(), cloth, tops[i % 5]);
    SceneObject& head = s.CreateObject("Head", &p);
    head.SetLocalPosition({0.f, 1.65f, 0.f});
    head.SetLocalScale(Vec3(0.26f));
    head.Add<MeshRenderer>(Primitives::Sphere(), cloth, Color{0.85f, 0.68f, 0.55f, 1.f});
    auto& walk = p.Add<HumanWaypoint>();
    for (std::size_t k = 0; k < loop->childCount(); ++k)
      walk.waypoints.emplace_back(loop->child((startWp + 1 + k) % loop->childCount()));
    walk.speed = 0.f;
    walk.maxSpeed = 1.3f + 0.1f * static_cast<float>(i % 5);
  }
}

}  // namespace pc
