#pragma once
// The player's texts that the scenes' fixed text tables (LanguageZavo, LanguageZavo2,
// Language, LanguageOyun) do not hold: one catalogue per language in the content,
// lang/en.json and lang/tr.json, each an object of scenes ("Garage", "Oyun", "Intro",
// "Menu", "MenuLevels") whose keys are the object paths of the labels from the scene's
// root and whose values are the label's text in that language, and "Messages", the texts
// components write while playing, by name, "{}" standing for a number they fill in:
//
//   { "Garage": { "GarageCanvas/Credits": "CREDITS", ... }, "Oyun": { ... },
//     "Messages": { "speed.unit": "km/h", "levels.play": "PLAY MISSION {}", ... } }
//
// A path names either the label itself or a button whose caption is its child "Text".
// Both catalogues must hold the same keys; CheckTextCatalogues says which do not.
// Read when a scene is built (never per frame).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace pc {

inline constexpr const char* kEnglishCatalogue = "lang/en.json";
inline constexpr const char* kTurkishCatalogue = "lang/tr.json";

// One label's text in both languages.
struct CatalogueEntry {
  std::string path;  // from the scene's root
  std::string english;
  std::string turkish;
};

// The entries of `scene` in the two parsed catalogues, in key order. A key that only one
// of them holds, or a value that is not a text, is a problem (appended to `problems`, naming
// the file, the scene and the key) and its label keeps whatever text the other catalogue
// gives it: English stands in for a missing Turkish text and the reverse.
std::vector<CatalogueEntry> CatalogueEntries(const nlohmann::json& english,
                                             const nlohmann::json& turkish, std::string_view scene,
                                             std::vector<std::string>& problems);

// Reads both catalogues from the content directory and returns the entries of `scene`;
// every problem (an unreadable file included) is logged as an error, never thrown. An
// unreadable catalogue gives no entries: the labels keep the scene's own texts.
std::vector<CatalogueEntry> LoadCatalogue(std::string_view scene);

// What is wrong with the catalogues in the content directory `directory`: an unreadable or
// malformed file, a top level or a scene that is not an object, a key missing from one of
// them, a value that is not a text of 1 to 400 bytes. Empty when both are sound.
std::vector<std::string> CheckTextCatalogues(const std::filesystem::path& directory);

}  // namespace pc
