#pragma once
// The garage's text writer. `m[n]` is the label of field mn (m1 … m98; the builder sets
// those the garage has); each written field receives one fixed English and one fixed
// Turkish text, and `catalogueLabels` take theirs from the catalogues. At creation, and
// whenever the settings call LanguageGuncelle, the labels are rewritten from "Language":
// 0 English, 1 Turkish, any other index (the first run stores up to 16 for other device
// languages) writes nothing, so the labels keep the scene's own texts.
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/CatalogueLabels.hpp"
#include "game/menu/LanguageTexts.hpp"

namespace pc {

// One written field of a text writer: its number and its two texts.
struct FieldTexts {
  int field;
  std::string_view english;
  std::string_view turkish;
};

// A scene text writer's whole write in `language` (0 English, 1 Turkish): its fixed fields
// from `table`, then its catalogue labels, then its rewriters.
template <std::size_t N>
void WriteSceneTexts(int language, const std::array<Ref<Text>, N>& m,
                     const std::vector<FieldTexts>& table,
                     const std::vector<CatalogueLabel>& catalogueLabels,
                     const std::vector<TextRewriter>& rewriters) {
  for (const FieldTexts& f : table)
    if (Text* t = m[static_cast<std::size_t>(f.field)].get())
      t->SetText(language == 1 ? f.turkish : f.english);
  WriteCatalogueLabels(catalogueLabels, language);
  RunRewriters(rewriters, language);
}

class LanguageZavo final : public Component, public LanguageTexts {
 public:
  PC_COMPONENT(LanguageZavo)
  static constexpr int kFields = 98;
  std::array<Ref<Text>, kFields + 1> m;  // m[0] is unused
  std::vector<CatalogueLabel> catalogueLabels;
  std::vector<TextRewriter> rewriters;  // after the labels, in order

  void LanguageGuncelle() override;
  // The fields written and their texts (m30 … m43, the calendar's days, included).
  static const std::vector<FieldTexts>& Table();

 protected:
  void OnCreate() override { LanguageGuncelle(); }
};

}  // namespace pc
