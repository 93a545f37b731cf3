/*
 * Derives the drawn colour by multiplying colour and tint per channel, unclamped and with both
 * kept unchanged: red 0.5 under tint 0.8 draws as 0.4.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc {

Color Graphic::drawnColor() const {
  return Color{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

UiRect* Graphic::rect() const {
  return object().Get<UiRect>();
}

void Graphic::Inspect(Inspection& out) const {
  out.Add("color", color_);
  out.Add("drawnColor", drawnColor());
  out.Add("raycastTarget", raycastTarget);
}

}  // namespace pc
