#include "game/gameplay/flow/Genel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/device/LinkOpener.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Links.hpp"
#include "game/core/PoliceRadio.hpp"
#include "game/core/SceneLoading.hpp"
#include "game/core/Tags.hpp"
#include "game/gameplay/flow/FinishNew.hpp"
#include "game/gameplay/flow/MissionRules.hpp"

namespace pc {

namespace {
void SetActiveIf(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* x = o.get()) x->SetActive(on);
}
}  // namespace

Genel::Genel() {
  UseSteps(kFrameStep | kFixedStep);
  Handler("Pause", [this] { Pause(); });
  Handler("Devam", [this] { Devam(); });
  Handler("Retry", [this] { Retry(); });
  Handler("Garage", [this] { Garage(); });
  Handler("Telsiz", [this] { Telsiz(); });
  Handler("TelsizGoster", [this] { TelsizGoster(); });
  Handler("RateGame", [this] { RateGame(); });
  Handler("TriggerGorevBitti", [this] { TriggerGorevBitti(); });
  Handler("ContinuePark", [this] { ContinuePark(); });
  Handler("ParkGorevBitti", [this] { ParkGorevBitti(); });
  Handler("DurumDegistirGenel", [this] { DurumDegistirGenel(); });
  Handler("ArabadanInGenel", [this] { ArabadanInGenel(); });
  // For automation scripts; the missions stop the clock they hold.
  Handler("StopClock", [this] { clock.Stop(); });
}

void Genel::OnCreate() {
  PersistentStore& store = *engine().store();
  mode_ = store.GetInt(keys::kStartGO, 0);
  switch (mode_) {
    case keys::kModeParking:
      if (Component* s = soygunScript.get()) s->SetEnabled(false);
      SetActiveIf(parkCity, true);
      clock.Start();
      myButtonBool = true;
      StartSequence(ParkEnableDisable());
      break;
    case keys::kModeCheckpoint:
      if (Component* s = soygunScript.get()) s->SetEnabled(false);
      clock.Start();
      SpawnFireNewAtRandomWaypoint();
      break;
    case keys::kModeOpenWorld:
      if (Component* s = soygunScript.get()) s->SetEnabled(true);
      break;
    default: break;
  }
  const int32_t level = store.GetInt(keys::kLevels, 0);
  if (Text* t = missionText.get())
    t->SetText(store.GetInt(keys::kLanguage, 0) != 0 ? MissionLabelTurkish(level)
                                                     : MissionLabelEnglish(level));
  clock.Reset();
}

void Genel::OnStart() {
  PersistentStore& store = *engine().store();
  if (mode_ == keys::kModeCheckpoint) checkpointObj = engine().FindWithTag(tags::kTarget);

  // One index for both lists, so that the motorbike and the officer start as a pair.
  const int n = static_cast<int>(std::min(motorSpawns.size(), karakterSpawns.size()));
  if (n > 0) {
    const int i = engine().random().Range(0, n);
    if (SceneObject* m = motor.get(); m && motorSpawns[i])
      m->SetPositionAndRotation(motorSpawns[i]->position(), motorSpawns[i]->rotation());
    if (SceneObject* k = karakter.get(); k && karakterSpawns[i])
      k->SetPositionAndRotation(karakterSpawns[i]->position(), karakterSpawns[i]->rotation());
  }

  telsizObj = engine().Find(paths::kTelsizGarage);
  telsizSesi = telsizObj ? telsizObj->Get<AudioSource>() : nullptr;
  if (!store.HasKey(keys::kTelsizDurum)) {
    store.SetInt(keys::kTelsizDurum, 1);
    store.Save();
  }
  TelsizGoster();
}

void Genel::OnFixedStep() {
  if (Rigidbody* rb = carRB.get())
    clock.currentSpeed = glm::length(rb->velocity()) * kMphPerMetrePerSecond;
}

void Genel::OnFrame() {
  if (Button* b = myButton.get())
    b->SetInteractable(!myButtonBool && clock.currentSpeed <= kMyButtonMaxSpeed);
  // Scaled frame time: the clock stands still while paused.
  clock.Advance(engine().time().deltaTime);
}

