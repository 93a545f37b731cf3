#include "runtime/Game.hpp"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/DeviceServices.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/ScreenSize.hpp"
#include "engine/platform/RunWindowed.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Png.hpp"
#include "engine/store/DataDirectory.hpp"
#include "engine/store/SqliteStore.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ScreenNotice.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRenderer.hpp"
#include "game/consent/LocalConsentService.hpp"
#include "game/menu/SettingsManager.hpp"
#include "runtime/ConfigApplier.hpp"
#include "runtime/ContentCheck.hpp"
#include "runtime/CrashHandler.hpp"
#include "runtime/EngineSystems.hpp"
#include "runtime/FakeDeviceSetup.hpp"
#include "runtime/GameConfig.hpp"
#include "runtime/SaveNotice.hpp"
#include "runtime/StartupReport.hpp"
#include "scenes/Scenes.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {

struct Game::Parts {
  GamePaths paths;
  std::unique_ptr<DataDirectoryLock> lock;  // declared first: released after the last save
  std::string refused;
  bool closed = false;
  bool ready = false;
  GameConfig config;
  bool configWritable = true;  // false while a damaged file could not be moved aside
  // Headless runs with a script: the log from the first line of start-up on, handed to
  // the script's runner so that its first `log` shows how the run began.
  std::unique_ptr<LogCapture> startLog;
  std::unique_ptr<SqliteStore> store;
  // A window plays on the real device; a headless run on the fakes, which its script
  // may set (the automation "device" command).
  std::unique_ptr<RealDevice> realDevice;
  std::unique_ptr<HeadlessDevice> fakeDevice;
  std::string setupError;  // why a headless run cannot start; empty when it can
  std::unique_ptr<Engine> engine;
  std::unique_ptr<LocalConsentService> consent;  // the engine's ConsentService
  std::unique_ptr<EngineSystems> systems;        // goes before the engine
  std::unique_ptr<ConfigApplier> applier;        // likewise
  NoticeBanner* notice = nullptr;                // kept across scene loads; dies with the engine
  // Windowed runs: the window opened at set-up (handed to the systems in RunWindowed),
  // or why it could not be opened.
  std::unique_ptr<Window> window;
  std::string windowError;
};

const char* StartSceneName() {
  return "Intro";
}

namespace {

// A windowed run's log notes its frame rate this often (seconds of real time): what a
// player's log says about how the game ran, at six lines a minute.
constexpr double kFrameRateLogSeconds = 10.0;

// Taken while the program's statics are made, before main: the start a player waits from.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();
std::chrono::steady_clock::time_point ProcessStart() {
  return kProcessStart;
}

// A set-up failure the player must see: the log, standard error (even with --quiet), and
// in a window a message box (not for scripted runs, which nobody is there to close).
void ShowStartupError(const Options& o, const std::string& text) {
  log::Error(text);
  if (o.quiet) std::cerr << "patrolcity: " << text << "\n";
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!o.headless && o.frames < 0 && display)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Patrol City cannot start", text.c_str(),
                             nullptr);
}

std::filesystem::path BinaryDirectory() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::filesystem::path dir(base);
  SDL_free(base);
  return dir;
}

// Finds and checks the content; false (with the error shown) when the game cannot run.
bool SetUpContent(const Options& o) {
  const ContentSearch found = FindContentDirectory(BinaryDirectory());
  if (found.directory.empty()) {
    std::string text = "The game's content (its data/ folder) was not found. Looked in:";
    for (const std::string& t : found.tried) text += "\n  " + t;
    text += "\nReinstall the game, or set PATROLCITY_CONTENT_DIR to the content directory.";
    ShowStartupError(o, text);
    return false;
  }
  const std::vector<std::string> problems = CheckContent(found.directory);
  if (!problems.empty()) {
    std::string text =
        fmt::format("The game's content in {} is incomplete or damaged:", found.directory.string());
    for (const std::string& p : problems) text += "\n  " + p;
    text += "\nReinstall the game to restore it.";
    ShowStartupError(o, text);
    return false;
  }
  SetContentDirectory(found.directory);
  log::Infof("Content: {} ({})", found.directory.string(), found.origin);
  return true;
}

