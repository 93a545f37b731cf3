#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the slider's
// rectangle (from its low end: left, right, bottom or top). `wholeNumbers` rounds every
// value. A change runs the bound handlers with the value (a float) and the
// onValueChanged listeners; SetValueWithoutNotify changes it silently, for code that
// mirrors a setting into the slider.
#include "engine/ui/HandlerBindings.hpp"
#include "engine/ui/Interactable.hpp"
#include "engine/ui/UiEvent.hpp"

namespace pc {

class UiImage;
class UiRect;

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Interactable, public DragTarget {
 public:
  PC_COMPONENT(Slider)

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Keeps the value inside the new range (notifying when that moves it).
  void SetRange(float min, float max);
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool on);
  SliderDirection direction = SliderDirection::LeftToRight;

  float value() const { return value_; }
  // Clamped (and rounded for whole numbers); a value that is not a number is logged and
  // ignored. Notifies only when the stored value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;  // 0..1 of the range
  void SetNormalizedValue(float t);

  UiEvent<float> onValueChanged;
  HandlerBindings handlers;

  // Shown parts: a fill image whose fill amount follows the value, and a handle whose
  // anchors sit at the value along the slider.
  Ref<UiImage> fill;
  Ref<UiRect> handle;

  void OnPointerPress(const PointerData& p) override;
  void OnDragBegin(const PointerData& p) override;
  void OnDrag(const PointerData& p) override;
  void OnDragEnd(const PointerData&) override {}
  bool DragsAtOnce() const override { return true; }
  void Inspect(Inspection& out) const override;
  // interactable; value (SetValue: clamped into the range, listeners notified as by a drag)
  void Settable(SettableFields& out) override;

 private:
  float Conform(float v) const;
  bool Store(float v);  // true when the stored value changed
  void SetFromPointer(Vec2 screenPosition);
  void UpdateVisuals();

  float min_ = 0.f;
  float max_ = 1.f;
  bool whole_ = false;
  float value_ = 0.f;
};

}  // namespace pc
