#pragma once
// Where the game keeps its files, by the XDG base-directory convention:
//
//   data     save.db, patrolcity.log (rotated), crash reports, screenshots:
//            $PATROLCITY_DATA_DIR, else $XDG_DATA_HOME/patrolcity, else ~/.local/share/patrolcity
//   config   config.json: $XDG_CONFIG_HOME/patrolcity, else ~/.config/patrolcity
//   cache    the navigation-mesh cache (navcache/): $XDG_CACHE_HOME/patrolcity, else
//            ~/.cache/patrolcity
//
// A --data-dir run keeps everything, config and cache too, inside that one directory, so
// that a test run touches nothing of the player's. Relative XDG paths are ignored, as the
// convention says.
#include <filesystem>

#include "runtime/Options.hpp"

namespace pc {

struct GamePaths {
  std::filesystem::path data;
  std::filesystem::path config;  // the directory of config.json
  std::filesystem::path cache;
  std::filesystem::path configFile() const { return config / "config.json"; }
  std::filesystem::path logFile() const { return data / "patrolcity.log"; }
  std::filesystem::path navCache() const { return cache / "navcache"; }
};

GamePaths ResolvePaths(const Options& options);

}  // namespace pc
