#pragma once
// The health bar over a suspect vehicle's roof, drawn from the slider that counts its rams.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class SceneObject;
class Slider;

// Scales a bar's fill along its local x by a slider's share of its range (a suspect
// vehicle's health bar over its roof).
class HealthBarView final : public Component {
 public:
  PC_COMPONENT(HealthBarView)
  HealthBarView() { UseSteps(kLateFrameStep); }
  Ref<Slider> slider;
  Ref<SceneObject> fill;  // a unit-wide bar anchored at its left end by its parent
  float width = 2.f;      // metres at full health

 protected:
  void OnLateFrame() override;
};

}  // namespace pc
