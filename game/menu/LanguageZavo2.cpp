/*
 * Rewrites the gameplay scene's labels from the stored language, at creation and whenever
 * LanguageGuncelle is called. It holds its own table and label array but shares WriteSceneTexts
 * with the garage's writer, so a change to that function affects both scenes.
 */
#include "game/menu/LanguageZavo2.hpp"

#include "engine/core/Engine.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"

namespace pc {

const std::vector<FieldTexts>& LanguageZavo2::Table() {
  // Rows are matched by number, and numbers without a row, such as 3, 30 and 33, are passed over
  // by the table loop. The array has 49 entries with the first unused, so 48 is the highest number
  // a row may carry.
  static const std::vector<FieldTexts> table = {
      {1, "CONTROLS", "KONTROLLER"},
      {2, "Getting the police station ready...", "Polis istasyonu hazırlanıyor..."},
      {6, "PAUSED", "DURDU"},
      {7, "Continue", "Devam"},
      {8, "Retry", "Yeniden Oyna"},
      {9, "Settings", "Ayarlar"},
      {10, "Garage", "Garaj"},
      {11, "CRASH !", "KAZA !"},
      {12, "Try again", "Tekrar Dene"},
      {13, "Garage", "Garaj"},
      {14, "FINISHED", "BAŞARILI"},
      {15, "Elapsed Time:", "Geçen Süre:"},
      {16, "Rewards:", "Ödül:"},
      {17, "Next Mission", "Devam et"},
      {18, "Garage", "Garaj"},
      {19, "SETTINGS", "AYARLAR"},
      {20, "Sound:", "Ses:"},
      {21, "Language:", "Dil:"},
      {22, "Privacy Policy", "Gizlilik Politikası"},
      {23, "SAVE", "KAYDET"},
      {24, "Controls:", "Kontroller:"},
      {25, "FINISHED", "BAŞARILI"},
      {26, "Elapsed Time:", "Geçen Süre:"},
      {27, "Rewards:", "Ödül:"},
      {28, "Next Mission", "Devam et"},
      {29, "Garage", "Garaj"},
      {31, "Internet connection required!", "İnternet baglantısı gerekli!"},
      {32, "OK", "Tamam"},
      {34, "TIMELEFT", "KALAN ZAMAN"},
      {35, "Time's Up!", "Zaman Doldu!"},
      {36, "Garage", "Garaj"},
      {37, "Try again", "Tekrar dene"},
      {38, "911 CALL !", "112 İHBAR !"},
      {39, "Reject", "Reddet"},
      {40, "Accept", "Kabul Et"},
      {41, "911 CALL", "112 İHBAR"},
      {42, "ARRESTED", "TUTUKLANDI"},
  };
  return table;
}

void LanguageZavo2::LanguageGuncelle() {
  const PersistentStore* store = engine().store();
  const int language = store ? store->GetInt(keys::kLanguage, 0) : 0;
  // A missing store or an absent key has already become 0 above and so writes English; only
  // another stored index stops here.
  if (language != 0 && language != 1) return;
  WriteSceneTexts(language, m, Table(), catalogueLabels, rewriters);
}

}  // namespace pc
