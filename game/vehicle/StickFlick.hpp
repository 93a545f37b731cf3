#pragma once
// Clicks a button when a stick is flicked: `control` (bound to a stick's axis) going past
// half travel towards `direction` clicks `button` once, and again only after the stick has
// come back. For equipment on a controller with too few buttons (the indicators on the
// right stick, left and right). It is a control widget like the buttons: behind a modal
// panel, or with its object off, it takes nothing. Main thread only.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/input/ControlMap.hpp"
#include "engine/ui/ControlWidget.hpp"

namespace pc {

class Button;

class StickFlick final : public Component, public ControlWidget {
 public:
  PC_COMPONENT(StickFlick)

  std::string control;
  float direction = 1.f;  // which half of the axis: +1 or -1
  Ref<Button> button;

  void SyncControls(ControlMap& controls) override;
  void BlockControls(ControlMap&) override { armed_ = false; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ControlId id_ = kNoControl;
  const ControlMap* resolvedIn_ = nullptr;
  bool armed_ = false;  // the stick is out towards `direction`
};

}  // namespace pc
