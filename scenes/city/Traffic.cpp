#include "scenes/city/Traffic.hpp"

#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/city/BotArabaEnable.hpp"
#include "game/city/BotCarEnable.hpp"
#include "game/city/FollowTarget.hpp"
#include "game/city/TrafficKnock.hpp"
#include "game/city/Waypoints.hpp"
#include "game/core/Tags.hpp"
#include "scenes/city/TrafficLook.hpp"

namespace pc {
namespace {

// The traffic is the same on every run of the same city: its own draws, apart from the
// game's seeded random numbers (which the cars' horns use at their start).
constexpr uint64_t kTrafficSeed = 1414;
// The proxy: a small free trigger a little over the road, so that it touches no kerb.
constexpr float kProxyRadius = 1.5f;
constexpr float kProxyHeight = 2.f;
// Cars of one loop keep at least this much road between their starts (m), beyond their
// own length and look-ahead.
constexpr float kStartGap = 6.f;
// The longest vehicle of the mix (a bus), m.
constexpr float kLongestVehicle = 11.f;
// No car starts this close to an activator (the player's car, the motorbike), m.
constexpr float kClearOfPlayer = 30.f;

struct Place {
  Vec3 position{0.f};
  Vec3 heading{0.f, 0.f, 1.f};
  int next = 0;  // the point headed for
};

// The point `distance` metres along the closed loop from its first point.
Place AlongLoop(const std::vector<Vec3>& points, float distance) {
  const std::size_t n = points.size();
  for (int lap = 0; lap < 2; ++lap)
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 a = points[i], b = points[(i + 1) % n];
      const float length = glm::length(b - a);
      if (distance <= length && length > 0.f) {
        const Vec3 dir = (b - a) / length;
        return {a + dir * distance, dir, static_cast<int>((i + 1) % n)};
      }
      distance -= length;
    }
  return {points.front(), Vec3(0.f, 0.f, 1.f), n > 1 ? 1 : 0};
}

float LoopLength(const std::vector<Vec3>& points) {
  float total = 0.f;
  for (std::size_t i = 0; i < points.size(); ++i)
    total += glm::length(points[(i + 1) % points.size()] - points[i]);
  return total;
}

struct Builder {
  Scene& s;
  const TrafficSettings& t;
  Random rng{kTrafficSeed};
  TrafficHandles out;
  SceneObject* cars = nullptr;
  SceneObject* proxies = nullptr;

  SceneObject& Car(const std::string& name, SceneObject& route, const Place& at,
                   const TrafficKindLook& look) {
    SceneObject& car = s.CreateObject(name, cars);
    car.SetTag(tags::kBotCar);
    car.SetPositionAndRotation(at.position, LookRotation(Flatten(at.heading)));
    const Vec3 size = look.size;
    Rigidbody& rb = car.Add<Rigidbody>(look.mass);
    rb.SetKinematic(true);
    // It touches the patrol car (contacts, the crash sound) but never shoves it: a car set
    // on its pose each frame would otherwise push with infinite mass, pinning the player's
    // car against a kerb or a building, or flinging it, where the player meets traffic
    // from the side or from behind, which its volume ahead does not see. The first touch
    // of a heavy body makes it a dynamic body instead, solid to the player's car.
    rb.SetKinematicPushes(false);
    TrafficKnock& knock = car.Add<TrafficKnock>();
    knock.minOtherMass = t.knockMass;
    knock.minClosingSpeed = t.knockSpeed;
    knock.restTime = t.knockRestTime;
    car.Add<BoxCollider>(size, Vec3(0.f, size.y * 0.5f, 0.f));
    // The volume ahead: a little narrower than the car, so that the oncoming lane's cars and
    // the neighbouring loop's cars at a crossing pass it by.
    SceneObject& ahead = s.CreateObject("Ahead", &car);
    ahead.SetLocalPosition({0.f, 1.f, size.z * 0.5f + t.lookAhead * 0.5f});
    ahead.Add<BoxCollider>(Vec3(size.x * 0.8f, 1.2f, t.lookAhead)).SetTrigger(true);

    AudioSource& horn = car.Add<AudioSource>();
    horn.playOnAwake = false;
    horn.spatialBlend = 1.f;
    horn.minDistance = 6.f;

    const Color paint = look.paints[rng.Index(look.paints.size())];
    const TrafficBody body = AddTrafficBody(s, car, look.kind, size, paint);

    Waypoints& w = car.Add<Waypoints>();
    for (std::size_t i = 0; i < route.childCount(); ++i) w.waypoints.emplace_back(route.child(i));
    w.current = at.next;
    w.maxSpeed = rng.Range(t.minSpeed, t.maxSpeed) * look.speedFactor;
    w.hizArtis = t.hizArtis;
    w.WPradius = t.WPradius;
    w.DonusHizi = t.DonusHizi;
    w.beklemeSuresi = t.hornGap;
    w.teker1 = body.wheels[0];
    w.teker2 = body.wheels[1];
    w.teker3 = body.wheels[2];
    w.teker4 = body.wheels[3];
    const bool heavy = look.kind == TrafficKind::Truck || look.kind == TrafficKind::Bus;
    if (heavy)
      w.sesler = {ClipLibrary::Get("horn3")};
    else
      w.sesler = {ClipLibrary::Get("horn1"), ClipLibrary::Get("horn2")};
    out.cars.push_back(&car);
    return car;
  }

