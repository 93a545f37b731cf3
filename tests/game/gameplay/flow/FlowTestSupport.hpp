#pragma once
// A small gameplay scene "Oyun" for the flow components, built by a registered scene
// builder so that loading it runs every creation step before any start step, as the game
// does. Frames are 0.02 s: one frame is one physics step.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/store/SqliteStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/gameplay/flow/FinishNew.hpp"
#include "game/gameplay/flow/Genel.hpp"
#include "game/gameplay/flow/LevelsGenel.hpp"

namespace pc::test {

inline constexpr double kDt = 0.02;

// A directory that lives as long as the test.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pc-flow-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Where things are in the built scene; filled by the builder, valid while it is loaded.
struct OyunRefs {
  Genel* genel = nullptr;
  LevelsGenel* levels = nullptr;
  SceneObject* car = nullptr;
  Text* genelMission = nullptr;
  SceneObject* pause = nullptr;
  SceneObject* loading = nullptr;
  std::array<SceneObject*, 25> level{};
  // The finish screen objects shared by every level's finish.
  SceneObject* finishScreen = nullptr;
  SceneObject* targetEkran = nullptr;
  SceneObject* elapsed1 = nullptr;
  SceneObject* elapsed2 = nullptr;
  SceneObject* timeOver = nullptr;
  SceneObject* failedMenu = nullptr;
  SceneObject* deactive = nullptr;
  Text* finishMission = nullptr;
  Text* remaining = nullptr;
  Text* coinText = nullptr;
  Text* elapsedText = nullptr;
};

struct OyunLayout {
  float finishDistance = 150.f;  // metres along +x from the car to every level's finish
  bool finishHasTrigger = true;
  bool bareTarget = false;  // a root tagged "Target" without a finish
};

inline Text& Label(Scene& s, const std::string& name, SceneObject* parent = nullptr) {
  return s.CreateObject(name, parent).Add<Text>("scene text");
}
inline SceneObject& Hidden(Scene& s, const std::string& name, SceneObject* parent = nullptr) {
  SceneObject& o = s.CreateObject(name, parent);
  o.SetActive(false);
  return o;
}

// The numbered-mission part of "Oyun": the manager, the car (tag "Player", a box body
// without gravity, at the origin), and Levels/Level0 … Level24, each inactive with a
// finish "Finish" (tag "Target") holding a FinishNew and a trigger box.
inline void BuildOyun(Scene& s, OyunRefs& r, const OyunLayout& layout) {
  r = {};
  SceneObject& ui = s.CreateObject("UI");
  r.genelMission = &Label(s, "MissionLabel", &ui);
  r.pause = &Hidden(s, "Pause", &ui);
  r.loading = &Hidden(s, "Loading", &ui);
  r.finishScreen = &Hidden(s, "FinishScreen", &ui);
  r.targetEkran = &Hidden(s, "TargetEkran", &ui);
  r.elapsed1 = &Hidden(s, "Elapsed1", r.finishScreen);
  r.elapsed2 = &Hidden(s, "Elapsed2", r.finishScreen);
  r.timeOver = &Hidden(s, "TimeOver", &ui);
  r.failedMenu = &s.CreateObject("FailedMenu", &ui);
  r.deactive = &Hidden(s, "Hud", &ui);
  r.finishMission = &Label(s, "FinishMission", &ui);
  r.remaining = &Label(s, "Remaining", &ui);
  r.coinText = &Label(s, "Coins", r.finishScreen);
  r.elapsedText = &Label(s, "Elapsed", r.finishScreen);

  SceneObject& car = s.CreateObject("Car");
  car.SetTag("Player");
  car.SetPosition({0.f, 1.f, 0.f});
  car.Add<Rigidbody>(1200.f).SetUseGravity(false);
  car.Add<BoxCollider>(Vec3(2.f, 1.f, 4.f));
  r.car = &car;

  SceneObject& manager = s.CreateObject("Manager");
  Genel& g = manager.Add<Genel>();
  g.carRB = car.Get<Rigidbody>();
  g.missionText = r.genelMission;
  g.pauseEkran = r.pause;
  g.loading = r.loading;
  r.genel = &g;

  if (layout.bareTarget) s.CreateObject("BareTarget").SetTag("Target");

  SceneObject& levels = s.CreateObject("Levels");
  LevelsGenel& lg = levels.Add<LevelsGenel>();
  r.levels = &lg;
  for (int i = 0; i < 25; ++i) {
    SceneObject& level = Hidden(s, "Level" + std::to_string(i), &levels);
    lg.Level[static_cast<std::size_t>(i)] = &level;
    r.level[static_cast<std::size_t>(i)] = &level;
    SceneObject& finish = s.CreateObject("Finish", &level);
    finish.SetTag("Target");
    finish.SetPosition({layout.finishDistance, 1.f, 0.f});
    if (layout.finishHasTrigger) finish.Add<BoxCollider>(Vec3(6.f, 4.f, 6.f)).SetTrigger(true);
    FinishNew& f = finish.Add<FinishNew>();
    f.car = &car;
    f.finishScreen = r.finishScreen;
    f.TargetEkran = r.targetEkran;
    f.Elapsed1 = r.elapsed1;
    f.Elapsed2 = r.elapsed2;
    f.timeOverUI = r.timeOver;
    f.FailedMenu = r.failedMenu;
    f.deactiveObject = r.deactive;
    f.loading = r.loading;
    f.missionText = r.finishMission;
    f.remainingTimeText = r.remaining;
    f.coinText = r.coinText;
    f.ElapsedText = r.elapsedText;
    f.missionClock = &g.clock;
  }
}

// One run of the app: a store, an engine with a physics world, and the scenes "Oyun",
// "Garage" (empty) registered.
struct GameRun {
  PersistentStore* store;
  Engine engine;
  // Physics from the one installer, destroyed before the engine.
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
  PhysicsWorld& world = *systems.physics;
  OyunRefs oyun;
  OyunLayout layout;
  int oyunBuilds = 0;  // how many times "Oyun" was built (each load builds it anew)
  // More content for "Oyun", added after the rest by every build.
  std::function<void(Scene&, OyunRefs&)> extra;

  explicit GameRun(PersistentStore& s, uint64_t seed = 7) : store(&s), engine(EngineConfig{seed}) {
    engine.SetStore(store);
    engine.RegisterScene("Oyun", [this](Scene& sc) {
      ++oyunBuilds;
      BuildOyun(sc, oyun, layout);
      if (extra) extra(sc, oyun);
    });
    engine.RegisterScene("Garage", [](Scene& sc) { sc.CreateObject("GarageRoot"); });
  }
  // Loads a scene and runs the frame whose start steps follow its creation steps.
  void Load(const std::string& name) {
    engine.LoadScene(name);
    engine.Frame(kDt);
    engine.Frame(kDt);
  }
  void Step(int frames) { engine.RunFrames(frames, kDt); }
  // Steps until `done` holds (checked after each frame); false when `maxFrames` ran out.
  template <class F>
  bool StepUntil(F done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      engine.Frame(kDt);
      if (done()) return true;
    }
    return false;
  }
  // The finish of the enabled level (null when none is enabled).
  FinishNew* finish() const {
    SceneObject* t = engine.FindWithTag("Target");
    return t ? t->Get<FinishNew>() : nullptr;
  }
};

}  // namespace pc::test
