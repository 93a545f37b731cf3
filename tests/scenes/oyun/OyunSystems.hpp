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
#include "engine/systems/InstallSystems.hpp"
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
  // Every engine system, from the one installer; the names below are the fixtures' own.
  EngineSystemSet systems = InstallEngineSystems(engine, {.audioBackend = AudioBackend::Capture});
  PhysicsWorld& physics = *systems.physics;
  NavMesh& nav = *systems.nav;
  std::unique_ptr<InputSystem>& input = systems.input;
  std::unique_ptr<EventSystem>& events = systems.events;
  std::unique_ptr<AnimationSystem>& animation = systems.animation;
  std::unique_ptr<ParticleSystemsUpdate>& particles = systems.particles;
  std::unique_ptr<AudioSystem>& audio = systems.audio;

  OyunSystems() {
    log::SetEchoToStderr(false);
    engine.SetService<ScreenInfo>(&screen);
    engine.SetStore(&store);
  }
  // The systems go before the engine (the set is declared after it).
  OyunSystems(const OyunSystems&) = delete;
  OyunSystems& operator=(const OyunSystems&) = delete;
};

}  // namespace pc::test
