/*
 * Maps a device locale name to a language index and stores it on the first run. The name is turned
 * into a locale, reduced to its ISO code and looked up in a table; Chinese then needs a second
 * look at the whole locale to choose between two indices. OnCreate stores the result behind a
 * flag, so later runs return early.
 */
#include "game/menu/ChangeLanguage.hpp"

#include <array>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/SystemLanguage.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"

namespace pc {
namespace {

struct LanguageRow {
  std::string_view iso;
  int index;
};

// ISO 639-1 codes; Chinese is told apart by its script below.
constexpr std::array<LanguageRow, 15> kRows{{
    {"en", 0},
    {"tr", 1},
    {"fr", 2},
    {"it", 3},
    {"de", 4},
    {"es", 5},
    {"ar", 6},
    {"nl", 7},
    {"ja", 8},
    {"ko", 9},
    {"pl", 10},
    {"pt", 11},
    {"ru", 13},
    {"uk", 16},
    {"zh", 14},
}};

constexpr int kTraditionalChinese = 15;

// Walks the parts after the language code: zh_Hant_TW gives true at Hant, zh_Hans_HK gives false
// at Hans before its region is reached, and plain zh skips the loop and gives false.
bool TraditionalChinese(std::string_view locale) {
  // "zh[_Script][_REGION]": the script decides when there is one, else the region.
  std::string_view rest = locale.substr(std::min<std::size_t>(locale.size(), 2));
  while (!rest.empty() && rest.front() == '_') {
    rest.remove_prefix(1);
    const std::string_view part = rest.substr(0, rest.find('_'));
    if (part == "Hant") return true;
    if (part == "Hans") return false;
    if (part == "TW" || part == "HK" || part == "MO") return true;
    // Together with the underscore removed above, this drops one whole part per pass, so the loop
    // ends.
    rest.remove_prefix(part.size());
  }
  return false;
}

}  // namespace

int LanguageIndexOf(std::string_view name) {
  const std::string locale = LocaleFromName(name);
  const std::string iso = IsoLanguageFromLocaleName(locale);
  for (const LanguageRow& r : kRows)
    if (iso == r.iso) {
      if (iso == "zh" && TraditionalChinese(locale)) return kTraditionalChinese;
      return r.index;
    }
  return 0;
}

void ChangeLanguage::OnCreate() {
  PersistentStore* store = engine().store();
  if (!store || store->GetInt(keys::kLanguageFirst, 0) != 0) return;
  const SystemLanguage* device = engine().service<SystemLanguage>();
  const int index = device ? LanguageIndexOf(device->LocaleName()) : 0;
  log::Info("First run: the device language " + (device ? device->LocaleName() : "(unknown)") +
            " gives the language index " + std::to_string(index));
  // The index is written before the flag, so a flag set here implies a stored index.
  store->SetInt(keys::kLanguage, index);
  store->SetInt(keys::kLanguageFirst, 1);
  store->Save();
}

}  // namespace pc
