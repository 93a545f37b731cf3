#pragma once
// The engine systems a player's session of the gameplay scene runs on (physics, navigation,
// input, widgets, animation, particles, captured audio), on a memory store and a screen of a
// size the test may change. Fixtures of the gameplay scene's tests derive from it and
// register the scenes they need.
#include <memory>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Platform.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/particles/ParticleSystemsUpdate.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/EventSystem.hpp"

namespace pc::test {

struct OyunScreen final : ScreenInfo {
  Vec2 size{1920.f, 1080.f};
  Vec2 ScreenSize() const override { return size; }
};

struct OyunSystems {
  OyunScreen screen;
  MemoryStore store;
  Engine engine{EngineConfig{.seed = 5}};
  PhysicsWorld physics;
  NavMesh nav;
  std::unique_ptr<InputSystem> input;
  std::unique_ptr<EventSystem> events;
  std::unique_ptr<AnimationSystem> animation;
  std::unique_ptr<ParticleSystemsUpdate> particles;
  std::unique_ptr<AudioSystem> audio;

  OyunSystems() {
    log::SetEchoToStderr(false);
    engine.SetService<ScreenInfo>(&screen);
    engine.SetStore(&store);
    physics.Install(engine);
    input = InputSystem::Install(engine);
    events = EventSystem::Install(engine);
    animation = AnimationSystem::Install(engine);
    particles = ParticleSystemsUpdate::Install(engine);
    nav.Install(engine);
    audio = AudioSystem::Install(engine, AudioBackend::Capture);
  }
  // The systems go before the engine, the last installed first.
  ~OyunSystems() {
    audio.reset();
    particles.reset();
    animation.reset();
    events.reset();
    input.reset();
  }
  OyunSystems(const OyunSystems&) = delete;
  OyunSystems& operator=(const OyunSystems&) = delete;
};

}  // namespace pc::test
