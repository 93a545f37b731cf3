/*
 * Opens a visible SDL window, or for off-screen use an EGL context with a hidden SDL window as
 * fallback, then keeps size, focus and close state current. Open runs one of two opening routines,
 * which return an empty string on success and store what they acquire in members, so the
 * destructor can clean up a half-opened object. Afterwards PumpEvents feeds SDL events to
 * Dispatch, which updates the state before it calls the listeners, and Present ends the frame. The
 * off-screen flag decides whether sizes come from SDL or from the values given to Open and Resize.
 */
#include "engine/platform/Window.hpp"

#include "engine/platform/Gl.hpp"  // before SDL, so that the prototypes are declared

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/OffscreenContext.hpp"

namespace pc {
namespace {

constexpr const char* kHeadlessHint =
    "Run with --headless to play without a window (automation and tests use that mode).";

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Null when the current context is 3.3 or newer, else the reason.
std::string CheckGlVersion() {
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Folds the version into one number: 3.2 gives 32 and is refused, 4.0 gives 40 and passes. A
  // context too old to know these queries leaves both values at 0 and is refused too.
  if (major * 10 + minor < 33)
    return fmt::format("OpenGL 3.3 is needed, the driver gives {}.{}", major, minor);
  return {};
}

void LogContext(const std::string& backend) {
  auto str = [](GLenum e) {
    const auto* s = reinterpret_cast<const char*>(glGetString(e));
    return s ? s : "?";
  };
  log::Infof("GL: vendor {}, renderer {}, version {} ({} context)", str(GL_VENDOR),
             str(GL_RENDERER), str(GL_VERSION), backend);
}

// A window placed with its top-left corner here would have that corner on a display.
bool OnSomeDisplay(const glm::ivec2& at) {
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect r;
    // The right and bottom edges are exclusive: on a display 1920 wide starting at 0, x = 1919 is
    // inside and x = 1920 is not.
    if (SDL_GetDisplayBounds(i, &r) == 0 && at.x >= r.x && at.y >= r.y && at.x < r.x + r.w &&
        at.y < r.y + r.h)
      return true;
  }
  return false;
}

}  // namespace

Window::Window(const WindowConfig& config) : config_(config) {}

WindowOpenResult Window::Open(const WindowConfig& config) {
  WindowOpenResult r;
  if (config.width <= 0 || config.height <= 0) {
    r.error = fmt::format("Window size {}x{} is not valid.", config.width, config.height);
    return r;
  }
  // The private constructor rules out std::make_unique. On failure w is dropped here, and its
  // destructor releases whatever the opening routine had acquired.
  std::unique_ptr<Window> w(new Window(config));
  r.error = config.offscreen ? w->OpenOffscreen() : w->OpenVisible();
  if (r.error.empty()) r.window = std::move(w);
  return r;
}

std::string Window::OpenVisible() {
#if defined(__linux__)
  // SDL_VIDEODRIVER alone is enough to go on, since it can name a driver that needs no display
  // server.
  if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY") && !EnvSet("SDL_VIDEODRIVER"))
    return fmt::format("No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set). {}",
                       kHeadlessHint);
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fmt::format("The display could not be opened ({}). {}", SDL_GetError(), kHeadlessHint);
  sdlSubsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

  // These have to be set before SDL_CreateWindow, which already chooses the pixel format from
  // them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // The renderer draws into its own framebuffer and copies it here; the window's own
  // buffer needs neither depth nor multisampling, but a depth buffer keeps drivers that
  // hand out no depth-less visuals happy.
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (config_.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config_.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (config_.position && OnSomeDisplay(*config_.position)) {
    x = config_.position->x;
    y = config_.position->y;
  }
  window_ = SDL_CreateWindow(config_.title.c_str(), x, y, config_.width, config_.height, flags);
  if (!window_)
    return fmt::format("The window could not be created ({}). {}", SDL_GetError(), kHeadlessHint);
  SetIcon();
  glContext_ = SDL_GL_CreateContext(window_);
  if (!glContext_)
    return fmt::format("No OpenGL 3.3 core context for the window ({}). {}", SDL_GetError(),
                       kHeadlessHint);
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_));
  if (std::string why = CheckGlVersion(); !why.empty())
    return fmt::format("{}. {}", why, kHeadlessHint);
  backend_ = "sdl";
  fullscreen_ = config_.fullscreen;
  // Until the window manager says otherwise a new window counts as focused: an X server
  // without a window manager (Xvfb) never sends the focus event.
  focused_ = true;
  RefreshSize();
  LogContext(backend_);
  return {};
}

