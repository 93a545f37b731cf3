#pragma once
// The first run's language: at creation, unless "LanguageFirst" reads non-zero, the
// device's system language (the engine's SystemLanguage service) picks the index stored
// under "Language" (LanguageIndexOf), "LanguageFirst" becomes 1 and the store is saved. Once
// per installation; afterwards only the settings change "Language". Without a store it does
// nothing; without the language service the device counts as English.
#include <string_view>

#include "engine/core/Component.hpp"

namespace pc {

// The language index of a device locale in ICU's form ("tr_TR", "zh_Hant_TW", "de"):
// English 0, Turkish 1, French 2, Italian 3, German 4, Spanish 5, Arabic 6, Dutch 7,
// Japanese 8, Korean 9, Polish 10, Portuguese 11, Russian 13, Chinese 14 (simplified) or 15
// (traditional: the Hant script, or no script and the region TW, HK or MO), Ukrainian 16;
// any other language 0. 12 is never produced.
int LanguageIndexOf(std::string_view locale);

class ChangeLanguage final : public Component {
 public:
  PC_COMPONENT(ChangeLanguage)

 protected:
  void OnCreate() override;
};

}  // namespace pc
