#pragma once
// A coloured rectangle, optionally a picture (a GL texture name), optionally filled only
// in part for bars and gauges: `fillAmount` 0..1 of the width from the left, or of the
// height from the bottom.
#include <cstdint>

#include "engine/ui/Graphic.hpp"

namespace pc {

enum class FillMethod : uint8_t { None, Horizontal, Vertical };

class UiImage : public Graphic {
 public:
  PC_COMPONENT(UiImage)
  UiImage() = default;
  explicit UiImage(Color c) { SetColor(c); }

  uint32_t texture = 0;  // GL texture name; 0 draws the plain colour
  FillMethod fillMethod = FillMethod::None;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f);  // clamped to 0..1

  void Paint(UiPainter& painter, const PaintContext& ctx) const override;
  void Inspect(Inspection& out) const override;

 private:
  float fillAmount_ = 1.f;
};

}  // namespace pc
