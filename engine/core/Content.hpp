#pragma once
// Where the game's content data (JSON and sounds under data/) is read from: the directory
// the game set at start-up (the runtime finds it next to its binary, see
// runtime/ContentCheck.hpp); before that, and in tests, $PATROLCITY_CONTENT_DIR when set,
// else the data/ folder of the source tree the binary was built from. Content is read at
// start-up or in a scene builder, never per frame.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace pc {

std::filesystem::path ContentDirectory();
// Sets the directory every later look-up uses; empty goes back to the default above.
void SetContentDirectory(std::filesystem::path directory);
// ContentDirectory() / relative.
std::filesystem::path ContentPath(const std::filesystem::path& relative);
// Reads and parses a JSON content file; logs an error naming the file and returns nothing
// when it is missing or malformed.
std::optional<nlohmann::json> LoadContentJson(const std::filesystem::path& relative);

}  // namespace pc
