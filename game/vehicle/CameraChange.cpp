/*
 * Switches the car's cameras between view modes by turning every camera off first and then turning
 * on those the mode needs, so nothing from the previous view stays lit. The start, the view button
 * and the seat all lead to ShowOutside or ShowInterior, which also store the mode and move the
 * indicator to the matching camera. `sayi` holds the current mode and outlasts leaving the car,
 * which is how boarding knows what to bring back. Calls from the seat have no effect until OnStart
 * has set `started_`.
 */
#include "game/vehicle/CameraChange.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Sequence.hpp"
#include "engine/render/Camera.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"

namespace pc {
namespace {

constexpr int kInterior = 2;
// The follow camera is switched off again this long after an interior start (or boarding),
// in case something else switched it on during the first moments.
constexpr float kFollowShutdownDelay = 0.01f;  // s of game time

void Show(const Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// Takes a Ref rather than a plain pointer because the component may be gone when the wait ends.
// Mode and seat are tested again after the wait, so a player who changed view or got out in the
// meantime is left alone.
Sequence FollowShutdown(Ref<CameraChange> owner) {
  co_await WaitSeconds(kFollowShutdownDelay);
  CameraChange* c = owner.get();
  if (c && c->sayi == kInterior && c->atWheel()) Show(c->rccCamera, false);
}

}  // namespace

CameraChange::CameraChange() {
  Handler("CameraDegis", [this] { CameraDegis(); });
  Handler("CameraCheck", [this] { CameraCheck(); });
  Handler("CameraCheck2", [this] { CameraCheck2(); });
  Handler("AllCamerasDisable", [this] { AllCamerasDisable(); });
}

void CameraChange::OnCreate() {
  // A gameplay scene entered from the pause screen runs at normal speed.
  engine().time().timeScale = 1.f;
}

// An empty `seat` counts as being at the wheel. A seat counts only if its parents are active too.
bool CameraChange::atWheel() const {
  return !seat || seat->activeInHierarchy();
}

void CameraChange::OnStart() {
  Ref<SceneObject>* interiors[] = {&Camera2, &Camera3, &Camera4, &Camera5, &Camera6};
  const char* tags[] = {"IcCamera", "IcCamera2", "IcCamera3", "IcCamera4", "IcCamera5"};
  // A tag that finds nothing keeps the reference the scene gave.
  for (int i = 0; i < 5; ++i)
    if (SceneObject* o = engine().FindWithTag(tags[i])) *interiors[i] = o;
  if (SceneObject* block = engine().FindWithTag("BlockIcCamera")) BlockIcCamera = block;
  Show(BlockIcCamera, false);
  AllCamerasDisable();
  started_ = true;

  // Without a store the mode falls back to 0, the outside view.
  const PersistentStore* store = engine().store();
  const int stored = store ? store->GetInt(keys::kIcCamera, 0) : 0;
  if (stored == 0 || stored == 1) {
    sayi = stored;
    ShowOutside(stored);
  } else if (stored == kInterior) {
    sayi = kInterior;
    AllCamerasDisable();
    // Only parking mode turns the interior camera on here. In other modes view 2 is recorded with
    // its camera left off, and Boarded turns it on later.
    const bool parking = store && store->GetInt(keys::kStartGO) == keys::kModeParking;
    if (parking) StartFollowShutdown();
    Show(Camera2, parking);
    Show(BlockIcCamera, true);
    StoreMode(kInterior);
    SetIndicator(Camera2);
  }
  // Any other stored value leaves every camera off and `sayi` as it is.

  // On foot at the start (every mode but parking): nothing of the car's views shows until
  // the player boards.
  if (seat && !seat->activeInHierarchy()) LeftCar();
}

void CameraChange::CameraDegis() {
  if (click) click->Play();
  const int old = sayi;
  // From 0 the mode becomes 1 and from 2 it becomes 0, both through ShowOutside; from 1 it becomes
  // 2 through ShowInterior.
  sayi = old == kInterior ? 0 : old + 1;
  if (old == 1) {
    ShowInterior();
  } else if (old == 0 || sayi == 0) {
    ShowOutside(sayi);
  }
}

void CameraChange::CameraCheck2() {
  if (sayi == kInterior)
    ShowInterior();
  else if (sayi == 0 || sayi == 1)
    ShowOutside(sayi);
}

// Unlike CameraCheck2, this ends with all of the component's cameras off, while the block, the
// stored mode and the indicator still match `sayi`.
void CameraChange::CameraCheck() {
  if (sayi == kInterior) {
    AllCamerasDisable();
    Show(BlockIcCamera, true);
    StoreMode(kInterior);
    SetIndicator(Camera2);
  } else if (sayi == 0 || sayi == 1) {
    AllCamerasDisable();
    Show(BlockIcCamera, false);
    StoreMode(sayi);
    SetIndicator(Camera1);
  }
}

void CameraChange::AllCamerasDisable() {
  for (const Ref<SceneObject>* o :
       {&rccCamera, &Camera1, &Camera2, &Camera3, &Camera4, &Camera5, &Camera6})
    Show(*o, false);
}

void CameraChange::Boarded() {
  if (!started_) return;  // the start applies the stored mode itself
  CameraCheck2();
  if (sayi == kInterior) StartFollowShutdown();
}

// Leaves `sayi` and the stored mode untouched, so the next Boarded can restore the same view.
void CameraChange::LeftCar() {
  if (!started_) return;
  AllCamerasDisable();
  Show(BlockIcCamera, false);
}

void CameraChange::ShowOutside(int stored) {
  AllCamerasDisable();
  Show(rccCamera, true);
  Show(Camera1, true);
  Show(BlockIcCamera, false);
  StoreMode(stored);
  SetIndicator(Camera1);
}

void CameraChange::ShowInterior() {
  AllCamerasDisable();
  Show(Camera2, true);
  Show(BlockIcCamera, true);
  StoreMode(kInterior);
  SetIndicator(Camera2);
}

void CameraChange::StoreMode(int mode) {
  if (PersistentStore* store = engine().store()) store->SetInt(keys::kIcCamera, mode);
}

// If the object or its Camera is missing, `script` keeps the camera it had.
void CameraChange::SetIndicator(const Ref<SceneObject>& cameraObject) {
  if (cameraObject)
    if (Camera* c = cameraObject->Get<Camera>()) script = c;
}

void CameraChange::StartFollowShutdown() {
  StartSequence(FollowShutdown(Ref<CameraChange>(this)));
}

void CameraChange::Inspect(Inspection& out) const {
  out.Add("sayi", sayi);
  out.Add("atWheel", atWheel());
  out.Add("interiorShown", BlockIcCamera && BlockIcCamera->activeSelf());
  out.Add("indicatorCamera", script ? script->object().Path() : std::string());
}

void CameraSeat::OnEnable() {
  if (CameraChange* c = owner.get()) c->Boarded();
}

void CameraSeat::OnDisable() {
  if (CameraChange* c = owner.get()) c->LeftCar();
}

}  // namespace pc
