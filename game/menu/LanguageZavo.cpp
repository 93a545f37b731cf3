/*
 * Rewrites a scene's labels in the stored language, at creation and again on request. The language
 * is not passed in: LanguageGuncelle reads it from the store, so a caller that changes it must
 * store the new index before calling. The fixed texts come from the table here, while the shared
 * WriteSceneTexts does the writing, first the fixed fields, then the catalogue labels, then the
 * rewriters.
 */
#include "game/menu/LanguageZavo.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"

namespace pc {

const std::vector<FieldTexts>& LanguageZavo::Table() {
  // A row is tied to its label by its number, not by its place in the list, so gaps such as 2, 3
  // and 51 are harmless: the table loop leaves those labels alone. The number indexes m without a
  // check, so a new row must use 1 to 98. The texts are views of string literals, which live as
  // long as the program.
  static const std::vector<FieldTexts> table = {
      {1, "GET FREE COINS", "BEDAVA ALTIN"},
      {4, "PLAY", "OYNA"},
      {5, "Preparing scene...", "Türk polisi hazırlanıyor..."},
      {6, "SUGGESTION", "ÖNERİ VER"},
      {7, "Suggest game & earn coins", "Bize öneri ver ve para kazan"},
      {8, "INSTAGRAM", "INSTAGRAM"},
      {9, "Follow us and earn coins", "Takip et ve para kazan"},
      {10, "DOWNLOAD", "İNDİR"},
      {11, "Download a game from our store", "Mağazamızdan 1 tane oyun indir"},
      {12, "Suggest", "Öneri Ver"},
      {13, "Follow Us", "Takip Et"},
      {14, "Download", "İndir"},
      {15, "SETTINGS", "AYARLAR"},
      {16, "SETTINGS", "AYARLAR"},
      {17, "Sound:", "Ses:"},
      {18, "Language:", "Dil:"},
      {19, "Privacy Policy", "Gizlilik Politikası"},
      {20, "SAVE", "KAYDET"},
      {21, "Controls:", "Kontroller:"},
      {22, "BUY !", "SATIN AL !"},
      {23, "You don't have enough coins!", "Yeterli paran yok!"},
      {24, "CLOSE", "Anladım"},
      {25, "Checkpoint", "Kontrol Noktası"},
      {26, "Parking", "Park Etme"},
      {27, "Open World", "Açık Dünya"},
      {28, "Loading ...", "Yükleniyor ..."},
      {29, "DAILY REWARDS", "GÜNLÜK ÖDÜLLER"},
      {30, "DAY 1", "GÜN 1"},
      {31, "DAY 2", "GÜN 2"},
      {32, "DAY 3", "GÜN 3"},
      {33, "DAY 4", "GÜN 4"},
      {34, "DAY 5", "GÜN 5"},
      {35, "DAY 6", "GÜN 6"},
      {36, "DAY 7", "GÜN 7"},
      {37, "DAY 8", "GÜN 8"},
      {38, "DAY 9", "GÜN 9"},
      {39, "DAY 10", "GÜN 10"},
      {40, "DAY 11", "GÜN 11"},
      {41, "DAY 12", "GÜN 12"},
      {42, "DAY 13", "GÜN 13"},
      {43, "DAY 14", "GÜN 14"},
      {44, "Good job, come back tomorrow and get your reward!",
       "Harika, yarın bir daha gel ve ödülünü al!"},
      {45, "OK", "Tamam :)"},
      {46, "ENGINE", "MOTOR"},
      {47, "BRAKES", "FRENLER"},
      {48, "MAX SPEED", "EN YÜKSEK HIZ"},
      {49, "HANDLING", "KONTROL"},
      {50, "ENGINE", "MOTOR"},
      {52, "BRAKES", "FRENLER"},
      {54, "MAX", "HIZ"},
      {56, "HANDLING", "KONTROL"},
      {58, "Internet connection required!", "İnternet baglantısı gerekli!"},
      {59, "OK", "Tamam"},
      {60, "INSTAGRAM", "INSTAGRAM"},
      {61, "Like our latest post", "Son gönderimizi beğen!"},
      {62, "LIKE", "BEĞEN"},
      {63, "INSTAGRAM", "INSTAGRAM"},
      {64, "Comment our latest post", "Son gönderimize yorum yap!"},
      {65, "Comment", "Yorum Yap"},
      {95, "NO INTERNET CONNECTION !", "İNTERNET BAĞLANTISI YOK !"},
  };
  return table;
}

void LanguageZavo::LanguageGuncelle() {
  const PersistentStore* store = engine().store();
  const int language = store ? store->GetInt(keys::kLanguage, 0) : 0;
  log::Info("Dil Güncelleniyor: " + std::to_string(language));
  // Leaving here skips the catalogue labels and rewriters as well as the table. The labels then
  // keep whatever they show: after Turkish, a change to index 5 leaves the Turkish texts standing.
  if (language != 0 && language != 1) return;
  WriteSceneTexts(language, m, Table(), catalogueLabels, rewriters);
}

}  // namespace pc
