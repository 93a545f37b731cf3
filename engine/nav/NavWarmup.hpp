#pragma once
// Builds the navigation mesh when its scene starts (or loads it from the cache the first
// build wrote), so that the first suspect who needs it does not stall a frame of play.
#include "engine/core/Component.hpp"

namespace pc {

class NavWarmup final : public Component {
 public:
  PC_COMPONENT(NavWarmup)

 protected:
  void OnStart() override;
};

}  // namespace pc
