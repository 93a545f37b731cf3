#pragma once
// The labels of a scene that take their texts from the catalogues (TextCatalogue.hpp), as a
// scene's text writer holds them: each label with its English and Turkish text.
// `SceneTexts` is the writer of the scenes without settings (the intro, the level set): it
// writes its labels once, at creation, in the stored "Language".
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/LanguageTexts.hpp"

namespace pc {

struct CatalogueLabel {
  Ref<Text> label;
  std::string english;
  std::string turkish;
};

// Puts one component's own texts (those it writes while playing: a countdown, a state, a unit)
// in `language`, 0 English or 1 Turkish, and has it show them again. Set by a scene's builder,
// which holds the component by a handle, so a rewriter of a component that is gone does nothing.
using TextRewriter = std::function<void(int language)>;

// Runs each rewriter for `language` 0 or 1; any other index runs none.
void RunRewriters(const std::vector<TextRewriter>& rewriters, int language);

// Writes every label in `language`: 0 English, 1 Turkish; any other index writes nothing,
// so the labels keep the scene's own texts. A label that is gone is skipped.
void WriteCatalogueLabels(const std::vector<CatalogueLabel>& labels, int language);

class SceneTexts final : public Component, public LanguageTexts {
 public:
  PC_COMPONENT(SceneTexts)
  std::vector<CatalogueLabel> labels;
  std::vector<TextRewriter> rewriters;

  // Rewrites the labels from "Language" (0 when absent or without a store).
  void LanguageGuncelle() override;

 protected:
  void OnCreate() override { LanguageGuncelle(); }
};

}  // namespace pc
