#pragma once
// The showroom's turning platform under the car on show.
#include "engine/core/Component.hpp"

namespace pc {

// Turns its object about the up axis at a steady rate of game time.
class Turntable final : public Component {
 public:
  PC_COMPONENT(Turntable)
  Turntable() { UseSteps(kFrameStep); }
  float degreesPerSecond = 12.f;
  void OnFrame() override;
  void Inspect(Inspection& out) const override;
};

}  // namespace pc
