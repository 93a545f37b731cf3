#pragma once
// The kill-count level set as the game runs it: the menu "Menu" and its level scene
// registered by their builders, a stand-in garage, a memory store, a real Bullet world, a
// real navigation mesh, animation, input and widget events, and sounds on the capture
// backend. Frames are 0.02 s, so one frame is one physics step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Platform.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/menu/LevelSetMenu.hpp"
#include "scenes/menu/MenuLevelScene.hpp"
#include "scenes/menu/MenuScene.hpp"

namespace pc::test {

inline constexpr double kDt = 0.02;
inline constexpr int kFramesPerSecond = 50;

struct FixedScreen final : ScreenInfo {
  Vec2 size{1920.f, 1080.f};
  Vec2 ScreenSize() const override { return size; }
};

struct MenuWorld : ::testing::Test {
  FixedScreen screen;
  MemoryStore store;  // outlives the engine's objects
  Engine engine{EngineConfig{.seed = 11}};
  // The engine systems but particles, from the one installer (destroyed before the engine).
  EngineSystemSet systems = InstallEngineSystems(
      engine,
      {.systems = kAllEngineSystems & ~kParticleSystem, .audioBackend = AudioBackend::Capture});
  PhysicsWorld& physics = *systems.physics;
  NavMesh& nav = *systems.nav;
  std::unique_ptr<InputSystem>& input = systems.input;
  std::unique_ptr<EventSystem>& events = systems.events;
  std::unique_ptr<AnimationSystem>& animation = systems.animation;
  std::unique_ptr<AudioSystem>& audio = systems.audio;
  int garageLoads = 0;

  MenuWorld() {
    log::SetEchoToStderr(false);
    engine.SetService<ScreenInfo>(&screen);
    engine.SetStore(&store);
    engine.RegisterScene("Menu", BuildMenuScene);
    engine.RegisterScene(kMenuLevelScene, BuildMenuLevelScene);
    engine.RegisterScene("Garage", [this](Scene& s) {
      ++garageLoads;
      s.CreateObject("GarageStandIn");
    });
  }

  // Loads a scene at once and runs the frame of its start steps.
  void Load(const std::string& name) {
    engine.LoadScene(name);
    Step(2);
  }
  void Step(int frames = 1) { engine.RunFrames(frames, kDt); }
  void Seconds(float s) { Step(static_cast<int>(std::lround(s * kFramesPerSecond))); }
  // Steps until `done` holds, at most `seconds`; false when the time ran out.
  template <class F>
  bool StepUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * kFramesPerSecond); ++i) {
      Step(1);
      if (done()) return true;
    }
    return false;
  }

  SceneObject& At(const std::string& path) const {
    SceneObject* o = engine.FindByPathIncludingInactive(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  std::string TextAt(const std::string& path) const { return At(path).Get<Text>()->text(); }
  void Progress(int levelsNew, int levelSec) {
    store.SetInt(keys::kLevelsNew, levelsNew);
    store.SetInt(keys::kLevelSec, levelSec);
  }
};

}  // namespace pc::test