  void Proxy(SceneObject& car) {
    SceneObject& proxy = s.CreateObject(car.name() + "Proxy", proxies);
    proxy.SetPosition(car.position());
    proxy.Add<SphereCollider>(kProxyRadius, Vec3(0.f, kProxyHeight, 0.f)).SetTrigger(true);
    BotArabaEnable1& follow = proxy.Add<BotArabaEnable1>();
    follow.ColliderYee = &proxy;
    follow.yee = &car;
    proxy.Add<BotArabaEnable2>().yee = &car;
    out.proxies.push_back(&proxy);
  }
};

std::vector<Vec3> PointsOf(const SceneObject& route) {
  std::vector<Vec3> points;
  for (std::size_t i = 0; i < route.childCount(); ++i) points.push_back(route.child(i)->position());
  return points;
}

}  // namespace

std::vector<TrafficStart> PlaceOnLoop(float loopLength, int carsPerLoop, float room, Random& rng,
                                      const std::function<bool(float along)>& clear) {
  std::vector<TrafficStart> out;
  if (!(loopLength > 0.f) || carsPerLoop <= 0 || !(room > 0.f)) return out;
  const int cars = std::min(carsPerLoop, static_cast<int>(std::floor(loopLength / room)));
  if (cars <= 0) return out;
  const float slot = loopLength / static_cast<float>(cars);
  // A car's start moves within the first `spare` m of its slot: the next car's start lies
  // a slot on, so the two stay at least `room` apart whatever each one's move.
  const float spare = std::max(0.f, slot - room);
  const float shift = std::min(slot * 0.25f, spare);
  const float first = rng.Range(0.f, slot);
  for (int k = 0; k < cars; ++k) {
    const float base = first + slot * static_cast<float>(k);
    const float shifted = rng.Range(0.f, shift);
    const float kindDraw = rng.Value();
    for (float moved = shifted; moved <= spare; moved += 5.f) {
      const float along = std::fmod(base + moved, loopLength);
      if (clear(along)) {
        out.push_back({along, kindDraw});
        break;
      }
    }
  }
  return out;
}

TrafficHandles BuildTraffic(Scene& scene, const CityInfo& city, const TrafficSettings& settings,
                            std::initializer_list<SceneObject*> activators) {
  Builder b{scene, settings};
  b.out.root = &scene.CreateObject("Traffic");
  b.cars = &scene.CreateObject("Cars", b.out.root);
  b.proxies = &scene.CreateObject("Proxies", b.out.root);
  int n = 0;
  SceneObject* standCar = nullptr;
  // Room between two cars' starts: a long vehicle, its look-ahead and a gap.
  const float room = kLongestVehicle + settings.lookAhead + kStartGap;
  for (std::size_t r = 0; r < city.carRoutes.size(); ++r) {
    SceneObject& route = *city.carRoutes[r];
    const std::vector<Vec3> points = PointsOf(route);
    if (points.size() < 2 || settings.carsPerLoop <= 0) continue;
    const float loop = LoopLength(points);
    const auto clearOfPlayer = [&](float along) {
      const Vec3 p = AlongLoop(points, along).position;
      for (SceneObject* a : activators)
        if (a && glm::length(Flatten(a->position() - p)) < kClearOfPlayer) return false;
      return true;
    };
    for (const TrafficStart& start :
         PlaceOnLoop(loop, settings.carsPerLoop, room, b.rng, clearOfPlayer)) {
      const float along = start.along;
      const TrafficKindLook& look = settings.KindAt(start.kindDraw);
      // The station's loop carries the taxi as its first car.
      const bool taxi = r == 0 && !b.out.taxi;
      const std::string name = taxi ? settings.taxiName : fmt::format("BotCar{}", n);
      SceneObject& car = b.Car(name, route, AlongLoop(points, along), look);
      ++n;
      if (taxi) {
        b.out.taxi = &car;
        continue;  // always on: the stand below needs it driving
      }
      if (r == 0 && !standCar) {
        standCar = &car;  // the car of the taxi stand, which switches it
        continue;
      }
      b.Proxy(car);
    }
  }

  // The taxi stand: a volume on the taxi's loop, half-way along its first side. Anyone
  // entering switches on the car that the stand looks after (the second car of that loop,
  // which has no proxy of its own); the taxi driving out of it switches that car off.
  if (b.out.taxi && standCar) {
    SceneObject& waiting = *standCar;
    const std::vector<Vec3> points = PointsOf(*city.carRoutes[0]);
    const Place at = AlongLoop(points, glm::length(points[1] - points[0]) * 0.5f);
    // Untagged: it switches its one car, not the proxies of the cars that pass.
    SceneObject& stand = scene.CreateObject("TaxiStand", b.out.root);
    stand.SetPositionAndRotation(at.position + Vec3(0.f, 1.f, 0.f),
                                 LookRotation(Flatten(at.heading)));
    stand.Add<BoxCollider>(Vec3(4.f, 2.f, 12.f)).SetTrigger(true);
    stand.Add<BotCarEnable>().botCar1 = &waiting;
  }

  // Each activator's volume is an object of its own that follows it, on a kinematic body
  // (the proxies, free triggers, are seen only by bodies and the triggers on them): under
  // the car's body it would report every overlap to the car's own components, the parking
  // mission's bays included.
  SceneObject& zones = scene.CreateObject("Zones", b.out.root);
  for (SceneObject* a : activators) {
    if (!a) continue;
    SceneObject& zone = scene.CreateObject(a->name() + "Zone", &zones);
    zone.SetTag(settings.activationTag);
    zone.SetPosition(a->position());
    zone.Add<Rigidbody>(1.f).SetKinematic(true);
    zone.Add<SphereCollider>(settings.activationRadius).SetTrigger(true);
    zone.Add<FollowTarget>().target = a;
  }
  return b.out;
}

TrafficHandles BuildTraffic(Scene& scene, const CityInfo& city,
                            std::initializer_list<SceneObject*> activators) {
  return BuildTraffic(scene, city, LoadTrafficSettings(), activators);
}

}  // namespace pc
