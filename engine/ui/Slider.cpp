/*
 * Maps a pointer position along a rectangle to a value in a range, and the value back to a fill
 * and a handle. Changes pass through Store, which conforms the value and moves the visuals;
 * SetValue then notifies if it differs. Range and rounding changes run the current value through
 * the same path.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc {

float Slider::Conform(float v) const {
  // The range may be given with its minimum above its maximum, while std::clamp needs ordered
  // bounds.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  // Rounding can leave a fractional range, so the result is clamped to the whole numbers inside
  // it: in 0.4..2.6, 2.6 rounds to 3 and comes back to 2.
  if (whole_) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
  return v;
}

bool Slider::Store(float v) {
  if (!std::isfinite(v)) {
    log::Warningf("slider '{}': value {} ignored", object().Path(), v);
    return false;
  }
  v = Conform(v);
  const bool changed = v != value_;
  value_ = v;
  // Runs even for an unchanged value, because a new range moves the handle: a value of 1 sits at
  // the end of 0..1 but halfway along 0..2.
  UpdateVisuals();
  return changed;
}

void Slider::SetValue(float v) {
  if (!Store(v)) return;
  handlers.Invoke(engine(), HandlerArg{value_});
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  Store(v);
}

void Slider::SetRange(float min, float max) {
  if (!std::isfinite(min) || !std::isfinite(max)) {
    log::Warningf("slider '{}': range {}..{} ignored", object().Path(), min, max);
    return;
  }
  min_ = min;
  max_ = max;
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  SetValue(value_);
}

float Slider::normalizedValue() const {
  // Equal ends would divide by zero below.
  if (max_ == min_) return 0.f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(min_ + (max_ - min_) * t);
}

void Slider::SetFromPointer(Vec2 p) {
  if (!IsInteractable()) return;
  const UiRect* r = object().Get<UiRect>();
  if (!r) return;
  const UiBox box = r->ScreenBox();
  const Vec2 size = box.size();
  float t = 0.f;
  switch (direction) {
    case SliderDirection::LeftToRight: t = size.x > 0.f ? (p.x - box.min.x) / size.x : 0.f; break;
    case SliderDirection::RightToLeft: t = size.x > 0.f ? (box.max.x - p.x) / size.x : 0.f; break;
    // Screen y grows downwards, so the distance is taken from the box's lower edge: in a box from
    // y 100 to 300, a pointer at 150 gives 0.75.
    case SliderDirection::BottomToTop: t = size.y > 0.f ? (box.max.y - p.y) / size.y : 0.f; break;
    case SliderDirection::TopToBottom: t = size.y > 0.f ? (p.y - box.min.y) / size.y : 0.f; break;
  }
  SetNormalizedValue(std::clamp(t, 0.f, 1.f));
}

void Slider::OnPointerPress(const PointerData& p) {
  Interactable::OnPointerPress(p);
  SetFromPointer(p.position);
}

void Slider::OnDragBegin(const PointerData& p) {
  SetFromPointer(p.position);
}
void Slider::OnDrag(const PointerData& p) {
  SetFromPointer(p.position);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const bool vertical =
      direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  // The fill takes t itself, while the handle's anchor is mirrored for reversed directions: t of
  // 0.25 from right to left puts it at 0.75.
  const float along = reversed ? 1.f - t : t;
  if (UiImage* f = fill.get()) f->SetFillAmount(t);
  if (UiRect* h = handle.get()) {
    if (vertical) {
      h->anchorMin = Vec2(0.f, along);
      h->anchorMax = Vec2(1.f, along);
    } else {
      h->anchorMin = Vec2(along, 0.f);
      h->anchorMax = Vec2(along, 1.f);
    }
  }
}

void Slider::Inspect(Inspection& out) const {
  Interactable::Inspect(out);
  out.Add("value", double{value_});
  out.Add("min", double{min_});
  out.Add("max", double{max_});
  out.Add("wholeNumbers", whole_);
}

void Slider::Settable(SettableFields& out) {
  Interactable::Settable(out);
  // The limits are those of a float, since the setter narrows from double.
  out.Number(
      "value", [this](double v) { SetValue(static_cast<float>(v)); },
      -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

}  // namespace pc
