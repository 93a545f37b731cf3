#pragma once
// Asks the engine for 60 frames per second when it is created (the window loop honours the
// target; a headless run keeps its fixed frame time).
#include "engine/core/Component.hpp"

namespace pc {

class FpsBelirt final : public Component {
 public:
  PC_COMPONENT(FpsBelirt)
  static constexpr int kTargetFrameRate = 60;

 protected:
  void OnCreate() override;
};

}  // namespace pc
