#pragma once
// The showroom's turning platform under the car on show.
#include "engine/core/Component.hpp"

namespace pc {

// Turns its object about the up axis at a steady rate of game time, except while stopped
// (the showroom camera stops it while the player turns the view by hand, so that the car
// does not turn twice).
class Turntable final : public Component {
 public:
  PC_COMPONENT(Turntable)
  Turntable() { UseSteps(kFrameStep); }
  float degreesPerSecond = 12.f;

  bool stopped() const { return stopped_; }
  // Stops the platform where it stands, or lets it turn on from there.
  void SetStopped(bool on) { stopped_ = on; }

  void OnFrame() override;
  void Inspect(Inspection& out) const override;

 private:
  bool stopped_ = false;
};

}  // namespace pc
