#pragma once
// The speed shown on the driving screen.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class CarController;
class MotorbikeController;
class Text;

// Shows a car's or the motorbike's speed in km/h, the number and then `unit`.
class SpeedReadout final : public Component {
 public:
  PC_COMPONENT(SpeedReadout)
  SpeedReadout() { UseSteps(kFrameStep); }
  Ref<CarController> car;
  Ref<MotorbikeController> bike;  // read instead when set
  Ref<Text> text;

  // The unit after the number, in the player's language; written at once.
  void SetUnit(std::string unit);

 protected:
  void OnFrame() override;

 private:
  std::string unit_ = "km/h";
  int shown_ = -1;
};

}  // namespace pc
