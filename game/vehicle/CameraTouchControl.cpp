#include "game/vehicle/CameraTouchControl.hpp"

#include <algorithm>
#include <cmath>

#include "engine/character/WalkCamera.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Interactable.hpp"
#include "engine/ui/Joystick.hpp"

namespace pc {
namespace {
constexpr float kDegreesPerPixelPerSpeed = 0.1f;  // rotationSpeed is per 10 pixels

// A widget a finger works, which a drag must not begin on: a button, a held button, a
// slider, a toggle, a drop-down, a text field or a stick.
bool IsControl(const UiHit& hit) {
  const SceneObject* o = hit.object.get();
  return hit.hasButton || hit.hasSlider ||
         (o && (o->Get<Interactable>() != nullptr || o->Get<Joystick>() != nullptr));
}
}  // namespace

CameraTouchControl::CameraTouchControl() {
  UseSteps(kFrameStep | kLateFrameStep);
}

void CameraTouchControl::OnEnable() {
  events_ = engine().service<EventSystem>();
  input_ = engine().service<InputSystem>();
  if (events_ && !holdsMultiTouch_) {
    multiTouchWas_ = events_->multiTouch();
    events_->SetMultiTouch(false);
    holdsMultiTouch_ = true;
  }
}

void CameraTouchControl::OnDisable() {
  // The service may be gone with the engine's systems when the scene ends last.
  if (holdsMultiTouch_) {
    if (EventSystem* ev = engine().service<EventSystem>(); ev && ev == events_)
      ev->SetMultiTouch(multiTouchWas_);
    holdsMultiTouch_ = false;
  }
  isDragging = false;
  Release();
}

void CameraTouchControl::OnStart() {
  targetRotation = rotation = Vec2(0.f, startVerticalAngle);
  currentDistance = startDistance;
  hasHitTester_ = touchPanel && touchPanel->GetInParent<Canvas>() != nullptr;
  if (SceneObject* cam = cameraTransform.get()) rig_ = cam->Get<WalkCamera>();
}

bool CameraTouchControl::PanelOnlyTouch(Vec2 screenPosition) const {
  if (!events_ || !hasHitTester_ || !touchPanel) return false;
  if (events_->modal()) return false;  // the pause screen or a dialog has the input
  bool onPanel = false;
  for (const UiHit& hit : events_->RaycastAll(screenPosition)) {
    if (hit.object.get() == touchPanel.get())
      onPanel = true;
    else if (IsControl(hit))
      return false;
  }
  return onPanel;
}

void CameraTouchControl::OnFrame() {
  const bool wasDragging = isDragging;
  FollowFinger();
  if (!onlyWhileDragging) return;
  if (isDragging && !wasDragging) Engage();
  if (!isDragging) Release();
  // Before any after-frame step: the rig must not place the camera in this frame either.
  if (engaged_) SilenceRig();
}

void CameraTouchControl::Engage() {
  SceneObject* target = cameraTarget.get();
  SceneObject* cam = cameraTransform.get();
  if (engaged_ || !target || !cam) return;
  // The orbit that puts the camera exactly where it stands: its heading, and the pitch and
  // distance of its place seen from the target. The pitch may lie outside the bounds (a
  // rig pulled in by a wall looks down steeply); the finger's first move clamps it.
  const Vec3 offset = cam->position() - target->position();
  const float distance = glm::length(offset);
  if (distance > 1e-3f) {
    const float yaw = Heading(-offset);
    const float pitch = std::asin(std::clamp(offset.y / distance, -1.f, 1.f)) * kRad2Deg;
    rotation = targetRotation = Vec2(yaw, pitch);
    currentDistance = distance;
  }
  smoothVelocity = Vec2(0.f);
  engaged_ = true;
  SilenceRig();
}

void CameraTouchControl::SilenceRig() {
  WalkCamera* rig = rig_.get();
  if (!rig || !rig->enabled()) return;
  rig->SetEnabled(false);
  silencedRig_ = rig;
}

void CameraTouchControl::Release() {
  if (!engaged_) return;
  engaged_ = false;
  WalkCamera* rig = silencedRig_.get();
  silencedRig_.reset();
  if (!rig) return;
  const SceneObject* cam = cameraTransform.get();
  const Vec3 left = cam ? cam->position() : rig->object().position();
  rig->SetEnabled(true);
  // A rig whose object is off (he boarded) recentres by itself when it is back.
  if (rig->isActiveAndEnabled()) rig->CatchUpFrom(targetRotation.x, left);
}

void CameraTouchControl::FollowFinger() {
  if (!input_) return;
  const PointerState* one = nullptr;
  int down = 0;
  for (const PointerState& p : input_->pointers())
    if (p.down || p.releasedThisFrame) {
      ++down;
      one = &p;
    }
  if (down > 1) {
    isDragging = false;
    return;
  }
  if (!one) return;
  const PointerState& p = *one;
  if (p.pressedThisFrame) {
    finger_ = p.id;
    lastPosition_ = p.position;
    if (PanelOnlyTouch(p.position)) isDragging = true;
    return;
  }
  if (p.id != finger_) {  // a finger this component never saw land: not a drag
    finger_ = p.id;
    lastPosition_ = p.position;
    isDragging = false;
    return;
  }
  const Vec2 moved = p.position - lastPosition_;
  lastPosition_ = p.position;
  if ((moved.x != 0.f || moved.y != 0.f) && isDragging) {
    const float k = rotationSpeed * kDegreesPerPixelPerSpeed;
    targetRotation.x += moved.x * k;
    // Screen y grows downwards: a finger moving up (negative) lowers the pitch.
    targetRotation.y =
        std::clamp(targetRotation.y + moved.y * k, minVerticalAngle, maxVerticalAngle);
  } else if (p.releasedThisFrame && !p.down) {
    // Lifted ends the drag; a cancelled touch (focus lost) leaves it as it was.
    for (const PointerEvent& e : input_->pointerEvents())
      if (e.pointerId == p.id && e.phase == PointerPhase::Up) isDragging = false;
  }
}

void CameraTouchControl::OnLateFrame() {
  if (!engaged()) return;
  SceneObject* target = cameraTarget.get();
  SceneObject* cam = cameraTransform.get();
  if (!target || !cam) return;
  const float dt = engine().time().deltaTime;
  if (dt > 0.f) {
    rotation.x = SmoothDamp(rotation.x, targetRotation.x, smoothVelocity.x, smoothTime, dt);
    rotation.y = SmoothDamp(rotation.y, targetRotation.y, smoothVelocity.y, smoothTime, dt);
  }
  const Quat orientation = Euler(rotation.y, rotation.x, 0.f);
  const Vec3 at = target->position();
  const Vec3 eye = at - (orientation * Forward()) * currentDistance;
  cam->SetPosition(eye);
  const Vec3 look = at + Up() * lookHeight - eye;
  if (glm::length(look) > 1e-5f) cam->SetRotation(LookRotation(look, Up()));
}

void CameraTouchControl::Inspect(Inspection& out) const {
  out.Add("isDragging", isDragging);
  out.Add("engaged", engaged());
  out.Add("yaw", static_cast<double>(rotation.x));
  out.Add("pitch", static_cast<double>(rotation.y));
  out.Add("targetYaw", static_cast<double>(targetRotation.x));
  out.Add("targetPitch", static_cast<double>(targetRotation.y));
}

}  // namespace pc
