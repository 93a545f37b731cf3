#pragma once
// The level label of the checkpoint runs (mode 2, "Checkpoint" 0..21) and of mode 3
// ("SucluCar" 0..13): "Level " and the value plus one. A value outside the range keeps the
// scene's text; in the other modes the label is hidden.
#include "engine/core/Component.hpp"

namespace pc {

class Text;

class LevelText final : public Component {
 public:
  PC_COMPONENT(LevelText)

  Ref<SceneObject> own;  // the label's object
  Ref<Text> yazi;        // its text

 protected:
  void OnStart() override;
};

}  // namespace pc
