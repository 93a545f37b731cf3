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
// The turret has one owner of its angles, this component. While `stickView` (the cannon's
// camera object) is shown, the driving controls aim it as well: "steer" turns it at
// `stickYawSpeed` degrees per second at full deflection, "throttle" less "brake" raises it
// at `stickPitchSpeed`, as does "aimUp" (a controller's left stick pushed up); so the arrow
// keys, WASD and a controller's left stick and triggers aim while the view is open, and drive the
// car when it is not. With `limited` set the angles are held within [`minPitch`, `maxPitch`] up and
// [-`maxYaw`, `maxYaw`] either side of the car's nose after every turn, arrows and stick alike.
//
// Every reference is optional; a missing one is skipped. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/ControlMap.hpp"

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

  Ref<SceneObject> stickView;    // while shown, the driving controls aim the turret too
  float stickYawSpeed = 45.f;    // degrees per second at full steer: 0.8 m a second at 25 m
  float stickPitchSpeed = 12.f;  // degrees per second at a full pedal
  bool limited = false;          // hold the angles within the limits below
  float minPitch = -20.f, maxPitch = 25.f, maxYaw = 120.f;  // degrees, up and either side

  // The turret's heading right of the car's nose and its elevation up, in degrees within
  // (-180, 180].
  float yaw() const;
  float pitch() const;

  void WaterActive();
  void WaterActiveTers();

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  const ControlMap* controls_ = nullptr;  // looked up once, with the ids of its controls
  ControlId steer_ = kNoControl, throttle_ = kNoControl, brake_ = kNoControl, aimUp_ = kNoControl;
};

}  // namespace pc
