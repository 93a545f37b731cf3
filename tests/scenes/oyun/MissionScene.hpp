#pragma once
// The gameplay scene "Oyun" as the game builds it, on the real engine systems (physics,
// navigation, input with its event system, animation, particles, captured audio) and a
// memory store, stepped at 0.02 s per frame: what the mission tests play on.
#include <gtest/gtest.h>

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

inline constexpr double kMissionDt = 0.02;

struct MissionScene : ::testing::Test, OyunSystems {
  int builds = 0;  // how many times "Oyun" was built

  MissionScene() {
    engine.RegisterScene("Oyun", [this](Scene& s) {
      ++builds;
      BuildOyunScene(s);
    });
    engine.RegisterScene("Garage", [](Scene& s) { s.CreateObject("GarageRoot"); });
  }

  // Loads "Oyun" in `mode` with the stored mission numbers, and runs its first frames.
  void Start(int mode, int level = 1, int parkLevel = 1) {
    store.SetInt(keys::kStartGO, mode);
    store.SetInt(keys::kLevels, level);
    store.SetInt(keys::kLevelsPark, parkLevel);
    engine.LoadScene("Oyun");
    engine.RunFrames(3, kMissionDt);
  }
  void Run(int frames) { engine.RunFrames(frames, kMissionDt); }
  void RunSeconds(double seconds) { Run(static_cast<int>(seconds / kMissionDt + 0.5)); }
  template <class F>
  bool RunUntil(F done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kMissionDt + 0.5); ++i) {
      Run(1);
      if (done()) return true;
    }
    return false;
  }
  // A key pressed for one frame, as a quick tap of it.
  void Tap(const char* key) {
    input->KeyDown(key);
    Run(1);
    input->KeyUp(key);
    Run(1);
  }
  // Active in the hierarchy at `path` (inactive objects are not found).
  bool Active(const std::string& path) const { return engine.Find(path) != nullptr; }
  // Switched on in itself, whatever its parents.
  bool On(const std::string& path) const {
    SceneObject* o = engine.FindByPathIncludingInactive(path);
    return o && o->activeSelf();
  }
  template <class T>
  int CountActive() const {
    int n = 0;
    for (T* c : engine.FindAll<T>(true))
      if (c->object().activeInHierarchy() && c->enabled()) ++n;
    return n;
  }
};

}  // namespace pc::test
