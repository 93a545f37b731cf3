/*
 * Tracks the pointers over and pressing a widget and turns them into one state, shown as a tint.
 * Pointer events edit two id lists, then RefreshTint asks state() and colours the target graphic.
 * Subclasses widen what counts as pressed through ShowsPressed.
 */
#include "engine/ui/Interactable.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Graphic.hpp"

namespace pc {

namespace {
void AddId(std::vector<int>& ids, int id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}
}  // namespace

void Interactable::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  if (!on) pressing_.clear();  // a disabled widget holds no presses
  RefreshTint();
}

bool Interactable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled();
}

void Interactable::SetTargetGraphic(Graphic* g) {
  // The graphic being left goes back to the default Color, or it would keep this widget's last
  // tint.
  if (Graphic* old = targetGraphic(); old && old != g) old->SetTint(Color{});
  target_ = Ref<Graphic>(g);
  RefreshTint();
}

Graphic* Interactable::targetGraphic() const {
  if (Graphic* g = target_.get()) return g;
  return object().Get<Graphic>();
}

WidgetState Interactable::state() const {
  // The order sets the priority: disabled hides a press, and a press hides hovering.
  if (!interactable_) return WidgetState::Disabled;
  if (ShowsPressed()) return WidgetState::Pressed;
  if (!hovering_.empty()) return WidgetState::Highlighted;
  return WidgetState::Normal;
}

void Interactable::RefreshTint() {
  Graphic* g = targetGraphic();
  if (!g) return;
  switch (state()) {
    case WidgetState::Normal: g->SetTint(colors.normal); break;
    case WidgetState::Highlighted: g->SetTint(colors.highlighted); break;
    case WidgetState::Pressed: g->SetTint(colors.pressed); break;
    case WidgetState::Disabled: g->SetTint(colors.disabled); break;
  }
}

void Interactable::OnPointerEnter(const PointerData& p) {
  AddId(hovering_, p.pointerId);
  RefreshTint();
}

void Interactable::OnPointerExit(const PointerData& p) {
  std::erase(hovering_, p.pointerId);
  RefreshTint();
}

void Interactable::OnPointerPress(const PointerData& p) {
  if (!IsInteractable()) return;
  AddId(pressing_, p.pointerId);
  RefreshTint();
}

void Interactable::OnPointerRelease(const PointerData& p) {
  // Unlike a press, a release is taken even when the widget is not interactable; erasing an id
  // that is not listed does nothing.
  std::erase(pressing_, p.pointerId);
  RefreshTint();
}

void Interactable::OnEnable() {
  RefreshTint();
}

void Interactable::OnDisable() {
  // Ids kept here could show the widget as hovered or pressed when it is enabled again.
  hovering_.clear();
  pressing_.clear();
  RefreshTint();
}

void Interactable::Inspect(Inspection& out) const {
  out.Add("interactable", interactable_);
  out.Add("pressed", ShowsPressed());
}

void Interactable::Settable(SettableFields& out) {
  out.Bool("interactable", [this](bool on) { SetInteractable(on); });
}

}  // namespace pc
