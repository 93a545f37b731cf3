/*
 * Writes a panel's labels once at the start, from a table that pairs a field number with its two
 * texts.
 */
#include "game/menu/LanguageOyun.hpp"

#include "engine/core/Engine.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"

namespace pc {

const std::vector<FieldTexts>& LanguageOyun::Table() {
  static const std::vector<FieldTexts> table = {
      {1, "SUCCESS", "BRAVO"},
      {2, "Elapsed Time:", "Geçen Süre:"},
      {3, "Rewards:", "Ödül:"},
      {4, "Garage", "Garaj"},
      {5, "Continue", "Devam et"},
      {6, "Great! Go back the station now.", "Harika! Şimdi istasyona geri dön."},
  };
  return table;
}

void LanguageOyun::OnStart() {
  const PersistentStore* store = engine().store();
  const int chosen = store ? store->GetInt(keys::kDilSec, 0) : 0;
  // A missing store reads as 0 and ends here too, leaving the scene's own texts.
  if (chosen != 1 && chosen != 2) return;
  // The field number indexes text directly and unchecked, so a row must stay within 1 to kFields;
  // unset labels are skipped.
  for (const FieldTexts& f : Table())
    if (Text* t = text[static_cast<std::size_t>(f.field)].get())
      t->SetText(chosen == 1 ? f.turkish : f.english);
}

}  // namespace pc
