#pragma once
#include <filesystem>

namespace pc {

// Where the game keeps its save and log: $PATROLCITY_DATA_DIR when set, else
// $XDG_DATA_HOME/patrolcity (when that is an absolute path), else
// ~/.local/share/patrolcity. A command-line flag, handled by the caller, beats all three.
// The directory may not exist yet; the store file inside it is kSaveFileName.
std::filesystem::path DefaultDataDirectory();

inline constexpr const char* kSaveFileName = "save.db";

}  // namespace pc
