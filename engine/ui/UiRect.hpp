#pragma once
// The layout of a widget, relative to the rectangle of its parent (the nearest ancestor
// with a UiRect, or the canvas). Anchors are fractions of the parent (0..1): equal
// anchors pin a point of the parent, different ones stretch with it. The pivot (0..1 of
// this rectangle) is the point that sits at the anchors plus `anchoredPosition`;
// `sizeDelta` is the size beyond the anchors' span (the whole size when they meet). All
// in canvas units, y up. A rectangle is computed on demand from the current layout, so
// changes show at once.
#include "engine/core/Component.hpp"
#include "engine/ui/UiBox.hpp"

namespace pc {

class Canvas;

class UiRect : public Component {
 public:
  PC_COMPONENT(UiRect)

  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.f};
  Vec2 sizeDelta{100.f};

  // Pins the pivot to one point of the parent: a fixed-size box.
  void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint = Vec2(0.5f));
  // Fills the parent, less `inset` on every side.
  void Stretch(float inset = 0.f);

  // The outermost canvas above (or on) this object; null outside any canvas.
  Canvas* canvas() const;
  // Canvas units, origin bottom-left. The object that carries the canvas fills it.
  UiBox CanvasBox() const;
  // Pixels, origin top-left.
  UiBox ScreenBox() const;
  // This layout inside a parent box (canvas units).
  UiBox BoxIn(const UiBox& parentBox) const;

  void Inspect(Inspection& out) const override;
};

}  // namespace pc
