#pragma once
// An orbit camera turned with one finger. A drag counts only when it begins on
// `touchPanel` (a transparent panel of the interface) and on no button or slider lying
// over it, so the interface's controls keep working while the rest of the screen turns
// the view; a finger that comes down anywhere else never turns it, wherever it moves.
// The finger sets a target yaw and pitch; the camera eases to them (critically damped,
// `smoothTime`) and stands `startDistance` from the target looking at a point
// `lookHeight` above it.
//
// With `onlyWhileDragging` it is a takeover of a camera that a rig of its own places (a
// WalkCamera on the camera's object): it writes the camera only while a drag lasts, and
// the rest of the time does nothing to it. A drag starts from where the camera stands
// round the target (its heading, pitch and distance), so the view does not jump; the rig
// is off from the first frame of the drag, and when the drag ends (the finger lifts, a
// second finger lands, the component is switched off) the rig is back on in that same
// frame, looking along the heading the finger set and catching up from where the orbit
// left the camera: the rig's own follow carries the last of the easing, so after a drag
// one writer is never waiting on another.
//
// While the component is enabled the interface takes one finger at a time (multi-touch
// off, so that a second finger cannot press a button mid-drag); when it is disabled or
// destroyed multi-touch is put back as it found it, so the two-finger driving controls
// work again. The mouse counts as a finger. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class EventSystem;
class InputSystem;
class WalkCamera;

class CameraTouchControl final : public Component {
 public:
  PC_COMPONENT(CameraTouchControl)
  CameraTouchControl();

  Ref<SceneObject> cameraTarget;     // what the camera orbits
  Ref<SceneObject> cameraTransform;  // the camera moved
  Ref<SceneObject> touchPanel;       // where a drag must begin
  float rotationSpeed = 5.f;         // degrees per 10 pixels of finger movement
  float minVerticalAngle = -10.f;    // degrees
  float maxVerticalAngle = 60.f;     // degrees
  float smoothTime = 0.15f;          // s
  float startDistance = 5.f;         // m
  float startVerticalAngle = 20.f;   // degrees
  float lookHeight = 1.5f;           // m above the target that the camera looks at
  bool onlyWhileDragging = false;    // see above; set before the start
  float minDistance = 2.f,
        maxDistance = 8.f;   // declared bounds; the distance stays at startDistance
  Vec2 rotation{0.f};        // (yaw, pitch) now, degrees
  Vec2 targetRotation{0.f};  // (yaw, pitch) the finger has set
  bool isDragging = false;
  float currentDistance = 5.f;
  Vec2 smoothVelocity{0.f};  // degrees per second, per angle

  // Whether a finger landing at `screenPosition` (pixels, top-left origin) may start a
  // drag: the panel is under it and no control is.
  bool PanelOnlyTouch(Vec2 screenPosition) const;
  // Whether it places the camera in this frame (always while enabled and wired, unless
  // `onlyWhileDragging`: then only while a drag lasts).
  bool engaged() const { return !onlyWhileDragging || engaged_; }

  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDisable() override;

 private:
  void FollowFinger();
  void Engage();   // a drag began: take the camera over from where it stands
  void Release();  // the drag ended: give it back to the rig
  void SilenceRig();

  EventSystem* events_ = nullptr;
  const InputSystem* input_ = nullptr;
  bool hasHitTester_ = false;  // the panel lies on a canvas
  bool multiTouchWas_ = true;  // the interface's setting before this component took it
  bool holdsMultiTouch_ = false;
  int finger_ = 0;  // the pointer followed while one is down
  Vec2 lastPosition_{0.f};
  Ref<WalkCamera> rig_;          // the camera's own rig, found at the start
  Ref<WalkCamera> silencedRig_;  // the rig switched off by this drag
  bool engaged_ = false;
};

}  // namespace pc
