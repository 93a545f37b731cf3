#include "runtime/Game.hpp"

#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/DeviceServices.hpp"
#include "engine/input/ScreenSize.hpp"
#include "engine/platform/RunWindowed.hpp"
#include "engine/platform/Window.hpp"
#include "engine/store/DataDirectory.hpp"
#include "engine/store/SqliteStore.hpp"
#include "runtime/EngineSystems.hpp"
#include "runtime/SaveNotice.hpp"
#include "scenes/Scenes.hpp"

namespace pc {

struct Game::Parts {
  std::filesystem::path dataDir;
  std::unique_ptr<DataDirectoryLock> lock;  // declared first: released after the last save
  std::string refused;
  bool closed = false;
  std::unique_ptr<SqliteStore> store;
  std::unique_ptr<RealDevice> device;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<EngineSystems> systems;  // goes before the engine
  // Windowed runs: the window opened at set-up (handed to the systems in RunWindowed),
  // or why it could not be opened.
  std::unique_ptr<Window> window;
  std::string windowError;
};

const char* StartSceneName() { return "Intro"; }

Game::Game(Options options) : options_(std::move(options)), parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  log::SetEchoToStderr(!options_.quiet);
  p.dataDir = options_.dataDir.empty() ? DefaultDataDirectory() : options_.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(p.dataDir, ec);
  if (ec) log::Errorf("cannot create the data directory {}: {}", p.dataDir.string(), ec.message());
  // One game per data directory: a second one would write over the first one's progress.
  DataDirectoryLock::Result held = DataDirectoryLock::Acquire(p.dataDir);
  if (held.heldByOther) {
    p.refused = held.error + "; close it first, or start this one with another --data-dir";
    log::Error(p.refused);  // not into the log file, which is the other game's
    if (options_.quiet) std::cerr << "patrolcity: " << p.refused << "\n";
    p.closed = true;
    return;
  }
  p.lock = std::move(held.lock);
  log::OpenLogFile(p.dataDir / "patrolcity.log");
  if (!p.lock) log::Warningf("{}; a second game on this directory could not be refused", held.error);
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

  if (!options_.headless) {
    // The window first: without a display there is nothing to play, and no sound device
    // needs opening either.
    WindowConfig wc;
    wc.width = options_.width;
    wc.height = options_.height;
    wc.fullscreen = options_.fullscreen;
    wc.pauseOnFocusLoss = options_.pauseOnFocusLoss;
    wc.screenshotDirectory = p.dataDir;
    WindowOpenResult opened = Window::Open(wc);
    p.window = std::move(opened.window);
    p.windowError = std::move(opened.error);
  }

  EngineSystemsConfig sc;
  // Headless runs sound the same on every machine; a window plays on the sound device.
  sc.audio = p.window ? AudioBackend::OpenAl : AudioBackend::Silent;
  sc.screenshotDirectory = p.dataDir;
  sc.navCacheDirectory = p.dataDir / "navcache";
  sc.headlessScreenSize = kHeadlessScreenSize;
  if (options_.headless && options_.sizeGiven)
    sc.headlessScreenSize = Vec2(static_cast<float>(options_.width), static_cast<float>(options_.height));
  p.systems = std::make_unique<EngineSystems>(e, sc);
  e.time().vSyncCount = options_.vsync ? 1 : 0;

  RegisterScenes(e);
  // Over every scene: the notice that progress is not being saved, and the save's retries.
  e.persistentScene().CreateObject("SaveNotice").Add<SaveNotice>();
}

Game::~Game() {
  Close();
}

const std::string& Game::refused() const { return parts_->refused; }

int Game::Close() {
  Parts& p = *parts_;
  if (p.closed) return 0;
  p.closed = true;
  p.systems.reset();
  p.engine.reset();  // the components end here; some of them write the store
  int rc = 0;
  if (p.store) {
    bool saved = false;
    for (int attempt = 1; attempt <= kQuitSaveAttempts && !saved; ++attempt) {
      saved = p.store->Save();
      // A full disk or a busy file may clear in a moment; the player is leaving, so briefly.
      if (!saved && attempt < kQuitSaveAttempts) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (!saved) {
      const std::string why = "progress could not be saved at quit: " + p.store->status().detail;
      log::Error(why);
      if (options_.quiet) std::cerr << "patrolcity: " << why << "\n";
      rc = kExitNotSaved;
    }
    p.store.reset();
  }
  log::Info("Patrol City stopped");
  log::CloseLogFile();
  return rc;
}

Engine& Game::engine() { return *parts_->engine; }

int Game::RunHeadless() {
  if (!parts_->refused.empty()) return 2;
  // The frame time is checked where it is used, whatever parsed it.
  if (!FrameTimeInRange(options_.frameTime)) {
    log::Errorf("the frame time {} s is outside {} to {} s", options_.frameTime, kMinFrameTime,
                kMaxFrameTime);
    return 2;
  }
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

EngineSystems& Game::systems() { return *parts_->systems; }

int Game::RunWindowed() {
  Parts& p = *parts_;
  if (!p.refused.empty()) return 2;
  Engine& e = engine();
  const std::string first = options_.scene.empty() ? StartSceneName() : options_.scene;
  if (!e.HasScene(first)) {
    log::Errorf("no scene named '{}'", first);
    return 2;
  }
  if (!p.window && !p.systems->window()) {
    const std::string why = p.windowError.empty() ? "No window was opened." : p.windowError;
    log::Error(why);
    // Said plainly even when the log is not echoed: this is the whole answer to the player.
    if (options_.quiet) std::cerr << "patrolcity: " << why << "\n";
    return 2;
  }
  if (p.window && !p.systems->StartDrawing(std::move(p.window))) return 2;
  e.LoadScene(first);
  RunLoopOptions loop;
  if (options_.frames > 0) loop.maxFrames = options_.frames;
  const RunLoopResult run = pc::RunWindowed(e, *p.systems->window(), loop);
  log::Infof("window closed after {} frames", run.frames);
  return 0;
}

}  // namespace pc