GameConfig LoadPlayerConfig(const GamePaths& paths, bool& writable) {
  const ConfigLoad loaded = LoadConfig(paths.configFile());
  switch (loaded.status) {
    case ConfigLoad::Status::Missing:
      log::Infof("Config: {} not found; the defaults are used", paths.configFile().string());
      break;
    case ConfigLoad::Status::Loaded:
      log::Infof("Config: {}", paths.configFile().string());
      for (const std::string& w : loaded.warnings) log::Warningf("Config: {}", w);
      break;
    case ConfigLoad::Status::Damaged:
      if (loaded.keptAside.empty()) {
        writable = false;
        log::Errorf("Config: {} is damaged ({}); the defaults are used and the file is left alone",
                    paths.configFile().string(), loaded.problem);
      } else {
        log::Warningf("Config: {} was damaged ({}); it is kept as {} and the defaults are used",
                      paths.configFile().string(), loaded.problem, loaded.keptAside.string());
      }
      break;
  }
  return loaded.config;
}

// The notice banner, on a canvas over every scene's (ScreenNotice.hpp).
NoticeBanner* BuildNoticeBanner(Engine& e) {
  Scene& s = e.activeScene();
  SceneObject& canvas = kit::ScreenCanvas(s, "NoticeCanvas", 1000);
  canvas.Get<Canvas>()->scaler.referenceResolution = Vec2(1920.f, 1080.f);
  canvas.Get<Canvas>()->scaler.matchWidthOrHeight = 0.5f;
  SceneObject& banner = kit::Panel(s, canvas, "Notice", Vec2(0.5f, 1.f), Vec2(0.f, -300.f),
                                   Vec2(1000.f, 100.f), Color{0.55f, 0.12f, 0.1f, 0.94f});
  banner.Get<UiImage>()->raycastTarget = false;  // it never blocks what lies below
  Text& text = kit::Label(s, banner, "Text", "", Vec2(0.5f), Vec2(0.f), Vec2(960.f, 90.f), 36.f);
  NoticeBanner& n = banner.Add<NoticeBanner>();
  n.text = &text;
  banner.SetActive(false);
  e.KeepAcrossLoads(canvas);
  return &n;
}

// A crash on purpose, from a function of its own so the report has a name to show.
// Not instrumented: under UBSan the null store would be reported (and aborted) before it faults.
[[gnu::noinline, gnu::no_sanitize_undefined]] void CrashOnPurpose() {
  log::Warning("--crash-test: crashing on purpose");
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
}

}  // namespace

