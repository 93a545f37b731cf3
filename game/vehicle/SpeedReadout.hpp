#pragma once
// The speed shown on the driving screen.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class CarController;
class MotorbikeController;
class Text;

// Shows a car's or the motorbike's speed in km/h.
class SpeedReadout final : public Component {
 public:
  PC_COMPONENT(SpeedReadout)
  SpeedReadout() { UseSteps(kFrameStep); }
  Ref<CarController> car;
  Ref<MotorbikeController> bike;  // read instead when set
  Ref<Text> text;

 protected:
  void OnFrame() override;

 private:
  int shown_ = -1;
};

}  // namespace pc
