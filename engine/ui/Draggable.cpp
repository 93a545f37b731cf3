#include "engine/ui/Draggable.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc {

void Draggable::OnDragBegin(const PointerData& p) {
  dragging_ = true;
  OnDrag(p);  // the move that crossed the drag threshold counts
}

void Draggable::OnDrag(const PointerData& p) {
  UiRect* r = object().Get<UiRect>();
  const Canvas* c = r ? r->canvas() : nullptr;
  if (!r || !c) return;
  const float s = c->scale();
  r->anchoredPosition += Vec2(p.delta.x / s, -p.delta.y / s);  // screen y down, canvas y up
}

void Draggable::OnDragEnd(const PointerData&) {
  dragging_ = false;
  onDragEnd.Invoke();
}

void Draggable::Inspect(Inspection& out) const {
  out.Add("dragging", dragging_);
}

}  // namespace pc
