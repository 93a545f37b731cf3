#include "game/vehicle/Drag.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc {

// The widget moves with the pointer's moves, so the point grabbed stays under the finger.
void Drag::OnDrag(const PointerData& p) {
  UiRect* r = object().Get<UiRect>();
  const Canvas* c = r ? r->canvas() : nullptr;
  if (!r || !c || c->scale() <= 0.f) return;
  const float s = c->scale();
  r->anchoredPosition += Vec2(p.delta.x / s, -p.delta.y / s);  // screen y down, canvas y up
  ++drags_;
}

void Drag::OnDragEnd(const PointerData&) {
  log::Info("OnEndDrag");
}

void Drag::Inspect(Inspection& out) const {
  out.Add("drags", int64_t{drags_});
}

}  // namespace pc
