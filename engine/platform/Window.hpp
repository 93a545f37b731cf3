#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, or, off-screen, a GL
// context with no window at all (see OffscreenContext). Owns the event pump and reports
// the size the game draws at. Main thread only; the GL context is current on the thread
// that opened the window for the window's whole life.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Platform.hpp"
#include "engine/platform/WindowConfig.hpp"

union SDL_Event;
struct SDL_Window;

namespace pc {

class Engine;
class OffscreenContext;
class Window;

struct WindowOpenResult {
  std::unique_ptr<Window> window;  // null on failure
  std::string error;               // why, in words for the player; empty on success
  explicit operator bool() const { return window != nullptr; }
};

using EventListener = std::function<void(const SDL_Event&)>;

class Window final : public ScreenInfo {
 public:
  // Expected failures (no display, no GL 3.3) come back as an error text; a text for a
  // missing display suggests the headless mode.
  static WindowOpenResult Open(const WindowConfig& config);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Registers the window as the engine's ScreenInfo (taken back by the destructor, so the
  // engine must outlive the window).
  void Install(Engine& engine);

  // --- Size ---
  // Pixels the game draws (the drawable; the off-screen image).
  glm::ivec2 drawableSize() const { return drawable_; }
  // Window units, the space SDL's mouse and touch events use (equal to the drawable size
  // unless the screen is high-DPI).
  glm::ivec2 windowSize() const { return windowSize_; }
  // Drawable pixels per window unit along x and y.
  glm::vec2 pixelScale() const;
  Vec2 ScreenSize() const override { return Vec2(drawable_); }
  // Off-screen: changes the image size (the renderer follows at its next frame).
  // Windowed: asks SDL for a new window size.
  void Resize(int width, int height);
  void SetFullscreen(bool on);
  // The window's top-left corner on the screen, in screen units ({0, 0} off-screen).
  glm::ivec2 position() const;
  bool fullscreen() const { return fullscreen_; }

  // --- Kind ---
  bool offscreen() const { return config_.offscreen; }
  // Which context was made: "sdl", "egl-surfaceless", "egl-device" or "sdl-hidden".
  const std::string& backend() const { return backend_; }
  // True when drawing to framebuffer 0 shows on screen (a visible window).
  bool hasDefaultFramebuffer() const { return !config_.offscreen; }
  // For the UI layer's SDL backend; null for the EGL off-screen contexts.
  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return glContext_; }
  const WindowConfig& config() const { return config_; }

  // --- Events ---
  // Reads every pending SDL event, handles quit, resize and focus, then hands each one to
  // the listeners in the order they were added. Works off-screen too (events pushed with
  // SDL_PushEvent arrive), so input can be tested without a display.
  void PumpEvents();
  // Handles one event as PumpEvents would (for tests and for events made up in code).
  void Dispatch(const SDL_Event& e);
  int AddEventListener(EventListener listener);  // returns an id for RemoveEventListener
  void RemoveEventListener(int id);

  bool closeRequested() const { return closeRequested_; }
  void RequestClose() { closeRequested_ = true; }
  bool focused() const { return focused_; }
  bool pauseOnFocusLoss() const { return config_.pauseOnFocusLoss; }
  void SetPauseOnFocusLoss(bool on) { config_.pauseOnFocusLoss = on; }
  // The windowed loop skips simulation while this holds.
  bool simulationPaused() const { return config_.pauseOnFocusLoss && !focused_; }

  // --- Presenting ---
  // Shows the drawn frame. `vSyncCount` follows Time::vSyncCount (0 off, n: every n-th
  // vertical blank); the swap interval is changed only when the value changes.
  // Off-screen there is nothing to show and this only flushes.
  void Present(int vSyncCount);
  // The swap interval in force (-1 before the first Present or when SDL refused).
  int swapInterval() const { return swapInterval_; }

 private:
  explicit Window(const WindowConfig& config);
  std::string OpenVisible();
  std::string OpenOffscreen();
  void SetIcon();
  void RefreshSize();

  WindowConfig config_;
  std::string backend_;
  SDL_Window* window_ = nullptr;
  void* glContext_ = nullptr;  // SDL_GLContext
  std::unique_ptr<OffscreenContext> egl_;
  uint32_t sdlSubsystems_ = 0;  // what this window initialised, to quit again
  glm::ivec2 drawable_{0};
  glm::ivec2 windowSize_{0};
  bool fullscreen_ = false;
  bool focused_ = true;
  bool closeRequested_ = false;
  int swapInterval_ = -1;
  int requestedInterval_ = -2;
  struct Listener {
    int id;
    EventListener fn;
  };
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
  Engine* installedIn_ = nullptr;
};

}  // namespace pc