void Genel::SpawnFireNewAtRandomWaypoint() {
  const int n = static_cast<int>(Waypoints1.size());
  const int i = engine().random().Range(0, n);
  if (i >= n || !Waypoints1[i] || !FireNewPrefab) return;
  SceneObject& fire =
      engine().Instantiate(*FireNewPrefab, Waypoints1[i]->position(), Waypoints1[i]->rotation());
  fire.SetActive(true);
}

Sequence Genel::ParkEnableDisable() {
  co_await WaitSeconds{0.001f};  // until the first frame after start-up
  for (const auto& o : parkDisable) SetActiveIf(o, false);
  for (const auto& o : parkEnable) SetActiveIf(o, true);
}

void Genel::Pause() {
  engine().time().timeScale = 0.f;
  if (SceneObject* p = pauseEkran.get()) {
    p->SetActive(true);
    // The pause screen keeps animating on real time.
    for (Animator* a : p->GetAllInChildren<Animator>(true))
      a->updateMode = AnimatorUpdateMode::UnscaledTime;
  }
}

void Genel::Devam() {
  engine().time().timeScale = 1.f;
  SetActiveIf(pauseEkran, false);
}

// A second press, of either button, while a load is under way does nothing: the scene
// goes once, and the time scale stays as the first press left it.
void Genel::Retry() {
  if (SequenceRunning(load_)) return;
  engine().time().timeScale = 1.f;
  LoadSceneAsync("Oyun");
}

void Genel::Garage() {
  if (SequenceRunning(load_)) return;
  engine().time().timeScale = 1.f;
  LoadSceneAsync("Garage");
}

void Genel::LoadSceneAsync(const std::string& sceneName) {
  load_ = StartSequence(LoadSceneInBackground(&engine(), sceneName, loading));
}

void Genel::ShowTelsiz(bool on) {
  if (UiImage* img = telsizImg.get()) {
    Color c = img->color();
    c.a = on ? kTelsizOnAlpha : kTelsizOffAlpha;
    img->SetColor(c);
  }
  PlayChatter(telsizSesi.get(), on);
}

void Genel::TelsizGoster() {
  telsizSiren = StoredRadioOn(*engine().store());
  ShowTelsiz(telsizSiren);
}

// The patrol car's equipment panel switches the same stored state: a press reads it first.
void Genel::Telsiz() {
  telsizSiren = FlipStoredRadio(*engine().store());
  ShowTelsiz(telsizSiren);
  // The panel's radio button shows the new state too.
  if (RadioView* other = otherRadio.get()) other->TelsizGoster();
}

void Genel::RateGame() {
  OpenLinkSetting(engine(), LinkSetting::StorePage);
}

void Genel::TriggerGorevBitti() {
  SceneObject* target = checkpointObj.get();
  if (!target) return;
  if (FinishNew* finish = target->Get<FinishNew>()) finish->Continue();
}

// Only a parking mission that is part of the running scene goes on: one left hidden
// (another mode's course) does not.
void Genel::ContinuePark() {
  const Component* park = parkingMission.component();
  if (park && park->object().activeInHierarchy()) parkingMission->Continue();
}

void Genel::ParkGorevBitti() {
  SceneObject* car = mainCar.get();
  if (!car) return;
  if (MissionFinish* park = car->Get<MissionFinish>()) park->Continue();
}

// Leaving works once boarding has been pressed: boarding stores the wired handle.
void Genel::DurumDegistirGenel() {
  karakterTrigger = boarding;
  if (CarBoarding* k = karakterTrigger.get()) k->DurumDegistir();
}

void Genel::ArabadanInGenel() {
  if (CarBoarding* k = karakterTrigger.get()) k->ArabadanIn();
}

void Genel::Inspect(Inspection& out) const {
  out.Add("mode", int64_t{mode_});
  out.Add("baslat", clock.baslat);
  out.Add("elapsedTime", double{clock.elapsedTime});
  out.Add("minutes", int64_t{clock.minutes});
  out.Add("seconds", int64_t{clock.seconds});
  out.Add("currentSpeed", double{clock.currentSpeed});
  out.Add("myButtonBool", myButtonBool);
  out.Add("telsizSiren", telsizSiren);
  out.Add("checkpointObj", checkpointObj ? checkpointObj->Path() : std::string());
}

}  // namespace pc
