#pragma once
// The motion of the red marker over a suspect of any kind, on foot or at the wheel.
#include "engine/core/Component.hpp"
#include "engine/core/Types.hpp"

namespace pc {

// Bobs and spins a marker above what it marks.
class MarkerBob final : public Component {
 public:
  PC_COMPONENT(MarkerBob)
  MarkerBob() { UseSteps(kFrameStep); }
  float height = 0.4f;  // metres up and down
  float speed = 2.f;    // radians of the bob per second

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  Vec3 base_{0.f};
  float t_ = 0.f;
};

}  // namespace pc
