#pragma once
// A screen overlay: the root of a tree of UiRect widgets. Its size is the screen's in
// canvas units, which the scaler chooses so that a layout made for the reference
// resolution keeps its proportions on other screens. Canvases draw in ascending sort
// order (equal orders in hierarchy order), so a higher order is on top. A canvas inside
// another canvas is part of the outer one.
#include "engine/core/Component.hpp"
#include "engine/ui/UiBox.hpp"

namespace pc {

struct CanvasScaler {
  Vec2 referenceResolution{1920.f, 1080.f};
  // 0 follows the width, 1 the height; in between, a blend in log space, so a screen
  // twice as wide and half as high as the reference keeps scale 1 at 0.5.
  float matchWidthOrHeight = 0.5f;

  // Pixels per canvas unit: exp((1-m)·ln(w/refW) + m·ln(h/refH)). A screen without area
  // (a minimised window) gives 1.
  float ScaleFor(Vec2 screenPixels) const;
};

class Canvas : public Component {
 public:
  PC_COMPONENT(Canvas)

  CanvasScaler scaler;
  int sortOrder = 0;

  Vec2 screenSize() const;  // pixels
  float scale() const;      // pixels per canvas unit
  Vec2 size() const;        // canvas units
  Vec2 ScreenToCanvas(Vec2 screenPixels) const;
  Vec2 CanvasToScreen(Vec2 canvasPoint) const;
  UiBox CanvasToScreen(const UiBox& canvasBox) const;

  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace pc
