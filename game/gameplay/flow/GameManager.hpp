#pragma once
// App-wide settings kept beside the scene manager: at creation it asks for 60 frames per
// second and has its object kept alive across scene loads. Only one copy is kept: a later
// load of a scene that holds one finds the survivor and leaves its own copy to end with
// that scene, so the kept objects do not pile up load after load.
// Its object must be a root of its own, with no other component and no children: the
// whole object is what survives. On any other object it logs a warning and keeps nothing.
#include "engine/core/Component.hpp"

namespace pc {

class GameManager final : public Component {
 public:
  PC_COMPONENT(GameManager)
  static constexpr int kTargetFrameRate = 60;

  bool keptAcrossLoads() const { return kept_; }

 protected:
  void OnCreate() override;

 private:
  bool AnotherSurvives() const;
  bool AloneOnARoot() const;
  bool kept_ = false;
};

}  // namespace pc
