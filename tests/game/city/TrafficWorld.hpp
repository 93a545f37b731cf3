#pragma once
// A small street for the traffic tests: the real engine frame at a fixed 0.02 s (one frame
// is one physics step), a real Bullet world and the audio system (silent, recording what
// starts), and traffic cars built as the city builds them: a kinematic body tagged "BotCar"
// with its solid box, a trigger volume ahead, four wheels and a horn source.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "game/city/TrafficKnock.hpp"
#include "game/city/Waypoints.hpp"

namespace pc::test {

inline constexpr double kDt = 0.02;
inline constexpr float kCarLength = 4.2f;
inline constexpr float kLookAhead = 4.f;  // m of volume ahead of the front bumper

struct TrafficCar {
  SceneObject* car = nullptr;
  SceneObject* volume = nullptr;
  Waypoints* ai = nullptr;
  AudioSource* horn = nullptr;
  std::vector<SceneObject*> wheels;
};

struct TrafficWorld {
  Engine engine;
  EngineSystemSet systems =
      InstallEngineSystems(engine, {.systems = kPhysicsSystem | kAudioSystem});
  PhysicsWorld& physics = *systems.physics;

  explicit TrafficWorld(uint64_t seed = 1) : engine(EngineConfig{seed}) {}

  void Step(int frames = 1) { engine.RunFrames(frames, kDt); }
  void Seconds(double s) { Step(static_cast<int>(s / kDt + 0.5)); }

  // Route points under one container, in order.
  std::vector<Ref<SceneObject>> Route(const std::string& name, const std::vector<Vec3>& points) {
    SceneObject& root = engine.CreateObject(name);
    std::vector<Ref<SceneObject>> out;
    int i = 0;
    for (const Vec3& p : points) {
      SceneObject& wp = engine.CreateObject("WP" + std::to_string(i++), &root);
      wp.SetPosition(p);
      out.emplace_back(&wp);
    }
    return out;
  }

  // A traffic car at `at` facing +Z (its volume reaches kLookAhead past its bumper),
  // driving `route` from its first point.
  TrafficCar Car(const std::string& name, const Vec3& at, std::vector<Ref<SceneObject>> route,
                 bool withWheels = true) {
    TrafficCar t;
    SceneObject& car = engine.CreateObject(name);
    car.SetTag("BotCar");
    car.SetPosition(at);
    car.Add<Rigidbody>(1200.f).SetKinematic(true);
    car.Add<BoxCollider>(Vec3(1.8f, 1.5f, kCarLength), Vec3(0.f, 0.75f, 0.f));
    SceneObject& volume = engine.CreateObject("Ahead", &car);
    volume.SetLocalPosition({0.f, 0.75f, kCarLength * 0.5f + kLookAhead * 0.5f});
    volume.Add<BoxCollider>(Vec3(1.4f, 1.f, kLookAhead)).SetTrigger(true);
    t.horn = &car.Add<AudioSource>();
    t.horn->playOnAwake = false;
    Waypoints& ai = car.Add<Waypoints>();
    ai.waypoints = std::move(route);
    ai.sesler = {ClipLibrary::Get("horn1"), ClipLibrary::Get("horn2"), ClipLibrary::Get("horn3")};
    if (withWheels) {
      Ref<SceneObject>* slots[] = {&ai.teker1, &ai.teker2, &ai.teker3, &ai.teker4};
      for (int i = 0; i < 4; ++i) {
        SceneObject& w = engine.CreateObject("Wheel" + std::to_string(i + 1), &car);
        w.SetLocalPosition({i % 2 == 0 ? -0.8f : 0.8f, 0.35f, i < 2 ? 1.3f : -1.3f});
        *slots[i] = &w;
        t.wheels.push_back(&w);
      }
    }
    t.car = &car;
    t.volume = &volume;
    t.ai = &ai;
    return t;
  }

  // The patrol car's solid body: a dynamic 2 x 1.5 x 4.5 m box without gravity.
  SceneObject& PatrolCar(const Vec3& at, const std::string& tag = "Player") {
    SceneObject& o = engine.CreateObject("PoliceCar");
    o.SetTag(tag);
    o.SetPosition(at);
    o.Add<Rigidbody>(1400.f).SetUseGravity(false);
    o.Add<BoxCollider>(Vec3(2.f, 1.5f, 4.5f), Vec3(0.f, 0.75f, 0.f));
    return o;
  }

  // The road: a static slab whose top is at y = 0, 400 m square round the origin.
  SceneObject& Ground() {
    SceneObject& o = engine.CreateObject("Ground");
    o.SetPosition({0.f, -0.5f, 0.f});
    o.Add<BoxCollider>(Vec3(400.f, 1.f, 400.f));
    return o;
  }

  // Makes a car one that heavy bodies knock aside, as the city's cars are.
  TrafficKnock& Knockable(const TrafficCar& t) { return t.car->Add<TrafficKnock>(); }

  // A light's stop or go volume across the lane.
  SceneObject& Volume(const std::string& tag, const Vec3& at, const Vec3& size = {4.f, 2.f, 1.5f}) {
    SceneObject& o = engine.CreateObject(tag);
    o.SetTag(tag);
    o.SetPosition(at);
    o.Add<BoxCollider>(size).SetTrigger(true);
    return o;
  }

  int Horns() const {
    int n = 0;
    for (const SoundStart& s : systems.audio->plays().starts()) n += s.clip.rfind("horn", 0) == 0;
    return n;
  }
};

}  // namespace pc::test
