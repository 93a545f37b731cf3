#pragma once
// A small world for the suspect-vehicle tests: the real engine frame at a fixed 0.02 s
// (one frame is one physics step), a real Bullet world, an in-memory store and, when a
// test asks for one, a navigation mesh over a 200 x 200 m plane.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavSurface.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/systems/InstallSystems.hpp"

namespace pc::test {

inline constexpr double kDt = 0.02;

// Counts the contacts its object receives from objects with a given tag.
class ContactCounter final : public Component {
 public:
  PC_COMPONENT(ContactCounter)
  explicit ContactCounter(std::string tag) : tag_(std::move(tag)) {}
  int count = 0;
  void OnContact(const ContactEvent& e) override {
    if (e.other && e.other->CompareTag(tag_)) ++count;
  }

 private:
  std::string tag_;
};

struct VehicleWorld {
  MemoryStore store;  // outlives the engine
  Engine engine;
  // Physics from the one installer; WithNavMesh adds navigation (destroyed before the
  // engine).
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
  EngineSystemSet navigation;
  PhysicsWorld& physics = *systems.physics;
  std::unique_ptr<NavMesh>& nav = navigation.nav;

  explicit VehicleWorld(uint64_t seed = 1) : engine(EngineConfig{seed}) { engine.SetStore(&store); }
  void WithNavMesh() {
    navigation = InstallEngineSystems(engine, {.systems = kNavigationSystem});
    engine.CreateObject("Ground").Add<NavSurface>().SetPlane({200.f, 200.f});
  }

  void Step(int frames = 1) { engine.RunFrames(frames, kDt); }

  // A static box (a wall, a building) with its centre at `center`.
  SceneObject& StaticBox(const std::string& name, const Vec3& center, const Vec3& size,
                         const std::string& tag = {}) {
    SceneObject& o = engine.CreateObject(name);
    o.SetPosition(center);
    o.SetTag(tag);
    o.Add<BoxCollider>(size);
    return o;
  }

  // The patrol car: a dynamic 2 x 1.5 x 4 m box without gravity (no road needed).
  SceneObject& PatrolCar(const Vec3& at, const std::string& tag = "Player") {
    SceneObject& o = engine.CreateObject("PoliceCar");
    o.SetTag(tag);
    o.SetPosition(at);
    o.Add<Rigidbody>(1200.f).SetUseGravity(false);
    o.Add<BoxCollider>(Vec3(2.f, 1.5f, 4.f));
    return o;
  }
};

}  // namespace pc::test
