/*
 * Chooses the data, config and cache directories. A directory given in the options serves as all
 * three; otherwise config and cache each try their XDG variable, then the home directory, then the
 * data directory.
 */
#include "runtime/Paths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "engine/store/DataDirectory.hpp"

namespace pc {
namespace {

// Unset and empty look the same to the callers. The view points into the environment, so it is for
// immediate use.
std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}

// $HOME wins over the password database; empty when neither names a directory.
std::filesystem::path Home() {
  std::string_view home = Env("HOME");
  if (home.empty())
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  return home.empty() ? std::filesystem::path() : std::filesystem::path(home);
}

// $variable/patrolcity when it is an absolute path, else ~/fallback/patrolcity.
std::filesystem::path XdgDirectory(const char* variable, const char* fallback,
                                   const std::filesystem::path& orElse) {
  if (std::string_view v = Env(variable); !v.empty() && v.front() == '/')
    return std::filesystem::path(v) / "patrolcity";
  const std::filesystem::path home = Home();
  // `orElse` is used as it is, with no "patrolcity" added.
  return home.empty() ? orElse : home / fallback / "patrolcity";
}

}  // namespace

GamePaths ResolvePaths(const Options& options) {
  GamePaths p;
  if (!options.dataDir.empty()) {
    p.data = p.config = p.cache = options.dataDir;
    return p;
  }
  p.data = DefaultDataDirectory();
  p.config = XdgDirectory("XDG_CONFIG_HOME", ".config", p.data);
  p.cache = XdgDirectory("XDG_CACHE_HOME", ".cache", p.data);
  return p;
}

}  // namespace pc
