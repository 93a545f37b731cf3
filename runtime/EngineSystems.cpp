#include "runtime/EngineSystems.hpp"

#include "engine/anim/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/particles/ParticleSystemsUpdate.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/Window.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiRenderer.hpp"

namespace pc {

NavMeshSettings GameNavSettings() {
  NavMeshSettings s;
  // People (the first, every agent's default) and cars, which keep further from walls.
  s.agentTypes = {NavAgentType::Human(), NavAgentType::Car()};
  return s;
}

EngineSystems::EngineSystems(Engine& engine, const EngineSystemsConfig& config)
    : engine_(engine), config_(config) {
  headlessScreen_.size = config_.headlessScreenSize;
  engine_.SetService<ScreenInfo>(&headlessScreen_);

  // The frame's order comes from the systems' stages (InstallEngineSystems).
  EngineSystemChoice choice;
  choice.navSettings = GameNavSettings();
  choice.navSettings.cacheDirectory = config_.navCacheDirectory;
  choice.navSettings.prebuiltDirectories = config_.navPrebuiltDirectories;
  choice.audioBackend = config_.audio;
  set_ = InstallEngineSystems(engine_, choice);
  engine_.SetService<ScreenCapture>(this);
}

EngineSystems::~EngineSystems() {
  if (engine_.service<ScreenCapture>() == this) engine_.SetService<ScreenCapture>(nullptr);
  // The overlay and the renderer free GL objects while the window's context lives; the
  // input (its controllers closed, its listener removed) goes before the window.
  ui_.reset();
  renderer_.reset();
  set_.Reset();
  window_.reset();
  if (engine_.service<ScreenInfo>() == &headlessScreen_) engine_.SetService<ScreenInfo>(nullptr);
}

bool EngineSystems::StartDrawing(std::unique_ptr<Window> window) {
  if (renderer_) {
    log::Warning("the game already draws into a window");
    return false;
  }
  RendererConfig rc = config_.renderer;
  if (window->offscreen()) rc.msaaSamples = 0;
  auto renderer = std::make_unique<Renderer>(*window, rc);
  if (!renderer->shadersReady()) {
    log::Error("the renderer's shaders did not compile; nothing will be drawn");
    return false;
  }
  window_ = std::move(window);
  window_->Install(engine_);
  set_.input->Listen(*window_);
  if (!window_->offscreen()) set_.input->StartControllerDevices();
  renderer_ = std::move(renderer);
  renderer_->Install(engine_);
  if (config_.onRendererStarted) config_.onRendererStarted(engine_, *renderer_);
  ui_ = std::make_unique<UiRenderer>(*set_.events);
  ui_->Attach(*renderer_);
  // The renderer registered itself as the ScreenCapture; screenshots still go through
  // this set, which knows the screenshot directory.
  engine_.SetService<ScreenCapture>(this);
  return true;
}

bool EngineSystems::StartOffscreenDrawing() {
  if (renderer_) return true;
  if (offscreenFailed_) return false;
  WindowConfig cfg;
  cfg.offscreen = true;
  cfg.width = static_cast<int>(config_.headlessScreenSize.x);
  cfg.height = static_cast<int>(config_.headlessScreenSize.y);
  cfg.screenshotDirectory = config_.screenshotDirectory;
  WindowOpenResult opened = Window::Open(cfg);
  if (!opened) {
    log::Errorf("no off-screen drawing here: {}", opened.error);
    offscreenFailed_ = true;
    return false;
  }
  if (!StartDrawing(std::move(opened.window))) {
    offscreenFailed_ = true;
    return false;
  }
  log::Infof("drawing off-screen at {}x{} ({})", cfg.width, cfg.height, window_->backend());
  return true;
}

std::filesystem::path EngineSystems::ScreenshotPath(const std::filesystem::path& png) const {
  if (png.is_absolute() || config_.screenshotDirectory.empty()) return png;
  return config_.screenshotDirectory / png;
}

bool EngineSystems::SaveScreenshot(const std::filesystem::path& png) {
  if (png.empty()) {
    log::Warning("Screenshot: no file name");
    return false;
  }
  if (!renderer_ && !StartOffscreenDrawing()) return false;
  // A headless run that has only just started drawing has no frame yet: draw the scene
  // as it stands, without advancing any time.
  if (!renderer_->hasFrame()) renderer_->DrawFrame();
  const std::filesystem::path file = ScreenshotPath(png);
  if (!renderer_->SaveScreenshot(file)) return false;
  // Where a relative name went; the caller of an absolute one knows already.
  if (file != png) log::Infof("Screenshot: {}", file.string());
  return true;
}

}  // namespace pc
