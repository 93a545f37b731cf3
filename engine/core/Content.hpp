#pragma once
// Where the game's content data (JSON and sounds under data/) is read from: the directory
// the game set at start-up (the runtime finds it next to its binary, see
// runtime/ContentCheck.hpp); before that, and in tests, $PATROLCITY_CONTENT_DIR when set,
// else the data/ folder of the source tree the binary was built from. Content is read at
// start-up or in a scene builder, never per frame.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace pc {

std::filesystem::path ContentDirectory();
// Sets the directory every later look-up uses; empty goes back to the default above.
void SetContentDirectory(std::filesystem::path directory);
// ContentDirectory() / relative.
std::filesystem::path ContentPath(const std::filesystem::path& relative);
// Reads and parses a JSON content file; logs an error naming the file and returns nothing
// when it is missing, larger than kMaxContentBytes or malformed.
std::optional<nlohmann::json> LoadContentJson(const std::filesystem::path& relative);
// The same for text already in memory; `file` names it in the error.
std::optional<nlohmann::json> ParseContentJson(std::string_view text, std::string_view file);

// Content files are small; anything this large is not one of ours.
inline constexpr std::uintmax_t kMaxContentBytes = 32u << 20;

// Checked reads of content values. Each is false, leaving `out` alone, for a value of another
// type or out of range: a number that is not finite or does not fit a float (converting it
// would be undefined), an integer outside [lo, hi] (never wrapped: 4294967296 is not 0).
bool JsonFloat(const nlohmann::json& v, float& out);
bool JsonFloatIn(const nlohmann::json& v, float lo, float hi, float& out);
bool JsonInt(const nlohmann::json& v, int64_t lo, int64_t hi, int64_t& out);

}  // namespace pc
