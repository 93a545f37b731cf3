#pragma once
// Every engine system the game runs with, installed on one engine in the order the frame
// needs them (docs/architecture.md, "The frame"):
//
//   input step      PhysicsWorld (interpolated bodies back on their simulated pose), then
//                   InputSystem (queued SDL and automation input), then EventSystem (hit
//                   tests and widget events, which read the applied input and the bodies'
//                   simulated poses)
//   fixed steps     PhysicsWorld (trigger, contact and particle-contact callbacks)
//   systems' frame  PhysicsWorld (smoothed poses), AnimationSystem, ParticleSystemsUpdate,
//                   NavMesh (crowd agents), AudioSystem
//   drawing         Renderer: the 3D cameras, then the UI overlay (UiRenderer)
//
// The engine systems come from InstallEngineSystems (engine/systems), the one installer
// the benchmarks and the test fixtures use too.
//
// Headless and windowed runs use the same set; they differ only in the audio backend and
// in whether anything draws. Drawing starts with StartDrawing (a visible window), or, in
// a headless run, at the first screenshot asked for: an off-screen GL context of the
// screen size the run already uses, so that layouts and pointer positions stay as they
// were. A run with no GL at all keeps going; its screenshots fail with a log line.
//
// The engine's ScreenCapture service is this set's own: a relative screenshot path is
// written under the screenshot directory (the game's data directory).
//
// Destroy the set before the engine (the systems take their services back); the
// components still alive then simply leave the systems. Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.hpp"
#include "engine/core/Platform.hpp"
#include "engine/nav/NavSettings.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/systems/InstallSystems.hpp"

namespace pc {

class AnimationSystem;
class AudioSystem;
class Engine;
class EventSystem;
class InputSystem;
class NavMesh;
class ParticleSystemsUpdate;
class PhysicsWorld;
class UiRenderer;
class Window;

struct EngineSystemsConfig {
  // OpenAl in a window (it falls back to Silent without a sound device); headless runs
  // use Silent or Capture so that they are the same on every machine.
  AudioBackend audio = AudioBackend::Silent;
  // Where relative screenshot paths go; empty: they are taken as given.
  std::filesystem::path screenshotDirectory;
  // Where the navigation mesh keeps its build cache; empty: no cache file.
  std::filesystem::path navCacheDirectory;
  // Read-only directories of the meshes made when the game was built, looked in first
  // (PrebuiltNavDirectories); empty: every first start builds the mesh.
  std::vector<std::filesystem::path> navPrebuiltDirectories;
  // Headless: the screen size of the run. A ScreenInfo service of this size is set at
  // once, and an off-screen target of the same size is made for the first screenshot.
  Vec2 headlessScreenSize{1920.f, 1080.f};
  // The renderer; multisampling is cut to none off-screen, where the software
  // rasteriser pays for every sample.
  RendererConfig renderer;
  // Called once the renderer has joined the engine (a window's, or a headless run's at
  // its first screenshot, before that frame is drawn): the player's render quality.
  std::function<void(Engine&, Renderer&)> onRendererStarted;
};

// The navigation settings the game runs with (its agent types), less the directories: the
// game and the tool that makes its meshes at build time must agree on them, or the meshes
// made then would not match the game's key.
NavMeshSettings GameNavSettings();

class EngineSystems final : public ScreenCapture {
 public:
  EngineSystems(Engine& engine, const EngineSystemsConfig& config);
  ~EngineSystems() override;
  EngineSystems(const EngineSystems&) = delete;
  EngineSystems& operator=(const EngineSystems&) = delete;

  // Draws into `window` from the next frame on: the window becomes the ScreenInfo, its
  // events feed the input, and the renderer with the UI overlay joins the frame. The set
  // keeps the window. False (and an error line) when the renderer's shaders do not
  // compile; the run then goes on without drawing.
  bool StartDrawing(std::unique_ptr<Window> window);
  // Opens the off-screen target (headless) unless drawing has started; false when no GL
  // context can be made here.
  bool StartOffscreenDrawing();
  bool drawing() const { return renderer_ != nullptr; }

  // ScreenCapture: a headless run starts drawing here and draws the current frame first.
  bool SaveScreenshot(const std::filesystem::path& png) override;
  // Where SaveScreenshot writes `png`.
  std::filesystem::path ScreenshotPath(const std::filesystem::path& png) const;

  Engine& engine() const { return engine_; }
  InputSystem& input() const { return *set_.input; }
  EventSystem& events() const { return *set_.events; }
  PhysicsWorld& physics() const { return *set_.physics; }
  AnimationSystem& animation() const { return *set_.animation; }
  ParticleSystemsUpdate& particles() const { return *set_.particles; }
  NavMesh& nav() const { return *set_.nav; }
  AudioSystem& audio() const { return *set_.audio; }
  // Null until drawing starts.
  Window* window() const { return window_.get(); }
  Renderer* renderer() const { return renderer_.get(); }
  UiRenderer* uiRenderer() const { return ui_.get(); }

 private:
  struct FixedScreen final : ScreenInfo {
    Vec2 size;
    Vec2 ScreenSize() const override { return size; }
  };

  Engine& engine_;
  EngineSystemsConfig config_;
  FixedScreen headlessScreen_;
  bool offscreenFailed_ = false;

  EngineSystemSet set_;
  // Drawing: the window outlives the renderer, the renderer the UI overlay.
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<UiRenderer> ui_;
};

}  // namespace pc
