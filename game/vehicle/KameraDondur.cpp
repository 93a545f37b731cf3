#include "game/vehicle/KameraDondur.hpp"

#include "engine/anim/Animation.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "game/vehicle/CameraChange.hpp"

namespace pc {
namespace {

void Show(const Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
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

void KameraDondur::OnFrame() {
  SceneObject& o = object();
  const Vec3 e = EulerAngles(o.localRotation());
  Quat q = Euler(e.x, e.y, 0.f);
  const float step = kTurnSpeed * engine().time().deltaTime;
  // Local space: each turn is applied on the right of the rotation.
  if (okRight) q = q * AngleAxis(step, Up());
  if (okLeft) q = q * AngleAxis(step, Down());
  if (okUp) q = q * AngleAxis(step, Left());
  if (okDown) q = q * AngleAxis(step, Right());
  o.SetLocalRotation(q);
}

void KameraDondur::Inspect(Inspection& out) const {
  const Vec3 e = EulerAngles(object().localRotation());
  out.Add("pitch", static_cast<double>(e.x));
  out.Add("yaw", static_cast<double>(e.y));
  out.Add("roll", static_cast<double>(e.z));
}

}  // namespace pc
