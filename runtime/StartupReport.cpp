/*
 * Gathers the facts about the machine and libraries that a log reader needs first, and writes them
 * as three log lines at start.
 */
#include "runtime/StartupReport.hpp"

#include <SDL.h>
#include <sys/utsname.h>

#include <fmt/format.h>

#include "engine/core/Log.hpp"
#include "runtime/Options.hpp"

namespace pc {

std::string OperatingSystemLine() {
  utsname u{};
  if (uname(&u) != 0) return "unknown (uname failed)";
  return fmt::format("{} {} {} {}", u.sysname, u.release, u.version, u.machine);
}

// SDL_VERSION gives the headers compiled against, SDL_GetVersion the library loaded now; with a
// shared library the two can differ.
std::string SdlVersionLine() {
  SDL_version built, running;
  SDL_VERSION(&built);
  SDL_GetVersion(&running);
  return fmt::format("SDL {}.{}.{} (built with {}.{}.{})", running.major, running.minor,
                     running.patch, built.major, built.minor, built.patch);
}

std::string VideoDriverName() {
  const char* d = SDL_GetCurrentVideoDriver();
  // SDL returns null while no video driver is initialised.
  return d ? d : "none";
}

void LogStartupReport() {
  log::Infof("Patrol City {} starting", GameVersion());
  log::Infof("System: {}", OperatingSystemLine());
  log::Infof("{}", SdlVersionLine());
}

}  // namespace pc
