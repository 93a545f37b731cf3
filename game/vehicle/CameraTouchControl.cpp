#include "game/vehicle/CameraTouchControl.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"

namespace pc {
namespace {
constexpr float kDegreesPerPixelPerSpeed = 0.1f;  // rotationSpeed is per 10 pixels
constexpr float kLookHeight = 1.5f;               // m above the target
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
}

void CameraTouchControl::OnStart() {
  targetRotation = rotation = Vec2(0.f, startVerticalAngle);
  currentDistance = startDistance;
  hasHitTester_ = touchPanel && touchPanel->GetInParent<Canvas>() != nullptr;
}

bool CameraTouchControl::PanelOnlyTouch(Vec2 screenPosition) const {
  if (!events_ || !hasHitTester_ || !touchPanel) return false;
  bool onPanel = false;
  for (const UiHit& hit : events_->RaycastAll(screenPosition)) {
    if (hit.object.get() == touchPanel.get())
      onPanel = true;
    else if (hit.hasButton || hit.hasSlider)
      return false;
  }
  return onPanel;
}

void CameraTouchControl::OnFrame() {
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
  const Vec3 look = at + Up() * kLookHeight - eye;
  if (glm::length(look) > 1e-5f) cam->SetRotation(LookRotation(look, Up()));
}

void CameraTouchControl::Inspect(Inspection& out) const {
  out.Add("isDragging", isDragging);
  out.Add("yaw", static_cast<double>(rotation.x));
  out.Add("pitch", static_cast<double>(rotation.y));
  out.Add("targetYaw", static_cast<double>(targetRotation.x));
  out.Add("targetPitch", static_cast<double>(targetRotation.y));
}

}  // namespace pc
