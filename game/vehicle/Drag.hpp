#pragma once
// Lets a HUD widget be dragged with the finger: while dragged, the widget moves with the
// pointer (in canvas units, so the point grabbed keeps under the finger on any screen); the
// end of the drag logs "OnEndDrag". The drag begins at the first pixel moved, and that first
// move counts like the others. Put it on the widget's object, which needs a UiRect.
// Main thread only.
#include "engine/core/Component.hpp"
#include "engine/ui/PointerTargets.hpp"

namespace pc {

class Drag final : public Component, public DragTarget {
 public:
  PC_COMPONENT(Drag)

  void OnDragBegin(const PointerData& p) override { OnDrag(p); }
  void OnDrag(const PointerData& p) override;
  void OnDragEnd(const PointerData& p) override;
  bool DragsAtOnce() const override { return true; }
  void Inspect(Inspection& out) const override;

 private:
  int drags_ = 0;  // drag moves followed
};

}  // namespace pc