Game::Game(Options options) : options_(std::move(options)), parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  if (options_.headless && !options_.script.empty()) p.startLog = std::make_unique<LogCapture>();
  log::SetEchoToStderr(!options_.quiet);
  p.paths = ResolvePaths(options_);
  std::error_code ec;
  std::filesystem::create_directories(p.paths.data, ec);
  if (ec)
    log::Errorf("cannot create the data directory {}: {}", p.paths.data.string(), ec.message());
  // One game per data directory: a second one would write over the first one's progress.
  DataDirectoryLock::Result held = DataDirectoryLock::Acquire(p.paths.data);
  if (held.heldByOther) {
    p.refused = held.error + "; close it first, or start this one with another --data-dir";
    log::Error(p.refused);  // not into the log file, which is the other game's
    if (options_.quiet) std::cerr << "patrolcity: " << p.refused << "\n";
    p.closed = true;
    return;
  }
  p.lock = std::move(held.lock);
  log::OpenLogFile(p.paths.logFile());
  if (!p.lock)
    log::Warningf("{}; a second game on this directory could not be refused", held.error);
  LogStartupReport();
  log::Infof("Data directory {}; config {}; cache {}", p.paths.data.string(),
             p.paths.configFile().string(), p.paths.navCache().string());
  InstallCrashHandler({p.paths.data, p.paths.logFile(), GameVersion()});
  if (auto report = TakeLastCrashReport(p.paths.data)) {
    log::Warningf("The last run crashed; its report is {}", report->string());
    if (options_.quiet)
      std::cerr << "patrolcity: the last run crashed; its report is " << report->string() << "\n";
  }
  if (!SetUpContent(options_)) return;
  // A window will draw the UI: its font atlas bakes on a worker while the window opens.
  if (!options_.headless) UiRenderer::PrepareFonts();

  p.config = LoadPlayerConfig(p.paths, p.configWritable);
  if (!options_.headless) FillWindowOptions(options_, p.config.window);

  p.store = SqliteStore::Open(p.paths.data / kSaveFileName);
  if (options_.headless) {
    // The fake clock runs on the engine's real time: frames times the frame time.
    Parts* parts = &p;
    p.fakeDevice = std::make_unique<HeadlessDevice>(HeadlessDevice::kDefaultClockStart, [parts] {
      return parts->engine ? parts->engine->time().unscaledTime : 0.0;
    });
    p.setupError =
        ApplyFakeDeviceEnvironment(*p.fakeDevice, [](const char* n) { return std::getenv(n); });
  } else {
    p.realDevice = MakeRealDevice();
  }

  const uint64_t seed = options_.seed.value_or(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  p.engine = std::make_unique<Engine>(EngineConfig{.seed = seed});
  Engine& e = *p.engine;
  e.SetStore(p.store.get());
  DeviceServices dev = p.fakeDevice ? p.fakeDevice->Services() : p.realDevice->Services();
  e.SetService<SystemLanguage>(&dev.language);
  e.SetService<UtcClock>(&dev.clock);
  e.SetService<NetworkReachability>(&dev.network);
  e.SetService<NetworkWatch>(&dev.networkWatch);
  e.SetService<LinkOpener>(&dev.links);
  e.SetService<AdvertisingService>(&dev.ads);
  p.consent = std::make_unique<LocalConsentService>(e, dev.consentRules);
  e.SetService<ConsentService>(p.consent.get());
  e.SetService<HeadlessDevice>(p.fakeDevice.get());
  SetCurrentCulture(DeviceCulture(dev.language));

  if (!options_.headless) {
    // The window first: without a display there is nothing to play, and no sound device
    // needs opening either.
    WindowConfig wc;
    wc.width = options_.width;
    wc.height = options_.height;
    wc.fullscreen = options_.fullscreen;
    wc.pauseOnFocusLoss = options_.pauseOnFocusLoss;
    wc.screenshotDirectory = p.paths.data;
    if (PngRead icon = ReadPng(ContentPath("icons/patrolcity.png"))) {
      wc.iconWidth = icon.image.width;
      wc.iconHeight = icon.image.height;
      wc.iconRgba = std::move(icon.image.rgba);
    } else {
      log::Warningf("The window icon could not be read: {}", icon.error);
    }
    if (p.config.window.x && p.config.window.y)
      wc.position = glm::ivec2(*p.config.window.x, *p.config.window.y);
    WindowOpenResult opened = Window::Open(wc);
    p.window = std::move(opened.window);
    p.windowError = std::move(opened.error);
    log::Infof("Video driver: {}", VideoDriverName());
  } else {
    log::Info("Video driver: none (headless); GL starts off-screen at the first screenshot");
  }

  EngineSystemsConfig sc;
  // Headless runs sound the same on every machine; a window plays on the sound device.
  sc.audio = p.window ? AudioBackend::OpenAl : AudioBackend::Silent;
  sc.screenshotDirectory = p.paths.data;
  sc.navCacheDirectory = p.paths.navCache();
  sc.navPrebuiltDirectories = PrebuiltNavDirectories(ContentDirectory());
  sc.headlessScreenSize = kHeadlessScreenSize;
  if (options_.headless && options_.sizeGiven)
    sc.headlessScreenSize =
        Vec2(static_cast<float>(options_.width), static_cast<float>(options_.height));
  sc.onRendererStarted = [](Engine& engine, Renderer&) {
    SettingsManager::ApplyStoredRenderQuality(engine);
  };
  p.systems = std::make_unique<EngineSystems>(e, sc);
  e.time().vSyncCount = options_.vsync ? 1 : 0;
  ApplyControlSettings(p.config.controls, p.systems->input().controls());
  p.applier = std::make_unique<ConfigApplier>(e, p.config.camera);

  RegisterScenes(e);
  // Over every scene: the notice that progress is not being saved, and the save's retries.
  e.persistentScene().CreateObject("SaveNotice").Add<SaveNotice>();
  p.notice = BuildNoticeBanner(e);
  e.SetService<ScreenNotice>(p.notice);
  p.ready = true;
}

Game::~Game() {
  Close();
}

const std::string& Game::refused() const {
  return parts_->refused;
}

