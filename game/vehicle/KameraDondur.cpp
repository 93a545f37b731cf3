/*
 * Swaps the screen between two views and turns this object's local rotation from held flags and
 * control values. OnStart declares the controls once and keeps their ids; without a control map
 * the arrow flags still work. Each frame OnFrame rebuilds the rotation without roll, applies the
 * arrows, then the driving controls, then the limits, and writes the result back once.
 */
#include "game/vehicle/KameraDondur.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "game/vehicle/CameraChange.hpp"

namespace pc {
namespace {

void Show(const Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// An angle in degrees brought into (-180, 180].
float Signed(float a) {
  // The remainder keeps the sign of its input and stays within (-360, 360), so one correction is
  // enough: 350 becomes -10 and -190 becomes 170.
  a = std::fmod(a, 360.f);
  if (a > 180.f) a -= 360.f;
  if (a <= -180.f) a += 360.f;
  return a;
}

}  // namespace

KameraDondur::KameraDondur() {
  UseSteps(kFrameStep);
  Handler("WaterActive", [this] { WaterActive(); });
  Handler("WaterActiveTers", [this] { WaterActiveTers(); });
  Handler("NewOkRight", [this] { okRight = true; });
  Handler("NewOkRight2", [this] { okRight = false; });
  Handler("NewOkLeft", [this] { okLeft = true; });
  Handler("NewOkLeft2", [this] { okLeft = false; });
  Handler("NewOkUp", [this] { okUp = true; });
  Handler("NewOkUp2", [this] { okUp = false; });
  Handler("NewOkDown", [this] { okDown = true; });
  Handler("NewOkDown2", [this] { okDown = false; });
}

void KameraDondur::WaterActive() {
  if (blackScreen) blackScreen->Play();
  Show(canvas1, false);
  Show(canvas2, false);
  Show(MainCam, false);
  if (cameraChangeScript) cameraChangeScript->AllCamerasDisable();
  Show(canvas3, true);
}

void KameraDondur::WaterActiveTers() {
  if (blackScreen) blackScreen->Play();
  Show(canvas1, true);
  Show(canvas2, true);
  Show(MainCam, true);
  if (cameraChangeScript) cameraChangeScript->CameraCheck();
  Show(canvas3, false);
}

void KameraDondur::OnStart() {
  ControlMap* map = engine().service<ControlMap>();
  controls_ = map;
  if (!map) return;
  steer_ = map->Declare("steer");
  throttle_ = map->Declare("throttle");
  brake_ = map->Declare("brake");
  aimUp_ = map->Declare("aimUp");
}

float KameraDondur::yaw() const {
  return Signed(EulerAngles(object().localRotation()).y);
}
float KameraDondur::pitch() const {
  // A positive x angle tips the view down, hence the minus: an x of 350 reads as an elevation of
  // 10.
  return -Signed(EulerAngles(object().localRotation()).x);
}

void KameraDondur::OnFrame() {
  SceneObject& o = object();
  const Vec3 e = EulerAngles(o.localRotation());
  // Turns about local axes build up roll when pitch and yaw are mixed, so it is dropped before
  // each frame's turns.
  Quat q = Euler(e.x, e.y, 0.f);
  const float dt = engine().time().deltaTime;
  const float step = kTurnSpeed * dt;
  // Local space: each turn is applied on the right of the rotation.
  if (okRight) q = q * AngleAxis(step, Up());
  if (okLeft) q = q * AngleAxis(step, Down());
  if (okUp) q = q * AngleAxis(step, Left());
  if (okDown) q = q * AngleAxis(step, Right());
  const SceneObject* view = stickView.get();
  if (view && view->activeInHierarchy() && controls_) {
    const float turn = controls_->Value(steer_) * stickYawSpeed * dt;
    // The clamp stops added inputs from exceeding the full rate: throttle 1 and aimUp 1 sum to 2
    // and count as 1.
    const float lift = std::clamp(
        controls_->Value(throttle_) - controls_->Value(brake_) + controls_->Value(aimUp_), -1.f,
        1.f);
    const float raise = lift * stickPitchSpeed * dt;
    if (turn != 0.f) q = q * AngleAxis(turn, Up());
    if (raise != 0.f) q = q * AngleAxis(raise, Left());
  }
  if (limited) {
    const Vec3 a = EulerAngles(q);
    // Signed comes before the clamp so that 330 is treated as -30. That is an elevation of 30,
    // held to 25 by default and written back as an x of -25.
    const float up = std::clamp(-Signed(a.x), minPitch, maxPitch);
    const float side = std::clamp(Signed(a.y), -maxYaw, maxYaw);
    q = Euler(-up, side, 0.f);
  }
  o.SetLocalRotation(q);
}

void KameraDondur::Inspect(Inspection& out) const {
  const Vec3 e = EulerAngles(object().localRotation());
  out.Add("pitch", static_cast<double>(e.x));
  out.Add("yaw", static_cast<double>(e.y));
  out.Add("roll", static_cast<double>(e.z));
  out.Add("okRight", okRight);
  out.Add("okLeft", okLeft);
  out.Add("okUp", okUp);
  out.Add("okDown", okDown);
}

}  // namespace pc
