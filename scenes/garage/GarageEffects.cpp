#include "scenes/garage/GarageEffects.hpp"

#include "scenes/kit/MenuEffects.hpp"

namespace pc {

void BuildGarageEffects(Scene& s, const GarageUi& ui, const GarageEffectsTexts& texts) {
  for (Button* b : {ui.freeDrive, ui.checkpoint, ui.park, ui.buyButton})
    if (b != nullptr) kit::ButtonStripe(s, *b);
  // The mode buttons end 35 units above the bottom; the band keeps below them, and under the
  // garage's canvas, so that its dialogs cover it.
  kit::ScrollingBand(s, "GarageTips", -1, texts.tips);
}

}  // namespace pc