int Game::Close() {
  Parts& p = *parts_;
  if (p.closed) return 0;
  p.closed = true;
  if (p.engine) p.engine->SetService<ScreenNotice>(nullptr);
  p.applier.reset();
  p.systems.reset();
  p.engine.reset();  // the components end here; some of them write the store
  p.consent.reset();
  int rc = 0;
  if (p.store) {
    bool saved = false;
    for (int attempt = 1; attempt <= kQuitSaveAttempts && !saved; ++attempt) {
      saved = p.store->Save();
      // A full disk or a busy file may clear in a moment; the player is leaving, so briefly.
      if (!saved && attempt < kQuitSaveAttempts)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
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

bool Game::ready() const {
  return parts_->ready;
}
Engine& Game::engine() {
  return *parts_->engine;
}
const GamePaths& Game::paths() const {
  return parts_->paths;
}

int Game::RunHeadless() {
  if (!parts_->refused.empty()) return 2;
  // The frame time is checked where it is used, whatever parsed it.
  if (!FrameTimeInRange(options_.frameTime)) {
    log::Errorf("the frame time {} s is outside {} to {} s", options_.frameTime, kMinFrameTime,
                kMaxFrameTime);
    return 2;
  }
  Engine& e = engine();
  if (!parts_->setupError.empty()) {
    log::Error(parts_->setupError);
    return 2;
  }
  const std::string first = options_.scene.empty() ? StartSceneName() : options_.scene;
  if (!e.HasScene(first)) {
    log::Errorf("no scene named '{}'", first);
    return 2;
  }
  e.LoadScene(first);
  e.Frame(options_.frameTime);
  if (options_.crashTest) CrashOnPurpose();
  if (options_.script.empty()) {
    e.RunFrames(static_cast<int>(options_.frames), options_.frameTime);
    return 0;
  }
  ScriptRunner runner(e, std::cout, options_.frameTime, std::move(parts_->startLog));
  if (options_.script == "-") return runner.Run(std::cin) > 0 ? 1 : 0;
  std::ifstream in(options_.script);
  if (!in) {
    log::Errorf("cannot read the automation script '{}'", options_.script);
    return 2;
  }
  return runner.Run(in) > 0 ? 1 : 0;
}

EngineSystems& Game::systems() {
  return *parts_->systems;
}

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
  // The first scene is built (in a frame of its own, before anything draws), so that the
  // first frame the window shows is of it and not of an empty scene. The renderer picks up
  // the scene's cameras, lights and meshes when it joins.
  e.LoadScene(first);
  e.Frame(e.time().fixedDeltaTime);
  if (p.window && !p.systems->StartDrawing(std::move(p.window))) return 2;
  if (options_.crashTest) CrashOnPurpose();
  RunLoopOptions loop;
  if (options_.frames > 0) loop.maxFrames = options_.frames;
  loop.frameRateLogSeconds = kFrameRateLogSeconds;
  // How long the player looked at an empty window: the first presented frame, which draws
  // the first scene.
  bool drawnLogged = false;
  loop.afterPresent = [&](int64_t) {
    if (drawnLogged || e.activeSceneName() != first) return;
    drawnLogged = true;
    log::Infof(
        "First frame of '{}' drawn {:.0f} ms after the start", first,
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ProcessStart())
            .count());
  };
  const RunLoopResult run = pc::RunWindowed(e, *p.systems->window(), loop);
  log::Infof("window closed after {} frames", run.frames);

  // Remember the window as the player left it; what the command line set stays as the
  // file had it.
  const Window& w = *p.systems->window();
  WindowSettings& ws = p.config.window;
  if (!options_.fullscreenGiven) ws.fullscreen = w.fullscreen();
  if (!w.fullscreen()) {
    if (!options_.widthGiven) ws.width = w.windowSize().x;
    if (!options_.heightGiven) ws.height = w.windowSize().y;
    const glm::ivec2 at = w.position();
    ws.x = at.x;
    ws.y = at.y;
  }
  if (!options_.vsyncGiven) ws.vsync = e.time().vSyncCount > 0;
  if (!options_.pauseOnFocusLossGiven) ws.pauseOnFocusLoss = w.pauseOnFocusLoss();
  if (p.configWritable && SaveConfig(p.paths.configFile(), p.config))
    log::Infof("Config: saved to {}", p.paths.configFile().string());
  return 0;
}

}  // namespace pc
