/*
 * Pushes one language index to a scene's labels and then to its rewriter callbacks. Both helpers
 * check the index themselves, so a stored value such as 5 leaves the texts untouched.
 */
#include "game/menu/CatalogueLabels.hpp"

#include "engine/core/Engine.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"

namespace pc {

void WriteCatalogueLabels(const std::vector<CatalogueLabel>& labels, int language) {
  if (language != 0 && language != 1) return;
  for (const CatalogueLabel& l : labels)
    if (Text* t = l.label.get()) t->SetText(language == 1 ? l.turkish : l.english);
}

void RunRewriters(const std::vector<TextRewriter>& rewriters, int language) {
  if (language != 0 && language != 1) return;
  // Calling an empty std::function throws std::bad_function_call, hence the test.
  for (const TextRewriter& r : rewriters)
    if (r) r(language);
}

void SceneTexts::LanguageGuncelle() {
  const PersistentStore* store = engine().store();
  const int language = store ? store->GetInt(keys::kLanguage, 0) : 0;
  WriteCatalogueLabels(labels, language);
  RunRewriters(rewriters, language);
}

}  // namespace pc
