#include "engine/ui/UiRect.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/ScreenSize.hpp"
#include "engine/ui/Canvas.hpp"

namespace pc {

namespace {

Canvas* OutermostCanvas(const SceneObject& o) {
  Canvas* found = nullptr;
  for (const SceneObject* a = &o; a; a = a->parent())
    if (Canvas* c = a->Get<Canvas>()) found = c;
  return found;
}

// The box of `o` in canvas units, from its own layout (if any) and its parent's box.
UiBox BoxOf(const SceneObject& o) {
  if (Canvas* c = o.Get<Canvas>(); c && OutermostCanvas(o) == c) return UiBox{Vec2(0.f), c->size()};
  const SceneObject* parent = o.parent();
  UiBox parentBox = parent ? BoxOf(*parent)
                           : UiBox{Vec2(0.f), CurrentScreenSize(o.engine())};  // outside any canvas
  const UiRect* r = o.Get<UiRect>();
  return r ? r->BoxIn(parentBox) : parentBox;  // a plain grouping object takes its parent's box
}

}  // namespace

UiBox UiRect::BoxIn(const UiBox& parentBox) const {
  const Vec2 span = parentBox.size();
  const Vec2 anchorLow = parentBox.min + anchorMin * span;
  const Vec2 anchorHigh = parentBox.min + anchorMax * span;
  const Vec2 size = (anchorHigh - anchorLow) + sizeDelta;
  const Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
  const Vec2 min = pivotAt - size * pivot;
  return UiBox{min, min + size};
}

void UiRect::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint) {
  anchorMin = anchorMax = anchor;
  pivot = pivotPoint;
  anchoredPosition = position;
  sizeDelta = size;
}

void UiRect::Stretch(float inset) {
  anchorMin = Vec2(0.f);
  anchorMax = Vec2(1.f);
  pivot = Vec2(0.5f);
  anchoredPosition = Vec2(0.f);
  sizeDelta = Vec2(-2.f * inset);
}

Canvas* UiRect::canvas() const {
  return OutermostCanvas(object());
}

UiBox UiRect::CanvasBox() const {
  return BoxOf(object());
}

UiBox UiRect::ScreenBox() const {
  const UiBox box = CanvasBox();
  if (const Canvas* c = canvas()) return c->CanvasToScreen(box);
  const float h = CurrentScreenSize(engine()).y;  // outside a canvas: one unit a pixel
  return UiBox{Vec2(box.min.x, h - box.max.y), Vec2(box.max.x, h - box.min.y)};
}

void UiRect::Inspect(Inspection& out) const {
  const UiBox box = CanvasBox();
  out.Add("anchoredPosition", anchoredPosition);
  out.Add("sizeDelta", sizeDelta);
  out.Add("min", box.min);
  out.Add("size", box.size());
  // Where a finger presses it, for automation's `click`: pixels, origin top-left.
  if (canvas()) out.Add("screenCenter", ScreenBox().center());
}

}  // namespace pc
