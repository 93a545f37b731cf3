#include "engine/store/DataDirectory.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/Log.hpp"

namespace pc {
namespace {
std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}
}  // namespace

std::filesystem::path DefaultDataDirectory() {
  if (std::string_view dir = Env("PATROLCITY_DATA_DIR"); !dir.empty()) return dir;
  // Relative XDG paths are to be ignored, as the base-directory convention says.
  if (std::string_view xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
    return std::filesystem::path(xdg) / "patrolcity";
  }
  std::string_view home = Env("HOME");
  if (home.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  if (home.empty()) {
    log::Warning("no home directory is known; keeping game data in ./patrolcity");
    return "patrolcity";
  }
  return std::filesystem::path(home) / ".local" / "share" / "patrolcity";
}

}  // namespace pc
