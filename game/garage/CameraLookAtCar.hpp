#pragma once
// The showroom camera: it circles the car on show on a horizontal circle round `targetCar`,
// turning slowly by itself, and a one-finger horizontal drag that begins on `stopPanel`
// turns it by hand (the mouse counts as a finger). A drag counts only when the panel itself
// is the topmost widget under the finger where it lands: a press on a button, a slider, a
// field or any other widget drawn over the panel never turns the view, and neither does a
// press while the panel is hidden or a modal window covers it.
//
// The view is also turned by the named control `turnControl` (keys and the controller's
// stick; ignored while a modal panel or a text field has the input). While the view is
// turned by hand the automatic turn waits and `turntable` stands still, so the car does not
// turn twice; both go on the moment the finger lifts (or is cancelled) and the control is
// let go.
//
// Angles are degrees about the vertical axis, growing without bound; θ puts the camera at
// target − distance·(sin θ, 0, cos θ) + (0, cameraHeight, 0), looking at the point
// lookHeightOffset above the target. The wanted angle is followed by a critically damped
// spring (`smoothTime`) that never overshoots. Main thread only.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Types.hpp"
#include "engine/input/ControlMap.hpp"

namespace pc {

class EventSystem;
class InputSystem;
class Turntable;
struct PointerState;

class CameraLookAtCar final : public Component {
 public:
  PC_COMPONENT(CameraLookAtCar)
  CameraLookAtCar();

  Ref<SceneObject> targetCar;  // whose position is circled
  // Degrees of turn per pixel of horizontal drag, per second of frame time at the
  // reference frame of 1/60 s: 10 turns a 100-pixel drag by 16.7 degrees. The reference
  // frame is fixed so that the same drag turns the view as far at any frame rate.
  float rotationSpeed = 10.f;
  float autoRotateSpeed = 5.f;   // degrees per second of game time
  float smoothTime = 0.1f;       // s
  Ref<SceneObject> stopPanel;    // the panel on which a drag steers
  float distance = 5.f;          // m, horizontal, from the target
  float cameraHeight = 1.5f;     // m above the target
  float lookHeightOffset = 1.f;  // m above the target, the point looked at

  // This game's additions.
  float startRotation = 0.f;                 // degrees, the angle at the start
  Ref<Turntable> turntable;                  // stopped while the view is turned by hand
  std::string turnControl = "showroomTurn";  // -1 turns as a drag to the left, +1 right
  float controlDegreesPerSecond = 90.f;      // at full key or stick

  static constexpr float kReferenceFrame = 1.f / 60.f;  // s, see rotationSpeed

  float currentRotation() const { return currentRotation_; }
  float targetRotation() const { return targetRotation_; }
  bool isUserInteracting() const { return isUserInteracting_; }
  bool isUserTouchingPanel() const { return isUserTouchingPanel_; }
  // Turned by a drag or by the control now (the turntable is stopped).
  bool turnedByHand() const { return turnedByHand_; }

  // Whether a press at `screenPosition` (pixels, top-left origin) lands on the panel
  // itself, with no widget over it there.
  bool OnPanel(Vec2 screenPosition) const;

  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDisable() override;

 private:
  void Steer(const PointerState& touch);
  void HoldTurntable(bool held);
  void Place();

  EventSystem* events_ = nullptr;
  const InputSystem* input_ = nullptr;
  const ControlMap* controls_ = nullptr;
  ControlId turnId_ = kNoControl;
  bool hasRaycaster_ = false;  // the panel lies on a canvas

  bool isUserTouchingPanel_ = false;
  bool isUserInteracting_ = false;
  bool turnedByHand_ = false;
  Vec2 lastTouchPosition_{0.f};
  int finger_ = kNoFinger;  // the pointer whose moves are followed
  bool resync_ = false;     // the frame before had no single touch
  float currentRotation_ = 0.f;
  float targetRotation_ = 0.f;
  float rotationVelocity_ = 0.f;  // degrees per second, carried by the smoothing
  static constexpr int kNoFinger = -1000;
};

}  // namespace pc
