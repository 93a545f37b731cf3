#pragma once
// Moves its widget with the pointer that drags it (a map pin, a slidable panel). The
// move is in canvas units, so it follows the finger on any screen size.
#include "engine/core/Component.hpp"
#include "engine/ui/PointerTargets.hpp"
#include "engine/ui/UiEvent.hpp"

namespace pc {

class Draggable : public Component, public DragTarget {
 public:
  PC_COMPONENT(Draggable)

  bool dragging() const { return dragging_; }
  UiEvent<> onDragEnd;

  void OnDragBegin(const PointerData& p) override;
  void OnDrag(const PointerData& p) override;
  void OnDragEnd(const PointerData& p) override;
  void Inspect(Inspection& out) const override;

 protected:
  void OnDisable() override { dragging_ = false; }

 private:
  bool dragging_ = false;
};

}  // namespace pc
