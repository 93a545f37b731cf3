#pragma once
// When it starts: vertical sync off and a target of 60 frames per second.
#include "engine/core/Component.hpp"

namespace pc {

class FPSLimiter final : public Component {
 public:
  PC_COMPONENT(FPSLimiter)
  static constexpr int kTargetFrameRate = 60;

 protected:
  void OnStart() override;
};

}  // namespace pc
