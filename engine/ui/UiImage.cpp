/*
 * Paints a flat or textured box, cutting the box and its texture coordinates by the same fraction
 * so a partial fill crops the picture instead of squashing it.
 */
#include "engine/ui/UiImage.hpp"

#include <algorithm>
#include <cmath>

namespace pc {

void UiImage::SetFillAmount(float f) {
  // std::clamp would let NaN through; any non-finite value empties the fill.
  fillAmount_ = std::isfinite(f) ? std::clamp(f, 0.f, 1.f) : 0.f;
}

void UiImage::Paint(UiPainter& painter, const PaintContext& ctx) const {
  UiBox box = ctx.box;
  Vec2 uvMin(0.f), uvMax(1.f);
  if (fillMethod == FillMethod::Horizontal) {
    box.max.x = box.min.x + box.size().x * fillAmount_;
    uvMax.x = fillAmount_;
  } else if (fillMethod == FillMethod::Vertical) {  // from the bottom (screen y grows down)
    // At 0.25 the bottom quarter remains, with v from 0.75 to 1.
    box.min.y = box.max.y - box.size().y * fillAmount_;
    uvMin.y = 1.f - fillAmount_;
  }
  if (box.size().x <= 0.f || box.size().y <= 0.f) return;
  const Color c = drawnColor();
  if (c.a <= 0.f) return;
  if (texture != 0)
    painter.Picture(box, texture, uvMin, uvMax, c);
  else
    painter.FillRect(box, c);
}

void UiImage::Inspect(Inspection& out) const {
  Graphic::Inspect(out);
  out.Add("fillAmount", double{fillAmount_});
  out.Add("texture", int64_t{texture});
}

}  // namespace pc
