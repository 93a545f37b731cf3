#pragma once
// The dispatch message catalogue: the report texts a call's banner can show, one list per
// suspect category (`tur`) and language, kept in data/dispatch/messages.json in their
// stored order. Lists of the two languages have different lengths; an entry's position
// means nothing outside its own list. Immutable once loaded; main thread only.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace pc {

// Suspect categories shared by the call generator and the catalogue.
enum SuspectCategory : int { kTurKamyon = 0, kTurErkek = 1, kTurKadin = 2, kTurAraba = 3 };
inline constexpr int kSuspectCategoryCount = 4;

enum class DispatchLanguage { English, Turkish };

struct DispatchMessages {
  std::array<std::vector<std::string>, kSuspectCategoryCount> turkish;
  std::array<std::vector<std::string>, kSuspectCategoryCount> english;

  // The list of one category in one language; null for a category outside 0 to 3.
  const std::vector<std::string>* List(int tur, DispatchLanguage language) const;
};

// Where the catalogue lives, relative to the content directory.
inline constexpr const char* kDispatchMessagesFile = "dispatch/messages.json";

// Reads the catalogue. Layout: {"categories": [{"tur": 0..3, "tr": [texts], "en": [texts]},
// ...]}, each category once. Logs an error naming the file and returns nothing when it is
// missing, malformed or laid out otherwise.
std::optional<DispatchMessages> LoadDispatchMessages(
    const std::filesystem::path& relative = kDispatchMessagesFile);
// The same from a parsed document; `file` names it in the error, which also names the
// category and the field.
std::optional<DispatchMessages> DispatchMessagesFromJson(const nlohmann::json& doc,
                                                         std::string_view file);
// A banner holds one line of report: longer texts are refused.
inline constexpr std::size_t kMaxDispatchMessageBytes = 1024;

}  // namespace pc
