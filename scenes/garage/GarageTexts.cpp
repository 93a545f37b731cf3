/*
 * Connects the garage's labels and components to the language texts. One object gets a
 * ChangeLanguage and a LanguageZavo, and the latter is filled in three ways: numbered slots that
 * point at labels found by path, a list of catalogue labels gathered from the scene, and rewriters
 * for components that write their own texts. Labels are looked up by the names their builders gave
 * them, so renaming an object there means changing its path here.
 */
#include "scenes/garage/GarageTexts.hpp"

#include <string>

#include "game/consent/ConsentForm.hpp"
#include "game/garage/CarStatsUI.hpp"
#include "game/garage/DailyRewardManager.hpp"
#include "game/menu/ChangeLanguage.hpp"
#include "game/menu/LanguageZavo.hpp"
#include "scenes/kit/SceneLanguage.hpp"

namespace pc {

void BuildGarageTexts(Scene& s) {
  SceneObject& o = s.CreateObject("GarageTexts");
  o.Add<ChangeLanguage>();
  // The index into m is the text's number, not its place on the screen: Task1 of the free coins
  // takes 6, 7 and 12, while Task4 takes 60 to 62. The row names in the StatsPanel paths must
  // equal what StatKey returns, since BuildRow names the row objects with it.
  LanguageZavo& texts = o.Add<LanguageZavo>();
  // The fixed texts go to the labels that show just that text in English; the garage's other
  // labels, whose English differs, are in the catalogues.
  BindFields(s, texts.m,
             {
                 {1, "GarageSideButtons/FreeCoinsButton"},
                 {6, "GarageCanvas/FreeCoins/Panel/Window/Task1/Title"},
                 {7, "GarageCanvas/FreeCoins/Panel/Window/Task1/Description"},
                 {12, "GarageCanvas/FreeCoins/Panel/Window/Task1/Button"},
                 {8, "GarageCanvas/FreeCoins/Panel/Window/Task2/Title"},
                 {9, "GarageCanvas/FreeCoins/Panel/Window/Task2/Description"},
                 {13, "GarageCanvas/FreeCoins/Panel/Window/Task2/Button"},
                 {10, "GarageCanvas/FreeCoins/Panel/Window/Task3/Title"},
                 {11, "GarageCanvas/FreeCoins/Panel/Window/Task3/Description"},
                 {14, "GarageCanvas/FreeCoins/Panel/Window/Task3/Button"},
                 {60, "GarageCanvas/FreeCoins/Panel/Window/Task4/Title"},
                 {61, "GarageCanvas/FreeCoins/Panel/Window/Task4/Description"},
                 {62, "GarageCanvas/FreeCoins/Panel/Window/Task4/Button"},
                 {63, "GarageCanvas/FreeCoins/Panel/Window/Task5/Title"},
                 {64, "GarageCanvas/FreeCoins/Panel/Window/Task5/Description"},
                 {65, "GarageCanvas/FreeCoins/Panel/Window/Task5/Button"},
                 {15, "GarageCanvas/SettingsButton"},
                 {16, "GarageCanvas/SettingsPanel/Window/Title"},
                 {17, "GarageCanvas/SettingsPanel/Window/Sound/Caption"},
                 {18, "GarageCanvas/SettingsPanel/Window/Language/Caption"},
                 {19, "GarageCanvas/SettingsPanel/Window/PolicyPrivacy"},
                 {20, "GarageCanvas/SettingsPanel/Window/Save"},
                 {29, "GarageCanvas/DailyReward/Panel/Window/Title"},
                 {44, "GarageCanvas/DailyReward/Panel/RewardPopup/Window/Text"},
                 {45, "GarageCanvas/DailyReward/Panel/RewardPopup/Window/Ok"},
                 {46, "GarageCanvas/StatsPanel/Window/Motor/Name"},
                 {47, "GarageCanvas/StatsPanel/Window/Brake/Name"},
                 {49, "GarageCanvas/StatsPanel/Window/Handling/Name"},
                 {95, "GarageConnectivity/Connectivity/Warning/Title"},
             });
  // The fourteen day captions fill the run between the title (29) and the popup's text (44): day 1
  // goes to 29 + 1 = 30, day 14 to 43. A day whose label is not found leaves its slot untouched.
  for (int day = 1; day <= 14; ++day)
    if (Text* t =
            LabelAt(s, "GarageCanvas/DailyReward/Panel/Window/Day" + std::to_string(day) + "/Day"))
      texts.m[static_cast<std::size_t>(29 + day)] = t;
  texts.catalogueLabels = CatalogueLabelsOf(s);

  // The texts the garage's components write themselves, with what they show now rewritten.
  AddRenderQualityTexts(s, texts.rewriters, "GarageCanvas/Settings");
  const CatalogueTexts say;
  // The fields are replaced before RewriteTexts is called, or the window would be written again
  // from the old ones. Without a CarStatsUI at this path no rewriter is added.
  if (auto* stats = ComponentAt<CarStatsUI>(s, "GarageCanvas/StatsPanel/Stats"))
    AddRewriter(texts.rewriters, *stats, say, [](CarStatsUI& c, auto put) {
      put(c.texts.max, "upgrade.max");
      put(c.texts.motorEffect, "upgrade.motorEffect");
      put(c.texts.brakeEffect, "upgrade.brakeEffect");
      put(c.texts.maxSpeedEffect, "upgrade.maxSpeedEffect");
      put(c.texts.handlingEffect, "upgrade.handlingEffect");
      put(c.texts.withNext, "upgrade.withNext");
      c.RewriteTexts();
    });
  if (auto* form = ComponentAt<ConsentForm>(s, "GarageCanvas/Consent"))
    AddRewriter(texts.rewriters, *form, say, [](ConsentForm& c, auto put) {
      put(c.texts.consentTitle, "consent.title");
      put(c.texts.optionsTitle, "consent.optionsTitle");
      put(c.texts.question, "consent.question");
      put(c.texts.agreedNow, "consent.agreedNow");
      put(c.texts.declinedNow, "consent.declinedNow");
      c.RewriteTexts();
    });
  // Here the second argument goes unused: no field is replaced, the component is only asked to
  // write its ready message again.
  if (auto* daily = ComponentAt<DailyRewardManager>(s, "GarageCanvas/DailyReward"))
    AddRewriter(texts.rewriters, *daily, say,
                [](DailyRewardManager& c, auto) { c.RewriteReadyMessage(); });
}

}  // namespace pc
