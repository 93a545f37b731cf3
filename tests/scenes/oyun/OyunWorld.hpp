#pragma once
// The gameplay scene with every engine system a player's session has (physics, navigation,
// input, widgets, animation, particles, captured audio), on a memory store, stepped at
// 0.02 s a frame: one frame is one physics step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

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
#include "game/core/Keys.hpp"
#include "scenes/oyun/OyunScene.hpp"
#include "tests/scenes/oyun/OyunSystems.hpp"

namespace pc::test {

inline constexpr double kOyunFrame = 0.02;
inline constexpr int kOyunFramesPerSecond = 50;

struct OyunWorld : ::testing::Test, OyunSystems {
  OyunWorld() { engine.RegisterScene("Oyun", BuildOyunScene); }

  // Loads the gameplay scene in `mode` with the chosen car and mission number, and runs
  // `frames` frames.
  void Start(int mode, int car = 0, int level = 1, int frames = 3) {
    store.SetInt(keys::kStartGO, mode);
    store.SetInt(keys::kWhichCar, car);
    store.SetInt(keys::kLevels, level);
    engine.LoadScene("Oyun");
    Step(frames);
  }
  void Step(int frames = 1) { engine.RunFrames(frames, kOyunFrame); }
  void Seconds(float s) { Step(static_cast<int>(std::lround(s * kOyunFramesPerSecond))); }
};

}  // namespace pc::test
