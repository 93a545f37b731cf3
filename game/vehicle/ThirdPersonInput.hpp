#pragma once
// Walking with the on-screen sticks: the left stick (or the "moveX"/"moveY" controls of
// the keyboard and the controller when the stick is not held) walks the character, the
// jump button (or the "jump" control) makes it jump, and the right stick (or "lookX")
// turns the camera round it by `CameraAngleSpeed` degrees per frame at full deflection
// (per frame, not per second: faster at higher frame rates). The main camera stands at the
// character's position plus (`xBu`, `yBu`, `zBu`) turned by `CameraAngle` about the world's
// up axis, looking at a point 2 m above the character's feet; with the defaults 3.5 m up
// and 5.1 m away on the side of the world's -Z, looking down.
//
// One writer of the main camera: while this component runs it switches off the other
// walking rig (WalkCamera) on the main camera's object and puts it back on when it stops,
// so the two never both place the camera in one frame. It places the camera in the
// after-frame step, like the rig it stands in for.
//
// The character's input-receiving component is the WalkingCharacter on this object; its
// own reading of the controls is off while this component runs.
//
// With `onlyWhileHeld` the sticks take over only while a finger holds the left stick, the
// right stick or the jump button (a keyboard or controller press of "jump" does not count).
// The rest of the time this component does nothing at all: the character reads its own
// controls and the walking rig places the camera, frame for frame as without it. A finger
// coming down starts the turn from the rig's heading; when the last finger lifts, the rig
// is switched back on looking along `CameraAngle`, so the view goes on from where the
// finger left it, and in that frame the rig alone places the camera. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/ControlMap.hpp"

namespace pc {

class Camera;
class HeldButton;
class Joystick;
class WalkCamera;
class WalkingCharacter;

class ThirdPersonInput final : public Component {
 public:
  PC_COMPONENT(ThirdPersonInput)
  ThirdPersonInput();

  Ref<Joystick> LeftJoystick;               // walking direction
  Ref<HeldButton> Button;                   // jump, while held
  Ref<Joystick> RightJoyStick;              // turns the camera
  Ref<WalkingCharacter> Control;            // the WalkingCharacter on this object, at the start
  float CameraAngle = 180.f;                // degrees about the world's up axis
  float CameraAngleSpeed = 2.f;             // degrees per frame at full right-stick deflection
  float xBu = 0.f, yBu = 3.5f, zBu = 5.1f;  // m, the camera's offset before turning
  bool onlyWhileHeld = false;               // see above; set before the start

  // Whether this component writes the character's controls and places the main camera
  // in this frame (always while enabled, unless `onlyWhileHeld`).
  bool engaged() const { return engaged_; }

  // The main camera: the enabled Camera on the active object tagged "MainCamera". Found
  // when the component is switched on, and again only when the one held is gone or off.
  Ref<Camera> mainCamera;
  Ref<WalkCamera> silencedRig;  // the rig switched off while this runs

  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDisable() override;

 private:
  Camera* MainCamera();
  void Silence(Camera& cam);
  bool FingerHeld() const;
  void Engage();
  void Release();
  void TakeCharacter();

  const ControlMap* map_ = nullptr;
  ControlId moveX_ = kNoControl, moveY_ = kNoControl, jump_ = kNoControl, run_ = kNoControl,
            lookX_ = kNoControl;
  bool characterReadMap_ = true;  // the character's own setting, put back when this stops
  Ref<WalkingCharacter> muted_;   // the character whose own reading is off
  bool engaged_ = false;
};

}  // namespace pc
