#pragma once
// An OpenGL 3.3 core context with no window, made through EGL. Tried in order:
//   1. Mesa's surfaceless platform (EGL_MESA_platform_surfaceless): needs no X server and
//      no GPU; with llvmpipe it works in a bare container. This is what runs here.
//   2. An EGL device (EGL_EXT_platform_device), for machines with a GPU and no display.
// The context is made current without a surface (EGL_KHR_surfaceless_context) or, where
// that is missing, on a 1x1 pixel buffer; the renderer draws into its own framebuffer
// object either way. When both fail, Window falls back to a hidden SDL window (which
// needs an X server, e.g. Xvfb).
#include <memory>
#include <string>

namespace pc {

class OffscreenContext {
 public:
  struct Result {
    std::unique_ptr<OffscreenContext> context;
    std::string backend;  // "egl-surfaceless" or "egl-device"
    std::string error;    // every attempt's reason, when none worked
  };
  static Result Create();
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;  // EGLDisplay
  void* context_ = nullptr;  // EGLContext
  void* surface_ = nullptr;  // EGLSurface, only when surfaceless contexts are missing
};

}  // namespace pc
