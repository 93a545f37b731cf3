#pragma once
// The patrol car's view modes, cycled by the view button and remembered under "IcCamera":
//
//   `sayi`  cameras on             `BlockIcCamera`  indicator camera  stored "IcCamera"
//   0       `rccCamera`, `Camera1`  hidden           `Camera1`         0
//   1       `rccCamera`, `Camera1`  hidden           `Camera1`         1
//   2       `Camera2`               shown            `Camera2`         2
//
// The button cycles 0 -> 1 -> 2 -> 0. Only `Camera2` of the interior cameras is ever
// switched on; `Camera3` to `Camera6` are only switched off. Writes to "IcCamera" are not
// followed by a save of the store (the next save carries them).
//
// At the wheel or on foot: when `seat` is set (an object that is active exactly while the
// player sits at the wheel; CameraSeat tells this component when it comes and goes), the
// views are the car's only while the player drives it. Leaving the car switches every
// camera of this component off and hides the dashboard block, which belongs to the
// interior view; boarding applies the stored mode in full, so a player who left the car in
// the interior view, or whose stored view is the interior one, sits behind the wheel again.
// Without a seat the component does what it does at the start, whoever is where.
//
// Every referenced object is optional: a missing one is skipped. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

class AudioSource;
class Camera;

class CameraChange final : public Component {
 public:
  PC_COMPONENT(CameraChange)
  CameraChange();

  int sayi = 0;              // the view mode: 0 and 1 outside, 2 interior
  Ref<AudioSource> click;    // played by the view button
  Ref<SceneObject> Camera1;  // the outside camera
  Ref<SceneObject> Camera2;  // the interior cameras, tags "IcCamera" ... "IcCamera5",
  Ref<SceneObject> Camera3;  // looked up at the start
  Ref<SceneObject> Camera4;
  Ref<SceneObject> Camera5;
  Ref<SceneObject> Camera6;
  Ref<SceneObject> rccCamera;      // the car's follow camera
  Ref<SceneObject> BlockIcCamera;  // shown only in the interior view (tag "BlockIcCamera")
  Ref<SceneObject> seat;           // active while the player is at the wheel; may be empty
  // The camera that the off-screen target indicator projects with: the Camera of
  // `Camera1` in the outside views, of `Camera2` in the interior one.
  Ref<Camera> script;

  void CameraDegis();        // the view button: next mode
  void CameraCheck();        // reapplies the mode's bookkeeping without switching a camera on
  void CameraCheck2();       // reapplies the mode in full
  void AllCamerasDisable();  // `rccCamera` and `Camera1` to `Camera6` off

  // Told by the seat: the player sat down at the wheel / got out.
  void Boarded();
  void LeftCar();
  bool atWheel() const;

  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void ShowOutside(int stored);  // the outside views' objects, `stored` written
  void ShowInterior();           // the interior view's objects
  void StoreMode(int mode);
  void SetIndicator(const Ref<SceneObject>& cameraObject);
  void StartFollowShutdown();

  bool started_ = false;
};

// Sits on the seat object of a CameraChange: its enabling and disabling are the player
// sitting down at the wheel and getting out.
class CameraSeat final : public Component {
 public:
  PC_COMPONENT(CameraSeat)
  Ref<CameraChange> owner;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace pc
