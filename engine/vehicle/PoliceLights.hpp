#pragma once
// The police-light flasher of a vehicle: while `lightsOn` is set, the red and the blue
// lamps take turns, `flashInterval` seconds of game time each (the red ones first); while
// it is clear, every lamp is dark. The flasher reads its switch itself each frame, so
// whoever works it (an equipment panel, a script) only writes the boolean. All lamps go
// dark when it starts. A lamp is a scene object (its glowing parts and Light), switched
// whole; empty entries are skipped. Main thread only.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class SceneObject;

class PoliceLights final : public Component {
 public:
  PC_COMPONENT(PoliceLights)
  PoliceLights();

  bool lightsOn = false;  // the switch
  std::vector<Ref<SceneObject>> redLamps;
  std::vector<Ref<SceneObject>> blueLamps;
  float flashInterval = 0.2f;  // s per colour: five changes a second reads as urgent

  bool redShown() const { return redShown_; }
  bool blueShown() const { return blueShown_; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void Show(bool red, bool blue);

  float phaseTime_ = 0.f;  // s of game time since the lights went on
  bool wasOn_ = false;
  bool redShown_ = true;  // so that the first Show switches every lamp
  bool blueShown_ = true;
};

}  // namespace pc
