#pragma once
// An orbit camera turned with one finger. A drag counts only when it begins on
// `touchPanel` (a transparent panel of the interface) and on no button or slider lying
// over it, so the interface's controls keep working while the rest of the screen turns
// the view; a finger that comes down anywhere else never turns it, wherever it moves.
// The finger sets a target yaw and pitch; the camera eases to them (critically damped,
// `smoothTime`) and stands `startDistance` from the target looking at a point 1.5 m above
// it.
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
  float minDistance = 2.f,
        maxDistance = 8.f;   // declared bounds; the distance stays at startDistance
  Vec2 rotation{0.f};        // (yaw, pitch) now, degrees
  Vec2 targetRotation{0.f};  // (yaw, pitch) the finger has set
  bool isDragging = false;
  float currentDistance = 5.f;
  Vec2 smoothVelocity{0.f};  // degrees per second, per angle

  // Whether a finger landing at `screenPosition` (pixels, top-left origin) may start a
  // drag: the panel is under it and no button or slider is.
  bool PanelOnlyTouch(Vec2 screenPosition) const;

  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDisable() override;

 private:
  EventSystem* events_ = nullptr;
  const InputSystem* input_ = nullptr;
  bool hasHitTester_ = false;  // the panel lies on a canvas
  bool multiTouchWas_ = true;  // the interface's setting before this component took it
  bool holdsMultiTouch_ = false;
  int finger_ = 0;  // the pointer followed while one is down
  Vec2 lastPosition_{0.f};
};

}  // namespace pc
