#pragma once
// The light-bar chase of the push-bar lamps: three red and three blue lamps light in turn
// every 0.1 s (red 1, 2, 3 while blue runs 3, 2, 1), and the two small lamps alternate (the
// small blue lit 0.1 s and the small red 0.2 s of each 0.3 s round). It runs for as long as
// its object is enabled and starts again from the first step each time it is enabled.
// Missing lamps are skipped. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class Lamps2 final : public Component {
 public:
  PC_COMPONENT(Lamps2)

  static constexpr float kStepSeconds = 0.1f;  // game time between steps of the chase

  Ref<SceneObject> redLight1, redLight2, redLight3;
  Ref<SceneObject> blueLight1, blueLight2, blueLight3;
  Ref<SceneObject> redLightSmall, blueLightSmall;

  int rounds() const { return rounds_; }

 protected:
  void OnEnable() override;

 private:
  Sequence Chase();
  int rounds_ = 0;  // chase rounds begun since the scene started
};

}  // namespace pc
