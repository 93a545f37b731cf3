#pragma once
// The base of widgets the player operates (buttons, sliders, toggles, fields): the
// interactable switch and the colour tint that shows the widget's state on its target
// graphic (by default the graphic on the same object). A widget that is not interactable,
// or not active and enabled, takes no clicks, presses or values; it still blocks the
// pointer from widgets below it, as a greyed-out button should.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/PointerTargets.hpp"

namespace pc {

class Graphic;

// Multiplied onto the target graphic's colour in each state.
struct ColorTint {
  Color normal{1.f, 1.f, 1.f, 1.f};
  Color highlighted{0.96f, 0.96f, 0.96f, 1.f};
  Color pressed{0.78f, 0.78f, 0.78f, 1.f};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class WidgetState : uint8_t { Normal, Highlighted, Pressed, Disabled };

class Interactable : public Component,
                     public PointerEnterTarget,
                     public PointerExitTarget,
                     public PointerPressTarget,
                     public PointerReleaseTarget {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable, and active and enabled in the scene.
  bool IsInteractable() const;

  ColorTint colors;
  void SetTargetGraphic(Graphic* g);
  Graphic* targetGraphic() const;  // the one set, else the graphic on this object

  WidgetState state() const;
  // Re-applies the state's tint (after changing `colors`).
  void RefreshTint();

  void OnPointerEnter(const PointerData& p) override;
  void OnPointerExit(const PointerData& p) override;
  void OnPointerPress(const PointerData& p) override;
  void OnPointerRelease(const PointerData& p) override;

  void Inspect(Inspection& out) const override;
  // interactable
  void Settable(SettableFields& out) override;

 protected:
  // Whether the widget shows as pressed; held buttons also count keyboard presses.
  virtual bool ShowsPressed() const { return !pressing_.empty(); }
  bool pointerPressing() const { return !pressing_.empty(); }
  int pressingCount() const { return static_cast<int>(pressing_.size()); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool interactable_ = true;
  Ref<Graphic> target_;
  std::vector<int> hovering_;  // pointer ids over the widget
  std::vector<int> pressing_;  // pointer ids whose press began on it
};

}  // namespace pc
