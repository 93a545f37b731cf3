/*
 * Pairs the English and Turkish label texts of a scene by their keys, from two JSON catalogues.
 * SceneTexts filters one scene of one language, and CatalogueEntries joins the two results.
 * LoadCatalogue does this for a single scene and logs the problems; CheckTextCatalogues does it
 * for the scenes of both files and returns them. Content faults are gathered as messages in a
 * shared list instead of stopping the work, so one run can report many.
 */
#include "game/menu/TextCatalogue.hpp"

#include <fstream>
#include <map>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace pc {
namespace {

// Longer than any label the screens have room for, the scrolling tips lines included (about
// 300 bytes in Turkish); a longer value is a slip in the file.
constexpr std::size_t kMaxTextBytes = 400;

// The texts of `scene` in one catalogue, by path; a bad value is a problem and left out.
std::map<std::string, std::string> SceneTexts(const nlohmann::json& catalogue,
                                              std::string_view scene, std::string_view file,
                                              std::vector<std::string>& problems) {
  std::map<std::string, std::string> out;
  if (!catalogue.is_object()) {
    problems.push_back(fmt::format("{}: the catalogue must be an object of scenes", file));
    return out;
  }
  // On a value that is not an object, find would just return end() and the fault would be reported
  // as a missing scene, hence the type check before it.
  const auto it = catalogue.find(scene);
  if (it == catalogue.end()) {
    problems.push_back(fmt::format("{}: the scene '{}' is missing", file, scene));
    return out;
  }
  if (!it->is_object()) {
    problems.push_back(fmt::format("{}: {}: must be an object of label paths", file, scene));
    return out;
  }
  for (const auto& [path, value] : it->items()) {
    // The type test must come first: get_ref throws on a value that is not a string. The limit
    // counts bytes, not letters, and a Turkish letter such as ş takes two in UTF-8. A value
    // dropped here later looks missing to CatalogueEntries, so one empty Turkish text gives two
    // problems and the English text is used.
    if (!value.is_string() || value.get_ref<const std::string&>().empty() ||
        value.get_ref<const std::string&>().size() > kMaxTextBytes) {
      problems.push_back(fmt::format("{}: {}: '{}' must be a text of 1 to {} bytes", file, scene,
                                     path, kMaxTextBytes));
      continue;
    }
    out.emplace(path, value.get<std::string>());
  }
  return out;
}

// Reports a failure into `problems` and returns nothing, so the caller can go on to the other
// file. Only JSON exceptions are caught.
std::optional<nlohmann::json> ReadFile(const std::filesystem::path& file,
                                       std::vector<std::string>& problems) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problems.push_back(fmt::format("{} is missing or cannot be read", file.string()));
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    problems.push_back(fmt::format("{} is malformed: {}", file.string(), e.what()));
    return std::nullopt;
  }
}

}  // namespace

std::vector<CatalogueEntry> CatalogueEntries(const nlohmann::json& english,
                                             const nlohmann::json& turkish, std::string_view scene,
                                             std::vector<std::string>& problems) {
  // Both languages are filtered before the join, so problems inside the values come ahead of the
  // missing keys in the list.
  const auto en = SceneTexts(english, scene, kEnglishCatalogue, problems);
  const auto tr = SceneTexts(turkish, scene, kTurkishCatalogue, problems);
  std::vector<CatalogueEntry> out;
  for (const auto& [path, text] : en) {
    const auto t = tr.find(path);
    if (t == tr.end()) {
      problems.push_back(fmt::format("{}: {}: '{}' is missing (it is in {})", kTurkishCatalogue,
                                     scene, path, kEnglishCatalogue));
      // The one text fills both languages, so an entry built here has no empty side.
      out.push_back({path, text, text});
    } else {
      out.push_back({path, text, t->second});
    }
  }
  // Second pass for the keys only Turkish has; they follow all the English ones. With a and c in
  // English and b and c in Turkish the result is a, c, b.
  for (const auto& [path, text] : tr)
    if (!en.contains(path)) {
      problems.push_back(fmt::format("{}: {}: '{}' is missing (it is in {})", kEnglishCatalogue,
                                     scene, path, kTurkishCatalogue));
      out.push_back({path, text, text});
    }
  return out;
}

// Both files are loaded before either is tested, so two unreadable files are both logged. One
// unreadable file is enough for an empty result; the other language is not used alone.
std::vector<CatalogueEntry> LoadCatalogue(std::string_view scene) {
  const std::optional<nlohmann::json> en = LoadContentJson(kEnglishCatalogue);
  const std::optional<nlohmann::json> tr = LoadContentJson(kTurkishCatalogue);
  if (!en || !tr) return {};  // LoadContentJson logged why
  std::vector<std::string> problems;
  std::vector<CatalogueEntry> out = CatalogueEntries(*en, *tr, scene, problems);
  for (const std::string& p : problems) log::Error(p);
  return out;
}

std::vector<std::string> CheckTextCatalogues(const std::filesystem::path& directory) {
  std::vector<std::string> problems;
  const std::optional<nlohmann::json> en = ReadFile(directory / kEnglishCatalogue, problems);
  const std::optional<nlohmann::json> tr = ReadFile(directory / kTurkishCatalogue, problems);
  if (!en || !tr) return problems;
  // items() on an array would hand out its indexes as scene names, so a wrong top level ends the
  // check here.
  if (!en->is_object() || !tr->is_object()) {
    problems.push_back(fmt::format("{} and {} must both be objects of scenes", kEnglishCatalogue,
                                   kTurkishCatalogue));
    return problems;
  }
  // Serves as a sorted set of the scene names of both files; the bool is not read. A scene in only
  // one file is still visited, once, and reported for the other.
  std::map<std::string, bool> scenes;
  for (const auto& [scene, v] : en->items()) scenes[scene] = true;
  for (const auto& [scene, v] : tr->items()) scenes[scene] = true;
  // Only the problems matter here; the entries are thrown away.
  for (const auto& [scene, v] : scenes) CatalogueEntries(*en, *tr, scene, problems);
  return problems;
}

}  // namespace pc
