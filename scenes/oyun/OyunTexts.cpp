#include "scenes/oyun/OyunTexts.hpp"

#include "game/menu/ChangeLanguage.hpp"
#include "game/menu/LanguageZavo2.hpp"
#include "game/vehicle/SpeedReadout.hpp"
#include "scenes/kit/SceneLanguage.hpp"

namespace pc {

void BuildOyunTexts(Scene& s) {
  SceneObject& o = s.CreateObject("OyunTexts");
  o.Add<ChangeLanguage>();  // a session started straight in this scene picks it too
  LanguageZavo2& texts = o.Add<LanguageZavo2>();
  // As in the garage: the fixed texts where the label shows just that text in English, the
  // catalogues for the rest.
  BindFields(s, texts.m,
             {
                 {6, "Screens/PauseScreen/Box/Title"},
                 {19, "Screens/SettingsPanel/Window/Title"},
                 {20, "Screens/SettingsPanel/Window/Sound/Caption"},
                 {21, "Screens/SettingsPanel/Window/Language/Caption"},
                 {22, "Screens/SettingsPanel/Window/PolicyPrivacy"},
                 {23, "Screens/SettingsPanel/Window/Save"},
             });
  texts.catalogueLabels = CatalogueLabelsOf(s);
  AddRenderQualityTexts(s, texts.rewriters, "Screens/Settings");
  AddSpeedUnits(s, texts.rewriters, {"Canvas1/Driving/Speed", "Canvas1/Riding/Speed"});
}

}  // namespace pc
