#pragma once
// A flat road with the thirteen patrol cars on it, in a real physics world, stepped at a
// fixed 60 frames a second. Input, animation, particles and a silent audio system are
// installed when a test asks for them.
#include <cmath>
#include <functional>
#include <memory>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/particles/ParticleSystemsUpdate.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "scenes/cars/PatrolCars.hpp"

namespace pc::test {

inline constexpr double kFrame = 1.0 / 60.0;

struct Systems {
  bool input = false;
  bool animation = false;
  bool particles = false;
  bool audio = false;
};

struct CarsWorld {
  Engine engine;
  // Physics and the systems asked for, from the one installer.
  EngineSystemSet systems;
  std::unique_ptr<InputSystem>& input = systems.input;
  std::unique_ptr<AnimationSystem>& animation = systems.animation;
  std::unique_ptr<ParticleSystemsUpdate>& particles = systems.particles;
  std::unique_ptr<AudioSystem>& audio = systems.audio;
  PatrolCars cars;

  // `extra` adds more content to the scene after the cars; `store`, when given, is the save
  // the cars are built from (the garage's upgrades).
  explicit CarsWorld(int chosen, Systems with = {}, std::function<void(Scene&)> extra = {},
                     PersistentStore* store = nullptr) {
    if (store) engine.SetStore(store);
    unsigned wanted = kPhysicsSystem;
    if (with.input) wanted |= kInputSystem;
    if (with.animation) wanted |= kAnimationSystem;
    if (with.particles) wanted |= kParticleSystem;
    if (with.audio) wanted |= kAudioSystem;
    systems = InstallEngineSystems(engine, {.systems = wanted});
    engine.RegisterScene("Road", [this, chosen, extra](Scene& s) {
      SceneObject& ground = s.CreateObject("Ground");
      ground.SetPosition({0.f, -0.5f, 0.f});
      ground.Add<BoxCollider>(Vec3(1000.f, 1.f, 1000.f));
      cars = BuildPatrolCars(s, chosen);
      if (extra) extra(s);
    });
    engine.LoadScene("Road");
    engine.Frame(kFrame);
  }
  void Run(double seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
  float Heading() const { return Yaw(cars.car->forward()); }  // degrees, 90 along +X
};

}  // namespace pc::test
