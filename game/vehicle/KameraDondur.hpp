#pragma once
// The water cannon's aiming view. `WaterActive` hands the screen from the driving view to
// the cannon's (a black-screen fade, the driving panels and the driving camera off, the
// car's views off through the camera switcher, the cannon's panel on); `WaterActiveTers`
// hands it back (the camera switcher's bookkeeping only: a control that should bring the
// car's cameras back on calls CameraCheck2 as well).
//
// The component turns its own object (the cannon's turret) with four held arrow buttons,
// each 30 degrees per second of game time in the turret's own space: right about its up
// axis, left about its down axis, up about its left axis, down about its right axis;
// opposite arrows cancel. Each frame first clears the roll, keeping pitch and yaw. The
// arrows act whenever the component runs, whether the view shows or not.
//
// Every reference is optional; a missing one is skipped. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

class Animation;
class CameraChange;

class KameraDondur final : public Component {
 public:
  PC_COMPONENT(KameraDondur)
  KameraDondur();

  Ref<Animation> blackScreen;         // its default clip plays on each hand-over
  Ref<SceneObject> canvas1, canvas2;  // the driving panels
  Ref<SceneObject> MainCam;           // the driving view's camera object
  Ref<SceneObject> canvas3;           // the water cannon's panel
  Ref<CameraChange> cameraChangeScript;
  bool okRight = false, okLeft = false, okUp = false, okDown = false;  // arrows held
  static constexpr float kTurnSpeed = 30.f;  // degrees per second per arrow

  void WaterActive();
  void WaterActiveTers();

  void Inspect(Inspection& out) const override;

 protected:
  void OnFrame() override;
};

}  // namespace pc
