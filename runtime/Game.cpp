#include "runtime/Game.hpp"

#include <chrono>
#include <fstream>
#include <iostream>

#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/DeviceServices.hpp"
#include "engine/store/DataDirectory.hpp"
#include "engine/store/SqliteStore.hpp"
#include "scenes/Scenes.hpp"

namespace pc {

struct Game::Parts {
  std::filesystem::path dataDir;
  std::unique_ptr<SqliteStore> store;
  std::unique_ptr<RealDevice> device;
  std::unique_ptr<Engine> engine;
};

const char* StartSceneName() { return "Demo"; }

Game::Game(Options options) : options_(std::move(options)), parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  log::SetEchoToStderr(!options_.quiet);
  p.dataDir = options_.dataDir.empty() ? DefaultDataDirectory() : options_.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(p.dataDir, ec);
  if (ec) log::Errorf("cannot create the data directory {}: {}", p.dataDir.string(), ec.message());
  log::OpenLogFile(p.dataDir / "patrolcity.log");
  log::Infof("Patrol City starting; data directory {}", p.dataDir.string());

  p.store = SqliteStore::Open(p.dataDir / kSaveFileName);
  p.device = MakeRealDevice();

  const uint64_t seed = options_.seed.value_or(static_cast<uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  p.engine = std::make_unique<Engine>(EngineConfig{.seed = seed});
  Engine& e = *p.engine;
  e.SetStore(p.store.get());
  DeviceServices dev = p.device->Services();
  e.SetService<SystemLanguage>(&dev.language);
  e.SetService<UtcClock>(&dev.clock);
  e.SetService<NetworkReachability>(&dev.network);
  e.SetService<LinkOpener>(&dev.links);
  SetCurrentCulture(Culture(dev.language.IsoLanguage()));

  RegisterScenes(e);
}

Game::~Game() {
  Parts& p = *parts_;
  p.engine.reset();  // components end first; some of them write the store
  if (p.store) p.store->Save();
  log::Info("Patrol City stopped");
  log::CloseLogFile();
}

Engine& Game::engine() { return *parts_->engine; }

int Game::RunHeadless() {
  Engine& e = engine();
  const std::string first = options_.scene.empty() ? StartSceneName() : options_.scene;
  if (!e.HasScene(first)) {
    log::Errorf("no scene named '{}'", first);
    return 2;
  }
  e.LoadScene(first);
  e.Frame(options_.frameTime);
  if (options_.script.empty()) {
    e.RunFrames(static_cast<int>(options_.frames), options_.frameTime);
    return 0;
  }
  ScriptRunner runner(e, std::cout, options_.frameTime);
  if (options_.script == "-") return runner.Run(std::cin) > 0 ? 1 : 0;
  std::ifstream in(options_.script);
  if (!in) {
    log::Errorf("cannot read the automation script '{}'", options_.script);
    return 2;
  }
  return runner.Run(in) > 0 ? 1 : 0;
}

int Game::RunWindowed() {
  log::Error("this build has no window yet; run with --headless");
  return 2;
}

}  // namespace pc
