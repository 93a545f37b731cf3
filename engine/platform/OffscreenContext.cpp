/*
 * Walks a fixed list of ways to open an EGL display and stops at the first one on which a context
 * can be created and made current. Create checks which platform extensions are offered and hands
 * each candidate display to MakeContext, which initialises it and builds the context. A failed
 * candidate adds a line to a shared list of reasons, and that list becomes the result's error text
 * only when no candidate worked. On success the raw handles move into an OffscreenContext, whose
 * destructor releases them.
 */
#include "engine/platform/OffscreenContext.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.hpp"

namespace pc {
namespace {

// The EGL display is initialised once and never terminated: it is one per process,
// eglInitialize on an initialised display is a no-op, and Mesa's eglTerminate leaks driver
// memory and unloads the driver that the next context would load again.

bool HasExtension(const char* list, const char* name) {
  // A null list counts as offering nothing, which covers an eglQueryString call that failed.
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  // Only whole, space-separated names count: looking for EGL_EXT_platform in a list holding
  // EGL_EXT_platform_base finds the text, sees '_' after it instead of a space or the end, and
  // searches on.
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// eglGetError also resets the stored error, so call this straight after the failing call, before
// any other EGL call.
std::string EglErrorText(const char* what) {
  return fmt::format("{} failed (EGL error 0x{:04x})", what, static_cast<unsigned>(eglGetError()));
}

// Both handles start as EGL's "none" values, so the cleanup in MakeContext can tell what has been
// created so far.
struct Made {
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
};

// Initialises `d`, makes a 3.3 core context and makes it current. On failure leaves the
// display released and returns the reason.
std::string MakeContext(EGLDisplay d, Made& out) {
  EGLint major = 0, minor = 0;
  if (!eglInitialize(d, &major, &minor)) return EglErrorText("eglInitialize");
  // Callers build `why` as the argument, so the EGL error is read before the destroy calls here
  // can replace it.
  auto fail = [&](std::string why) {
    if (out.surface != EGL_NO_SURFACE) eglDestroySurface(d, out.surface);
    if (out.context != EGL_NO_CONTEXT) eglDestroyContext(d, out.context);
    out = {};
    return why;
  };
  // EGL binds OpenGL ES by default and eglCreateContext follows the bound API, so this has to come
  // before the context is created.
  if (!eglBindAPI(EGL_OPENGL_API)) return fail(EglErrorText("eglBindAPI(OpenGL)"));

  const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_DEPTH_SIZE,
                                  24,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig can succeed with no match, hence the separate test of `count`; there is no EGL
  // error to quote then, so the reason is fixed text.
  if (!eglChooseConfig(d, configAttribs, &config, 1, &count) || count < 1)
    return fail("no EGL configuration with OpenGL, 8-bit colour and a 24-bit depth buffer");

  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                   3,
                                   EGL_CONTEXT_MINOR_VERSION,
                                   3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                   EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                   EGL_NONE};
  out.context = eglCreateContext(d, config, EGL_NO_CONTEXT, contextAttribs);
  if (out.context == EGL_NO_CONTEXT) return fail(EglErrorText("eglCreateContext(3.3 core)"));

  const char* ext = eglQueryString(d, EGL_EXTENSIONS);
  if (!HasExtension(ext, "EGL_KHR_surfaceless_context")) {
    const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    out.surface = eglCreatePbufferSurface(d, config, pbufferAttribs);
    if (out.surface == EGL_NO_SURFACE) return fail(EglErrorText("eglCreatePbufferSurface"));
  }
  // Where surfaceless contexts are supported, out.surface is still EGL_NO_SURFACE here and the
  // context is bound without one.
  if (!eglMakeCurrent(d, out.surface, out.surface, out.context))
    return fail(EglErrorText("eglMakeCurrent"));
  return {};
}

}  // namespace

OffscreenContext::Result OffscreenContext::Create() {
  Result r;
  // Asked without a display, EGL lists its client extensions, which tell what platforms can be
  // opened before any display exists.
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  std::vector<std::string> reasons;

  auto take = [&](EGLDisplay d, const char* backend) {
    Made made;
    std::string why = MakeContext(d, made);
    if (!why.empty()) {
      reasons.push_back(fmt::format("{}: {}", backend, why));
      return false;
    }
    // The object is made only once a context exists, so the destructor has a real display and
    // context to work with. The constructor is private, which rules out std::make_unique.
    r.context.reset(new OffscreenContext);
    r.context->display_ = d;
    r.context->context_ = made.context;
    r.context->surface_ = made.surface;
    r.backend = backend;
    return true;
  };

  if (HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay d =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY)
      reasons.push_back(EglErrorText("egl-surfaceless: eglGetPlatformDisplay"));
    else if (take(d, "egl-surfaceless"))
      return r;
  } else {
    reasons.push_back("egl-surfaceless: EGL_MESA_platform_surfaceless is not offered");
  }

  if (HasExtension(clientExt, "EGL_EXT_platform_device")) {
    // An extension function has to be looked up at run time; the pointer is tested before it is
    // called.
    auto queryDevices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    EGLDeviceEXT devices[8];
    EGLint n = 0;
    if (queryDevices && queryDevices(8, devices, &n)) {
      // The first device that yields a current context wins; up to eight are tried, in the order
      // EGL reports them.
      for (EGLint i = 0; i < n; ++i) {
        EGLDisplay d = eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
        if (d != EGL_NO_DISPLAY && take(d, "egl-device")) return r;
      }
      if (n == 0) reasons.push_back("egl-device: no EGL devices");
    } else {
      reasons.push_back("egl-device: eglQueryDevicesEXT failed");
    }
  } else {
    reasons.push_back("egl-device: EGL_EXT_platform_device is not offered");
  }

  // Reached only when every attempt failed. Reasons "a" and "b" become "a; b".
  for (const auto& s : reasons) r.error += (r.error.empty() ? "" : "; ") + s;
  return r;
}

OffscreenContext::~OffscreenContext() {
  auto d = static_cast<EGLDisplay>(display_);
  // The context is unbound first, because EGL puts off destroying a context for as long as it is
  // current.
  eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(d, static_cast<EGLSurface>(surface_));
  eglDestroyContext(d, static_cast<EGLContext>(context_));
}

}  // namespace pc
