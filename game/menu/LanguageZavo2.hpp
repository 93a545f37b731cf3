#pragma once
// The gameplay scene's text writer: as LanguageZavo, with fields m1 … m48 (m6 … m10 are the
// pause panel's). "Language" 0 writes English, 1 Turkish, anything else nothing.
#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/CatalogueLabels.hpp"
#include "game/menu/LanguageTexts.hpp"
#include "game/menu/LanguageZavo.hpp"

namespace pc {

class LanguageZavo2 final : public Component, public LanguageTexts {
 public:
  PC_COMPONENT(LanguageZavo2)
  static constexpr int kFields = 48;
  std::array<Ref<Text>, kFields + 1> m;  // m[0] is unused
  std::vector<CatalogueLabel> catalogueLabels;
  std::vector<TextRewriter> rewriters;  // after the labels, in order

  void LanguageGuncelle() override;
  static const std::vector<FieldTexts>& Table();

 protected:
  void OnCreate() override { LanguageGuncelle(); }
};

}  // namespace pc
