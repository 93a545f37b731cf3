#pragma once
// Include in the test binaries that start SDL's video or controller subsystems, and call
// KeepGlDriversLoaded() once a visible window's GL context exists.
//
// Two system libraries keep memory until the process ends, and LeakSanitizer would
// report them at every exit:
//   - libdbus, which SDL opens for video and controllers, keeps a buffer until
//     dbus_shutdown(), and SDL 2.26 never calls that;
//   - Mesa's DRI driver behind a GLX context keeps a few small objects, and is unloaded
//     at exit, after which LeakSanitizer cannot even name it. Kept loaded, it is named
//     and its allocations are suppressed here.
// Only those libraries' allocations are suppressed.
#include <dlfcn.h>

#include <fstream>
#include <string>

// Weak: every source file that includes this may define it; the linker keeps one.
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:_dri.so\nleak:libLLVM\nleak:libGLX_mesa.so\n";
}

namespace pc::test {

inline void KeepGlDriversLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const auto slash = line.find('/');
    if (slash == std::string::npos || line.find("_dri.so") == std::string::npos) continue;
    // A second reference that is never dropped, to a library that is already loaded.
    dlopen(line.c_str() + slash, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

}  // namespace pc::test
