#include "game/vehicle/ThirdPersonInput.hpp"

#include <algorithm>
#include <cmath>

#include "engine/character/WalkCamera.hpp"
#include "engine/character/WalkingCharacter.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/HeldButton.hpp"
#include "engine/ui/Joystick.hpp"

namespace pc {
namespace {
constexpr float kLookHeight = 2.f;  // m above the character's feet
}  // namespace

ThirdPersonInput::ThirdPersonInput() {
  UseSteps(kFrameStep | kLateFrameStep);
}

void ThirdPersonInput::OnStart() {
  if (!Control) Control = object().Get<WalkingCharacter>();
  if (ControlMap* map = engine().service<ControlMap>()) {
    map_ = map;
    moveX_ = map->Declare("moveX");
    moveY_ = map->Declare("moveY");
    jump_ = map->Declare("jump");
    run_ = map->Declare("run");
    lookX_ = map->Declare("lookX");
  }
  if (engaged_) {
    TakeCharacter();  // found only now
    if (Camera* cam = MainCamera()) Silence(*cam);
  }
}

void ThirdPersonInput::OnEnable() {
  // The rig may have been switched on with the camera's object in this same switch.
  if (!onlyWhileHeld) Engage();
}

void ThirdPersonInput::OnDisable() {
  Release();
}

void ThirdPersonInput::TakeCharacter() {
  WalkingCharacter* w = Control.get();
  if (!w || muted_) return;
  characterReadMap_ = w->useControlMap;
  w->useControlMap = false;
  muted_ = w;
}

void ThirdPersonInput::Engage() {
  if (engaged_) return;
  engaged_ = true;
  TakeCharacter();
  Camera* cam = MainCamera();
  if (!cam) return;
  // A finger takes the view over where the rig has it: the same heading, and the angle
  // kept within a half turn of the last one, so that it never jumps by a whole turn.
  if (WalkCamera* rig = cam->object().Get<WalkCamera>(); onlyWhileHeld && rig && rig->enabled())
    CameraAngle += DeltaAngle(CameraAngle, rig->yaw + 180.f);
  Silence(*cam);
}

void ThirdPersonInput::Release() {
  if (!engaged_) return;
  engaged_ = false;
  if (WalkCamera* rig = silencedRig.get()) {
    rig->SetEnabled(true);
    if (onlyWhileHeld) rig->SetYaw(CameraAngle - 180.f);
  }
  silencedRig.reset();
  if (WalkingCharacter* w = muted_.get()) w->useControlMap = characterReadMap_;
  muted_.reset();
}

bool ThirdPersonInput::FingerHeld() const {
  const Joystick* left = LeftJoystick.get();
  const Joystick* right = RightJoyStick.get();
  const HeldButton* jump = Button.get();
  return (left && left->held()) || (right && right->held()) || (jump && jump->pointerHeld());
}

Camera* ThirdPersonInput::MainCamera() {
  if (Camera* c = mainCamera.get(); c && c->isActiveAndEnabled()) return c;
  mainCamera.reset();
  if (SceneObject* tagged = engine().FindWithTag("MainCamera"))
    if (Camera* c = tagged->Get<Camera>(); c && c->isActiveAndEnabled()) mainCamera = c;
  return mainCamera.get();
}

void ThirdPersonInput::Silence(Camera& cam) {
  WalkCamera* rig = cam.object().Get<WalkCamera>();
  if (!rig || !rig->enabled()) return;
  rig->SetEnabled(false);
  silencedRig = rig;
}

void ThirdPersonInput::OnFrame() {
  if (onlyWhileHeld) {
    const bool held = FingerHeld();
    if (held) Engage();
    if (!held) Release();
    if (!engaged_) return;
  }
  // Before any after-frame step: the rig must not place the camera in this frame either.
  if (Camera* cam = MainCamera()) Silence(*cam);
  WalkingCharacter* w = Control.get();
  if (!w) return;
  const Joystick* left = LeftJoystick.get();
  WalkControls& k = w->controls;
  if (left && left->held()) {
    k.moveX = left->value().x;
    k.moveY = left->value().y;
  } else if (map_) {
    k.moveX = std::clamp(map_->Value(moveX_), -1.f, 1.f);
    k.moveY = std::clamp(map_->Value(moveY_), -1.f, 1.f);
  } else {
    k.moveX = k.moveY = 0.f;
  }
  const HeldButton* jump = Button.get();
  k.jump = (jump && jump->pressed()) || (map_ && map_->Held(jump_));
  k.run = map_ && map_->Held(run_);

  float turn = 0.f;
  if (const Joystick* right = RightJoyStick.get(); right && right->held())
    turn = right->value().x;
  else if (map_)
    turn = std::clamp(map_->Value(lookX_), -1.f, 1.f);
  CameraAngle += turn * CameraAngleSpeed;
}

void ThirdPersonInput::OnLateFrame() {
  if (!engaged_) return;
  const WalkingCharacter* w = Control.get();
  Camera* cam = MainCamera();
  if (!w || !cam) return;
  Silence(*cam);  // switched back on by someone since: it must not place the camera too
  const Vec3 feet = w->object().position();
  SceneObject& view = cam->object();
  const Vec3 eye = feet + AngleAxis(CameraAngle, Up()) * Vec3(xBu, yBu, zBu);
  view.SetPosition(eye);
  const Vec3 towards = feet + Up() * kLookHeight - eye;
  if (glm::length(towards) > 1e-5f) view.SetRotation(LookRotation(towards, Up()));
}

void ThirdPersonInput::Inspect(Inspection& out) const {
  out.Add("CameraAngle", static_cast<double>(CameraAngle));
  out.Add("silencedRig", silencedRig.alive());
  out.Add("engaged", engaged_);
}

}  // namespace pc
