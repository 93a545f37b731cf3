#pragma once
// Level set-up of the numbered missions: at creation (before any first-frame step, so
// that the mission's own components find each other when they start) it enables the level
// object that "Levels" selects, 0 to 24. NextLevel loads the next mission, or the garage
// once the series or the mode-3 run is over.
#include <array>

#include "engine/core/Component.hpp"

namespace pc {

class LevelsGenel final : public Component {
 public:
  PC_COMPONENT(LevelsGenel)
  LevelsGenel();

  // The level objects: Level[n] is the one of "Levels" = n (0 to 24 are used; the scene
  // may hold up to 27).
  std::array<Ref<SceneObject>, 28> Level;

  // Background load of "Oyun"; then of "Garage" as well when "Levels" is 25 or "SucluCar"
  // is 21 (loads complete in the order started, so the garage stays).
  void NextLevel();

  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;

 private:
  int enabledLevel_ = -1;  // index enabled at creation, -1 for none
};

}  // namespace pc
