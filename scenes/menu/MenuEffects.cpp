#include "scenes/menu/MenuEffects.hpp"

#include "engine/ui/Button.hpp"
#include "game/menu/RandomImageSelector.hpp"
#include "scenes/kit/MenuEffects.hpp"

namespace pc {

void BuildMenuEffects(Scene& s, const MenuEffectsTexts& texts) {
  SceneObject* canvas = s.FindRoot("MenuCanvas");
  if (canvas == nullptr) return;
  if (SceneObject* backdrop = canvas->FindChild("Background")) {
    RandomImageSelector& sky = backdrop->Add<RandomImageSelector>();
    sky.images = {{"night", 0, Color{0.04f, 0.07f, 0.13f, 1.f}},
                  {"dusk", 0, Color{0.11f, 0.06f, 0.15f, 1.f}},
                  {"harbour", 0, Color{0.02f, 0.10f, 0.12f, 1.f}},
                  {"storm", 0, Color{0.08f, 0.09f, 0.11f, 1.f}}};
  }
  if (SceneObject* play = canvas->FindChild("PlayButton"))
    if (Button* button = play->Get<Button>()) kit::ButtonStripe(s, *button);
  // PLAY and the earnings panel end 45 units above the bottom; the band keeps below them,
  // over the menu's backdrop and under the loading overlay.
  kit::ScrollingBand(s, "MenuTips", 1, texts.tips);
}

}  // namespace pc
