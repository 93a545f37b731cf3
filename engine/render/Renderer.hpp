#pragma once
// The forward renderer: an engine system whose Render hook draws every enabled camera's
// view of the live scenes into an off-screen framebuffer, then the overlays (the UI), and
// finally copies the frame to the window. Keeping the frame in its own framebuffer is
// what lets ScreenCapture read the last frame back at any time, overlay included.
//
// Quality (RenderQuality): with multisampling or a render scale under 100 % the cameras
// draw into a scene framebuffer of the scaled size, which is resolved and stretched into
// the frame's window-sized framebuffer before the overlays; at full scale without
// multisampling they draw into the frame's own. Overlays and screenshots are always at
// the window's size.
//
// Lighting: Lambert diffuse and Blinn-Phong highlights from one sun, the ambient colour,
// and up to `maxLightsPerDraw` spot and point lights per draw: those whose range reaches
// the draw's bounds, nearest to the camera first. Then distance fog.
//
// Batching: every (mesh, material) pair is one instanced draw per camera, with a matrix
// and a colour per instance; instances outside the view are culled on the CPU first.
//
// Threading: main thread only, with the window's GL context current. The Window must
// outlive the Renderer (GL objects are deleted in its destructor).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/core/Platform.hpp"
#include "engine/render/RenderQuality.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/RenderStats.hpp"
#include "engine/render/Texture.hpp"

namespace pc {

class Camera;
class Light;
class MeshRenderer;
class Window;

struct RendererConfig {
  // The quality the renderer starts with (SetQuality changes it): multisampling of the
  // scene framebuffer (0 or 1: none, up to 4) and the render scale in percent (50 to 100).
  // 4 samples look clean on a GPU; the software rasteriser used off-screen pays for every
  // sample.
  int msaaSamples = 4;
  int renderScalePercent = 100;
  int maxLightsPerDraw = 8;  // at most kMaxLightsPerDraw
};

class Renderer final : public EngineSystem, public ScreenCapture {
 public:
  static constexpr int kMaxLightsPerDraw = 8;  // the shaders' array size

  // Compiles the shaders (a failure is logged; what needs that shader is not drawn).
  explicit Renderer(Window& window, RendererConfig config = {});
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Adds the renderer to the engine's systems and registers it as the Renderer,
  // ScreenCapture and RenderSettings services. Cameras, lights and mesh renderers that are
  // already enabled are picked up here; later ones register themselves when enabled.
  // The engine must outlive the renderer (the destructor takes the services back).
  void Install(Engine& engine);

  RenderSettings& settings() { return settings_; }
  const RenderStats& stats() const { return stats_; }
  // The stats as named values, for automation queries.
  void Inspect(Inspection& out) const;
  bool shadersReady() const;  // every shader compiled

  // From the next frame on, the scene is drawn at `quality` (normalised first).
  void SetQuality(RenderQuality quality);
  RenderQuality quality() const { return quality_; }
  // The driver's GL_RENDERER, read once when the renderer was made.
  const std::string& glRenderer() const { return glRenderer_; }
  // The last frame's 3D framebuffer: its pixel size and the samples the driver gave.
  glm::ivec2 sceneSize() const;
  int sceneSamples() const;

  // Called after the 3D pass of every frame with the frame's framebuffer bound, the full
  // viewport set and the GL context current; `width` x `height` in pixels. Overlays run in
  // the order added. Returns an id for RemoveOverlay.
  int AddOverlay(std::function<void(int width, int height)> draw);
  void RemoveOverlay(int id);

  // ScreenCapture: the last drawn frame as an RGB PNG (directories are made as needed).
  bool SaveScreenshot(const std::filesystem::path& png) override;
  // The last drawn frame, top row first; empty when nothing has been drawn yet.
  Image ReadFrame();
  bool hasFrame() const { return frameDrawn_; }

  // EngineSystem.
  void Render(Engine& engine) override;
  // Draws one frame outside the engine's loop (tests, tools).
  void DrawFrame();

  // Registration, called by the components when they are enabled and disabled.
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(Light& l);
  void Remove(Light& l);

 private:
  template <class T>
  void RegisterIn(std::vector<T*>& list, T& item);
  template <class T>
  void UnregisterFrom(std::vector<T*>& list, T& item);
  template <class T>
  static void ForgetAll(std::vector<T*>& list);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  Window& window_;
  RendererConfig config_;
  RenderQuality quality_;
  std::string glRenderer_;
  RenderSettings settings_;
  RenderStats stats_;
  Engine* engine_ = nullptr;
  bool frameDrawn_ = false;

  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  struct Overlay {
    int id;
    std::function<void(int, int)> draw;
  };
  std::vector<Overlay> overlays_;
  int nextOverlayId_ = 1;
};

}  // namespace pc
