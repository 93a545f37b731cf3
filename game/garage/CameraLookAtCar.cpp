#include "game/garage/CameraLookAtCar.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/garage/Turntable.hpp"

namespace pc {

CameraLookAtCar::CameraLookAtCar() {
  UseSteps(kFrameStep | kLateFrameStep);
}

void CameraLookAtCar::OnCreate() {
  currentRotation_ = targetRotation_ = startRotation;
  Place();  // the first frame drawn already shows the car
}

void CameraLookAtCar::OnStart() {
  events_ = engine().service<EventSystem>();
  input_ = engine().service<InputSystem>();
  controls_ = input_ ? &input_->controls() : nullptr;
  turnId_ = controls_ ? controls_->Find(turnControl) : kNoControl;
  hasRaycaster_ = stopPanel && stopPanel->GetInParent<Canvas>() != nullptr;
}

void CameraLookAtCar::OnDisable() {
  isUserInteracting_ = false;
  HoldTurntable(false);  // a camera gone mid-drag leaves the platform turning
}

bool CameraLookAtCar::OnPanel(Vec2 screenPosition) const {
  if (!events_ || !hasRaycaster_ || !stopPanel) return false;
  const std::vector<UiHit> hits = events_->RaycastAll(screenPosition);
  return !hits.empty() && hits.front().object.get() == stopPanel.get();
}

void CameraLookAtCar::OnFrame() {
  const float dt = engine().time().deltaTime;

  // The pointers on the screen: fingers down or lifted this frame, the mouse while its
  // button is down (a mouse that only hovers is no touch).
  const PointerState* first = nullptr;
  int touches = 0;
  if (input_)
    for (const PointerState& p : input_->pointers())
      if (p.down || p.releasedThisFrame) {
        if (!first) first = &p;
        ++touches;
      }

  const SceneObject* panel = stopPanel.get();
  if (!panel || !panel->activeInHierarchy())
    isUserTouchingPanel_ = false;
  else if (first)
    isUserTouchingPanel_ =
        OnPanel(first->pressedThisFrame ? first->pressPosition : first->position);

  // Keys and the stick, unless a modal window or a text field has the input.
  float turn = 0.f;
  if (controls_ && turnId_ != kNoControl && !(events_ && (events_->modal() || events_->focus())))
    turn = controls_->Value(turnId_);

  if (!isUserInteracting_ && turn == 0.f) targetRotation_ += autoRotateSpeed * dt;
  targetRotation_ += turn * controlDegreesPerSecond * dt;

  // Any other number of touches leaves the steering as it stands; the finger left alone
  // afterwards is followed from where it then is.
  if (touches == 1)
    Steer(*first);
  else
    resync_ = true;

  HoldTurntable(isUserInteracting_ || turn != 0.f);
}

void CameraLookAtCar::Steer(const PointerState& touch) {
  if (touch.pressedThisFrame) {
    finger_ = touch.id;
    lastTouchPosition_ = touch.position;
    if (isUserTouchingPanel_) isUserInteracting_ = true;
  } else if (touch.id != finger_ || resync_) {
    // Alone again after a second finger, or another finger than the one that landed: it
    // moved meanwhile unseen, so it is followed from here on, without a jump.
    finger_ = touch.id;
    lastTouchPosition_ = touch.position;
  } else if (touch.down && touch.position != lastTouchPosition_) {
    if (isUserInteracting_)
      targetRotation_ +=
          (touch.position.x - lastTouchPosition_.x) * rotationSpeed * kReferenceFrame;
    lastTouchPosition_ = touch.position;
  }
  // Lifted, or cancelled (the window lost the focus): either way no finger steers any more,
  // and the automatic turn and the platform go on.
  if (touch.releasedThisFrame && !touch.down) isUserInteracting_ = false;
  resync_ = false;
}

void CameraLookAtCar::HoldTurntable(bool held) {
  turnedByHand_ = held;
  if (Turntable* t = turntable.get(); t && t->stopped() != held) t->SetStopped(held);
}

void CameraLookAtCar::OnLateFrame() {
  const float dt = engine().time().deltaTime;
  if (dt > 0.f)
    currentRotation_ =
        SmoothDamp(currentRotation_, targetRotation_, rotationVelocity_, smoothTime, dt);
  Place();
}

void CameraLookAtCar::Place() {
  const SceneObject* target = targetCar.get();
  if (!target) return;
  const float theta = glm::radians(currentRotation_);
  const Vec3 at = target->position();
  const Vec3 eye(at.x - distance * std::sin(theta), at.y + cameraHeight,
                 at.z - distance * std::cos(theta));
  const Vec3 look = Vec3(at.x, at.y + lookHeightOffset, at.z) - eye;
  object().SetPosition(eye);
  if (glm::length(look) > 1e-5f) object().SetRotation(LookRotation(look, Up()));
}

void CameraLookAtCar::Inspect(Inspection& out) const {
  out.Add("currentRotation", static_cast<double>(currentRotation_));
  out.Add("targetRotation", static_cast<double>(targetRotation_));
  out.Add("isUserTouchingPanel", isUserTouchingPanel_);
  out.Add("isUserInteracting", isUserInteracting_);
  out.Add("turnedByHand", turnedByHand_);
}

}  // namespace pc
