#pragma once
// A push button. A click (press and release on it, or Click() from code) runs the handlers
// bound by name, then the onClick listeners. A button may also answer a named control:
// then the control's key or controller button clicks it, so "Q" and a tap on the siren
// button run the same handler. One press clicks one button: of the interactable buttons
// that answer the control and take input, the topmost (see EventSystem.hpp).
#include <string>

#include "engine/input/ControlMap.hpp"
#include "engine/ui/ControlWidget.hpp"
#include "engine/ui/HandlerBindings.hpp"
#include "engine/ui/Interactable.hpp"
#include "engine/ui/UiEvent.hpp"

namespace pc {

class Button : public Interactable, public ClickTarget, public ControlWidget {
 public:
  PC_COMPONENT(Button)

  UiEvent<> onClick;
  HandlerBindings handlers;
  void AddHandler(SceneObject& target, std::string handler, HandlerArg arg = {}) {
    handlers.Add(target, std::move(handler), std::move(arg));
  }

  // Clicks as a tap would; false (and nothing runs) when the button is not interactable.
  bool Click();

  // The control whose key or controller button clicks this button ("" for none).
  void SetControl(std::string control);
  const std::string& control() const { return control_; }

  void OnPointerClick(const PointerData& p) override;
  void SyncControls(ControlMap& controls) override;
  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string control_;
  ControlId controlId_ = kNoControl;
  const ControlMap* resolvedIn_ = nullptr;
};

}  // namespace pc
