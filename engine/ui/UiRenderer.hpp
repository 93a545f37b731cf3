#pragma once
// Draws the canvases with Dear ImGui's OpenGL 3 backend, as an overlay after the 3D pass.
// ImGui is used only to draw: pointer and keyboard input reach the widgets through the
// InputSystem and the EventSystem, so the UI behaves the same with and without a window.
//
// Draw() needs the GL context current; the first call sets up ImGui's context, the font
// atlas (UiFont.hpp, baked at a few sizes) and the backend's GL objects. Paint() walks the
// same widgets without GL, for tests. Main thread only; destroy it while the GL context
// is still current (it frees GL objects), before the EventSystem.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/ui/UiPainter.hpp"

struct ImGuiContext;

namespace pc {

class EventSystem;

// What the last Draw cost.
struct UiDrawStats {
  int64_t drawCalls = 0;  // glDrawElements calls of the overlay
  int64_t triangles = 0;
};

class UiRenderer {
 public:
  explicit UiRenderer(EventSystem& events);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Draws every canvas into the bound framebuffer, `width` x `height` pixels.
  void Draw(int width, int height);
  // Hooks Draw into a renderer's overlays: anything with
  // `int AddOverlay(std::function<void(int, int)>)` and `void RemoveOverlay(int)`, such as
  // pc::Renderer. The overlay is removed again on destruction, so the renderer must
  // outlive this.
  template <class OverlayHost>
  void Attach(OverlayHost& host) {
    Detach();
    const int id = host.AddOverlay([this](int width, int height) { Draw(width, height); });
    detach_ = [&host, id] { host.RemoveOverlay(id); };
  }
  void Detach();

  // Starts baking the font atlas on a worker thread (it needs no GL), so that the first
  // frame that draws the UI finds it made: a windowed start calls this before it opens the
  // window, which takes about as long. The next renderer to set up takes that atlas; a
  // renderer that finds none bakes its own at its first Draw. Call after the content
  // directory is set (the font reference is read from it).
  static void PrepareFonts();

  // Every active graphic in draw order, to any painter.
  void Paint(UiPainter& painter) const;

  // Set up and usable (false before the first Draw, or when set-up failed).
  bool ready() const { return ready_; }
  const UiDrawStats& stats() const { return stats_; }

 private:
  struct Gpu;
  bool Init();

  EventSystem& events_;
  std::unique_ptr<Gpu> gpu_;
  bool ready_ = false;
  bool failed_ = false;
  UiDrawStats stats_;
  std::function<void()> detach_;
};

}  // namespace pc
