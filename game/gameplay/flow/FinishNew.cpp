/*
 * Runs a numbered mission from its countdown to its reward. Creation fixes the reward, the start
 * derives the time limit from the car's distance, and each frame counts that limit down. Driving
 * into the trigger and GorevBitti both lead to CompleteSteps, which shows the finish screen, stops
 * the mission clock and books the win. StartRoutine serves both the start and the finish; `ok2_`
 * tells it whether to begin the coin count.
 */
#include "game/gameplay/flow/FinishNew.hpp"

#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Economy.hpp"
#include "game/core/Keys.hpp"
#include "game/core/SceneLoading.hpp"
#include "game/core/Tags.hpp"
#include "game/gameplay/flow/MissionRules.hpp"

namespace pc {

namespace {
void SetActiveIf(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* x = o.get()) x->SetActive(on);
}
void PlayIf(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.get()) a->Play();
}
}  // namespace

FinishNew::FinishNew() {
  UseSteps(kFrameStep | kLateFrameStep);
  Handler("GorevBitti", [this] { GorevBitti(); });
  Handler("Continue", [this] { Continue(); });
  Handler("StartCountdown", [this] { StartCountdown(); });
}

void FinishNew::OnCreate() {
  SetActiveIf(deactiveObject, true);
  PersistentStore& store = *engine().store();
  // Must come first, because the level it returns selects the reward drawn next.
  const int32_t level = EnsureLevelCounter(store, keys::kLevels);
  VerilecekCoin =
      DrawAndKeepReward(store, keys::kSavedReward, NumberedMissionReward(level), engine().random());
  counter_.SetTarget(VerilecekCoin);
}

void FinishNew::OnStart() {
  StartRoutine();
}

void FinishNew::StartRoutine() {
  SceneObject* c = car.get();
  rb = c ? c->Get<Rigidbody>() : nullptr;
  if (ok2_) StartSequence(Example());
  PersistentStore& store = *engine().store();
  if (Text* t = missionText.get()) {
    const int32_t level = store.GetInt(keys::kLevels, 0);
    const int32_t language = store.GetInt(keys::kLanguage, 0);
    // A stored language other than 0 or 1 leaves the label as it was.
    if (language == 0) t->SetText(MissionLabelEnglish(level));
    if (language == 1) t->SetText(MissionLabelTurkish(level));
  }
  if (c) {
    const float metres = glm::distance(c->position(), object().position());
    // The limit is the straight-line distance from the car to this object at a fixed speed, kept
    // between the two bounds. Without a car the former value stays.
    remainingTime_ = Clamp(metres / kMetresPerSecond, kMinTime, kMaxTime);
  }
  UpdateRemainingTimeUI();
}

void FinishNew::OnFrame() {
  counter_.Settle();
  if (Text* t = coinText.get()) t->SetText(FormatGrouped(std::llround(counter_.shown())));
  if (isTimeOver_ || countdownHeld) return;
  // With time left but the timer stopped, neither this branch nor the next one runs, so the
  // reading simply stands. A frame that takes the time below 0 still returns here; the next frame
  // then declares the time over.
  if (remainingTime_ > 0.f && isTimerRunning) {
    remainingTime_ -= engine().time().deltaTime;
    UpdateRemainingTimeUI();
    return;
  }
  if (remainingTime_ <= 0.f) {
    isTimeOver_ = true;
    ShowTimeOverUI();
  }
}

void FinishNew::OnLateFrame() {
  counter_.Advance(engine().time().deltaTime);
}

void FinishNew::UpdateRemainingTimeUI() {
  if (Text* t = remainingTimeText.get()) t->SetText(CountdownText(remainingTime_));
}

// A kinematic body no longer answers to forces, so the car stops where it is. `rb` is filled in by
// StartRoutine.
void FinishNew::FreezeCar() {
  if (Rigidbody* body = rb.get()) body->SetKinematic(true);
}

void FinishNew::ShowTimeOverUI() {
  FreezeCar();
  SetActiveIf(timeOverUI, true);
  SetActiveIf(deactiveObject, false);
  SetActiveIf(FailedMenu, false);
}

Sequence FinishNew::Example() {
  SetActiveIf(Elapsed1, true);
  co_await WaitSeconds{1.f};
  SetActiveIf(Elapsed2, true);
  // The target is set again just before counting starts, one second after the first panel appears.
  counter_.SetTarget(VerilecekCoin);
  counter_.Start();
}

void FinishNew::OnTriggerEnter(const TriggerEvent& e) {
  if (hasTriggered_) return;
  SceneObject* other = e.other.get();
  if (!other || !other->CompareTag(tags::kPlayer)) return;
  hasTriggered_ = true;
  FreezeCar();
  CompleteSteps();
  isTimerRunning = false;
  SetActiveIf(deactiveObject, false);
}

// Has its own latch, apart from the trigger's, so each path can run once. Unlike the trigger, it
// neither freezes the car nor hides `deactiveObject`.
void FinishNew::GorevBitti() {
  if (birKere_) return;
  CompleteSteps();
  isTimerRunning = false;
  birKere_ = true;
}

void FinishNew::CompleteSteps() {
  SetActiveIf(finishScreen, true);
  SetActiveIf(TargetEkran, true);
  PlayIf(ses);
  // Must be set before StartRoutine, which starts the coin sequence only when it sees this flag.
  ok2_ = true;
  StartRoutine();  // starts Example, rewrites the label, recomputes the (short) countdown
  if (MissionClock* clock = missionClock.get()) {
    // Stopped before it is read, so the text shows the final time.
    clock->Stop();
    if (Text* t = ElapsedText.get()) t->SetText(ElapsedClockText(clock->minutes, clock->seconds));
  }
  // The two paths can both happen in one scene (the fire put out, then the car driven
  // into the finish); the mission is won and paid once.
  if (booked_) return;
  booked_ = true;
  PersistentStore& store = *engine().store();
  // Winning the last mission starts the series over: the counter goes to 1, not 25.
  if (store.GetInt(keys::kLevels, 0) == kLastNumberedMission) store.SetInt(keys::kLevels, 0);
  BookMissionWin(store, keys::kLevels, keys::kSavedReward, VerilecekCoin);
}

// While held, OnFrame returns before it subtracts anything, so the full limit is still there when
// the hold ends.
void FinishNew::StartCountdown() {
  countdownHeld = false;
}

void FinishNew::Continue() {
  // A second press would start a second load of the scene; so would a press after another
  // button (the garage, a retry) has put the loading overlay up.
  if (SequenceRunning(load_)) return;
  if (const SceneObject* overlay = loading.get(); overlay && overlay->activeInHierarchy()) return;
  PlayIf(Click);
  // The handle is what the first check above tests on a later press.
  load_ = StartSequence(LoadSceneInBackground(&engine(), "Oyun", loading));
}

void FinishNew::Inspect(Inspection& out) const {
  out.Add("VerilecekCoin", int64_t{VerilecekCoin});
  out.Add("Coin", double{counter_.shown()});
  out.Add("ok", counter_.running());
  out.Add("ok2", ok2_);
  out.Add("remainingTime", double{remainingTime_});
  out.Add("isTimeOver", isTimeOver_);
  out.Add("isTimerRunning", isTimerRunning);
  out.Add("countdownHeld", countdownHeld);
  out.Add("hasTriggered", hasTriggered_);
  out.Add("birKere", birKere_);
}

}  // namespace pc
