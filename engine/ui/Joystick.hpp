#pragma once
// An on-screen stick: the first finger that presses its rectangle drags the knob within
// `radius` of the centre; the output is -1..1 on each axis (x right, y up) and returns to
// the centre when that finger lifts. Other fingers pressing it are ignored, so the
// steering stick and the pedals take one finger each. The axes may drive named controls;
// the vertical one can also be split into a control for each half (up: "throttle",
// down: "brake"). When no finger holds it, the knob shows what the keyboard or a
// controller does to its controls.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/input/ControlMap.hpp"
#include "engine/ui/ControlWidget.hpp"
#include "engine/ui/PointerTargets.hpp"

namespace pc {

class UiRect;

class Joystick : public Component,
                 public PointerPressTarget,
                 public PointerReleaseTarget,
                 public DragTarget,
                 public ControlWidget {
 public:
  PC_COMPONENT(Joystick)

  float radius = 100.f;   // canvas units the knob may travel
  float deadZone = 0.1f;  // of the radius; output is rescaled beyond it
  Ref<UiRect> knob;

  // Control names; set them before the widget's first input step.
  std::string xControl;      // e.g. "steer"
  std::string yControl;      // the whole vertical axis
  std::string yUpControl;    // the upper half, as 0..1
  std::string yDownControl;  // the lower half, as 0..1

  Vec2 value() const { return value_; }  // from the finger
  bool held() const { return pointer_ != kNoPointer; }

  void OnPointerPress(const PointerData& p) override;
  void OnPointerRelease(const PointerData& p) override;
  void OnDragBegin(const PointerData& p) override;
  void OnDrag(const PointerData& p) override;
  void OnDragEnd(const PointerData& p) override;
  bool DragsAtOnce() const override { return true; }
  void SyncControls(ControlMap& controls) override;
  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr int kNoPointer = -1000;
  void Follow(Vec2 screenPosition);
  void Release();
  void PlaceKnob(Vec2 v);

  Vec2 value_{0.f};
  int pointer_ = kNoPointer;
  const ControlMap* resolvedIn_ = nullptr;
  ControlId ids_[4] = {kNoControl, kNoControl, kNoControl, kNoControl};  // x, y, up, down
};

}  // namespace pc