void Window::SetIcon() {
  const WindowConfig& c = config_;
  // The byte count must match exactly, or SDL could read past the vector: a 32x32 icon needs 4096
  // bytes. Widening before the multiplication keeps large sizes from overflowing int. The default
  // 0x0 means no icon and leaves here.
  if (c.iconWidth <= 0 || c.iconHeight <= 0 ||
      c.iconRgba.size() !=
          static_cast<std::size_t>(c.iconWidth) * static_cast<std::size_t>(c.iconHeight) * 4)
    return;
  // SDL copies the pixels; the surface only borrows them for the call.
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(c.iconRgba.data()), c.iconWidth,
                                         c.iconHeight, 32, c.iconWidth * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

std::string Window::OpenOffscreen() {
  // Events only (no video): the pump then works without a display.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) sdlSubsystems_ = SDL_INIT_EVENTS;
  // This is the size of the image, not of a window; the hidden window below is only 16x16 and is
  // never asked for its size.
  drawable_ = windowSize_ = {config_.width, config_.height};

  auto egl = OffscreenContext::Create();
  if (egl.context) {
    if (std::string why = CheckGlVersion(); why.empty()) {
      egl_ = std::move(egl.context);
      backend_ = egl.backend;
      LogContext(backend_);
      return {};
    } else {
      egl.error = why;
    }
  }

  // A hidden SDL window: needs an X server (Xvfb will do) but no visible screen.
  std::string sdlWhy;
  if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
    sdlWhy = "no DISPLAY for a hidden window";
  } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    sdlWhy = SDL_GetError();
  } else {
    sdlSubsystems_ |= SDL_INIT_VIDEO;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow(config_.title.c_str(), 0, 0, 16, 16,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // Without a window glContext_ stays null, so the one test below covers both failures.
    if (window_) glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_) {
      sdlWhy = SDL_GetError();
    } else {
      SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_));
      sdlWhy = CheckGlVersion();
    }
  }
  if (sdlWhy.empty()) {
    backend_ = "sdl-hidden";
    LogContext(backend_);
    return {};
  }
  return fmt::format("No off-screen OpenGL 3.3 context could be made ({}; sdl-hidden: {}).",
                     egl.error, sdlWhy);
}

Window::~Window() {
  // Another window may have been installed since, and its registration must be left alone.
  if (installedIn_ && installedIn_->service<ScreenInfo>() == this)
    installedIn_->SetService<ScreenInfo>(nullptr);
  // Reset by hand because members are destroyed only after this body, when the SDL subsystems have
  // already been quit. Below, the context goes before its window and the subsystems go last.
  egl_.reset();
  if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
  if (window_) SDL_DestroyWindow(window_);
  if (sdlSubsystems_) SDL_QuitSubSystem(sdlSubsystems_);
}

void Window::Install(Engine& engine) {
  engine.SetService<ScreenInfo>(this);
  installedIn_ = &engine;
}

glm::vec2 Window::pixelScale() const {
  // Avoids a division by zero. With a 2560x1440 drawable in a 1280x720 window the result is {2,
  // 2}.
  if (windowSize_.x <= 0 || windowSize_.y <= 0) return {1.f, 1.f};
  return glm::vec2(drawable_) / glm::vec2(windowSize_);
}

void Window::RefreshSize() {
  // Off-screen, OpenOffscreen and Resize own the sizes; asking SDL would fetch the hidden window's
  // size or have no window to ask.
  if (config_.offscreen) return;
  SDL_GetWindowSize(window_, &windowSize_.x, &windowSize_.y);
  SDL_GL_GetDrawableSize(window_, &drawable_.x, &drawable_.y);
}

void Window::Resize(int width, int height) {
  if (width <= 0 || height <= 0) {
    log::Warningf("Window: ignoring a resize to {}x{}", width, height);
    return;
  }
  if (config_.offscreen) {
    drawable_ = windowSize_ = {width, height};
    return;
  }
  SDL_SetWindowSize(window_, width, height);
  RefreshSize();
}

glm::ivec2 Window::position() const {
  glm::ivec2 at{0};
  if (window_ && !config_.offscreen) SDL_GetWindowPosition(window_, &at.x, &at.y);
  return at;
}

void Window::SetFullscreen(bool on) {
  if (config_.offscreen || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN : 0) != 0) {
    log::Warningf("Window: fullscreen could not be {} ({})", on ? "entered" : "left",
                  SDL_GetError());
    return;
  }
  // Set only after SDL agreed, so that a failed switch can be tried again instead of being taken
  // for done.
  fullscreen_ = on;
  RefreshSize();
}

void Window::PumpEvents() {
  if (!(sdlSubsystems_ & SDL_INIT_EVENTS)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Dispatch(e);
}

// Window events count only when they name this window, except off-screen, where there may be no
// window to compare with. Listeners get every event, other windows' included, and run after the
// state change, so they see the new size and focus.
void Window::Dispatch(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    closeRequested_ = true;
  } else if (e.type == SDL_WINDOWEVENT &&
             (config_.offscreen || e.window.windowID == SDL_GetWindowID(window_))) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
      case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
      case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
      default: break;
    }
  }
  // A listener may add or remove listeners; those changes apply from the next event.
  const std::vector<Listener> current = listeners_;
  for (const Listener& l : current) l.fn(e);
}

int Window::AddEventListener(EventListener listener) {
  const int id = nextListenerId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

// An unknown id is ignored. When a listener calls this, the removed one may still be called for
// the current event, so what it captured must live until Dispatch returns.
void Window::RemoveEventListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Window::Present(int vSyncCount) {
  if (config_.offscreen || !window_) {
    glFlush();
    return;
  }
  if (vSyncCount < 0) vSyncCount = 0;
  // Compares with the last request, not with the interval in force: if 2 is refused and 1 stays,
  // the next Present(2) neither retries nor logs again. The initial -2 matches no clamped value,
  // so the first windowed call always sets the interval.
  if (vSyncCount != requestedInterval_) {
    requestedInterval_ = vSyncCount;
    if (SDL_GL_SetSwapInterval(vSyncCount) == 0) {
      swapInterval_ = vSyncCount;
    } else {
      swapInterval_ = SDL_GL_GetSwapInterval();
      log::Warningf("Window: swap interval {} refused ({}); it stays {}", vSyncCount,
                    SDL_GetError(), swapInterval_);
    }
  }
  SDL_GL_SwapWindow(window_);
}

}  // namespace pc
