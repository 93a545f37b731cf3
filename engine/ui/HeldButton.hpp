#pragma once
// A button that acts while held: pedals, steering arrows, the horn. It is pressed while
// any pointer that pressed it stays down (two fingers on it need both lifted), and, when
// it drives a control, while the keyboard or a controller pushes that control in the
// button's direction (so the on-screen pedal goes down when the player presses W). While
// a pointer holds it, it adds its value to its control.
#include <string>

#include "engine/input/ControlMap.hpp"
#include "engine/ui/ControlWidget.hpp"
#include "engine/ui/HandlerBindings.hpp"
#include "engine/ui/Interactable.hpp"
#include "engine/ui/UiEvent.hpp"

namespace pc {

class HeldButton : public Interactable, public ControlWidget {
 public:
  PC_COMPONENT(HeldButton)

  // The control this button drives and what it gives while held ("steer", -1).
  void SetControl(std::string control, float value = 1.f);
  const std::string& control() const { return control_; }
  float value() const { return value_; }

  bool pressed() const { return pointerPressing() || deviceHeld_; }
  bool pointerHeld() const { return pointerPressing(); }
  int pointerCount() const { return pressingCount(); }

  // When pressed() turns on and off. Handlers get no value of their own.
  UiEvent<> onDown;
  UiEvent<> onUp;
  HandlerBindings downHandlers;
  HandlerBindings upHandlers;

  void OnPointerPress(const PointerData& p) override;
  void OnPointerRelease(const PointerData& p) override;
  void SyncControls(ControlMap& controls) override;
  void BlockControls(ControlMap& controls) override;
  void Inspect(Inspection& out) const override;

 protected:
  bool ShowsPressed() const override { return pressed(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ReportChange();

  std::string control_;
  float value_ = 1.f;
  ControlId controlId_ = kNoControl;
  const ControlMap* resolvedIn_ = nullptr;
  bool deviceHeld_ = false;
  bool reported_ = false;  // pressed() at the last onDown/onUp
};

}  // namespace pc
