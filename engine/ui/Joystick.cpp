/*
 * Turns one pointer's position into a two-axis value and feeds it to named controls. Press and
 * drag events go through Follow, which sets value_ and the knob; Release centres both.
 * SyncControls adds value_ to the controls while the stick is held, and otherwise places the knob
 * from the device values.
 */
#include "engine/ui/Joystick.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc {

void Joystick::OnPointerPress(const PointerData& p) {
  if (held()) return;
  pointer_ = p.pointerId;
  Follow(p.position);
}

void Joystick::OnPointerRelease(const PointerData& p) {
  if (p.pointerId == pointer_) Release();
}

void Joystick::OnDragBegin(const PointerData& p) {
  if (p.pointerId == pointer_) Follow(p.position);
}

void Joystick::OnDrag(const PointerData& p) {
  if (p.pointerId == pointer_) Follow(p.position);
}

void Joystick::OnDragEnd(const PointerData& p) {
  // A drag end and a release can both arrive for one finger; after the first, pointer_ no longer
  // matches and the second does nothing.
  if (p.pointerId == pointer_) Release();
}

void Joystick::Follow(Vec2 screen) {
  const UiRect* r = object().Get<UiRect>();
  const Canvas* c = r ? r->canvas() : nullptr;
  // A radius of zero would divide by zero below.
  if (!r || !c || radius <= 0.f) return;
  const Vec2 centre = r->ScreenBox().center();
  const float radiusPixels = radius * c->scale();
  Vec2 v((screen.x - centre.x) / radiusPixels, (centre.y - screen.y) / radiusPixels);  // y up
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length > 1.f) v /= length;
  PlaceKnob(v);
  const float m = std::min(length, 1.f);
  if (m <= deadZone || deadZone >= 1.f) {
    value_ = Vec2(0.f);
  } else {
    // Dividing by m leaves the direction, and the last factor stretches the rest of the travel to
    // 0..1. With a dead zone of 0.1, a push of 0.55 gives 0.45 / 0.9 = 0.5, so the output grows
    // from 0 without a jump.
    value_ = v / std::max(m, 1e-6f) * ((m - deadZone) / (1.f - deadZone));
  }
}

void Joystick::Release() {
  pointer_ = kNoPointer;
  value_ = Vec2(0.f);
  PlaceKnob(value_);
}

void Joystick::PlaceKnob(Vec2 v) {
  if (UiRect* k = knob.get()) k->anchoredPosition = v * radius;
}

void Joystick::SyncControls(ControlMap& controls) {
  if (resolvedIn_ != &controls) {
    const std::string* names[4] = {&xControl, &yControl, &yUpControl, &yDownControl};
    for (int i = 0; i < 4; ++i)
      ids_[i] = names[i]->empty() ? kNoControl : controls.Declare(*names[i]);
    resolvedIn_ = &controls;
  }
  if (held()) {
    if (ids_[0] != kNoControl) controls.AddScreenValue(ids_[0], value_.x);
    if (ids_[1] != kNoControl) controls.AddScreenValue(ids_[1], value_.y);
    // Both halves are given as positive amounts: a y of -0.4 adds 0 to the upper control and 0.4
    // to the lower.
    if (ids_[2] != kNoControl) controls.AddScreenValue(ids_[2], std::max(value_.y, 0.f));
    if (ids_[3] != kNoControl) controls.AddScreenValue(ids_[3], std::max(-value_.y, 0.f));
    return;
  }
  Vec2 shown(0.f);
  if (ids_[0] != kNoControl) shown.x = controls.DeviceValue(ids_[0]);
  // A control for the whole axis takes precedence over the halves. With halves alone, 0.2 up and
  // 0.7 down show as -0.5.
  if (ids_[1] != kNoControl)
    shown.y = controls.DeviceValue(ids_[1]);
  else if (ids_[2] != kNoControl || ids_[3] != kNoControl)
    shown.y = (ids_[2] != kNoControl ? controls.DeviceValue(ids_[2]) : 0.f) -
              (ids_[3] != kNoControl ? controls.DeviceValue(ids_[3]) : 0.f);
  PlaceKnob(Vec2(std::clamp(shown.x, -1.f, 1.f), std::clamp(shown.y, -1.f, 1.f)));
}

void Joystick::OnEnable() {
  if (EventSystem* events = engine().service<EventSystem>()) events->AddControlWidget(*this);
}

void Joystick::OnDisable() {
  Release();
  if (EventSystem* events = engine().service<EventSystem>()) events->RemoveControlWidget(*this);
}

void Joystick::Inspect(Inspection& out) const {
  out.Add("value", value_);
  out.Add("pressed", held());
}

}  // namespace pc
