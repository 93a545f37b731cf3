#pragma once
// The pointer events a widget component can take, one small interface each; implement
// the ones you need beside Component. The event system hands an event to the nearest
// object, from the one hit upwards, that has an enabled component taking it, and to
// every such component on that object.
//
//   enter / exit     the pointer came over / left the object or one of its children
//   press / release  a press began on it / that press ended (released wherever it is)
//   click            press and release on the same object
//   drag begin / drag / drag end   the pressed pointer moved past the drag threshold,
//                    then each move, then the release
#include "engine/core/Types.hpp"

namespace pc {

struct PointerData {
  int pointerId = 0;
  Vec2 position{0.f};       // pixels, origin top-left
  Vec2 delta{0.f};          // pixels moved since the last event of this pointer
  Vec2 pressPosition{0.f};  // pixels, where the press began
};

class PointerEnterTarget {
 public:
  virtual void OnPointerEnter(const PointerData& p) = 0;

 protected:
  ~PointerEnterTarget() = default;
};

class PointerExitTarget {
 public:
  virtual void OnPointerExit(const PointerData& p) = 0;

 protected:
  ~PointerExitTarget() = default;
};

class PointerPressTarget {
 public:
  virtual void OnPointerPress(const PointerData& p) = 0;

 protected:
  ~PointerPressTarget() = default;
};

class PointerReleaseTarget {
 public:
  virtual void OnPointerRelease(const PointerData& p) = 0;

 protected:
  ~PointerReleaseTarget() = default;
};

class ClickTarget {
 public:
  virtual void OnPointerClick(const PointerData& p) = 0;

 protected:
  ~ClickTarget() = default;
};

class DragTarget {
 public:
  virtual void OnDragBegin(const PointerData& p) = 0;
  virtual void OnDrag(const PointerData& p) = 0;
  virtual void OnDragEnd(const PointerData& p) = 0;
  // True for controls that follow the finger from the first pixel (sliders, joysticks);
  // the others wait for the drag threshold so that a shaky tap still clicks.
  virtual bool DragsAtOnce() const { return false; }

 protected:
  ~DragTarget() = default;
};

}  // namespace pc
