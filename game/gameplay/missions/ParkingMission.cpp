/*
 * Completes the mission when the car is in enough parking zones and slow enough, then pays and
 * shows the reward. Trigger events keep triggersInside_ up to date, OnFrame tests it together with
 * the clock's speed, and CompleteMission runs once, guarded by isMissionCompleted_. OnCreate fixes
 * the reward that the coin counter counts to and that is booked at the end. StartRoutine runs
 * twice, at start and on completion, with ok2_ telling the two apart.
 */
#include "game/gameplay/missions/ParkingMission.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/core/Keys.hpp"
#include "game/core/SceneLoading.hpp"
#include "game/core/Tags.hpp"
#include "game/gameplay/missions/ParkingCourse.hpp"

namespace pc {

RewardRange ParkingRewardRange(int32_t levelsPark) {
  return RewardFor(Parking().reward, levelsPark);
}

ParkingMission::ParkingMission() {
  UseSteps(kFrameStep | kLateFrameStep);
  Handler("Continue", [this] { Continue(); });
}

void ParkingMission::OnCreate() {
  PersistentStore* store = engine().store();
  if (!store) return;
  // The level comes first because the reward range depends on it. Without a store VerilecekCoin
  // keeps the value it had.
  const int32_t level = EnsureLevelCounter(*store, keys::kLevelsPark);
  VerilecekCoin = DrawAndKeepReward(*store, keys::kSavedRewardPark, ParkingRewardRange(level),
                                    engine().random());
}

void ParkingMission::OnStart() {
  StartRoutine();
}

void ParkingMission::StartRoutine() {
  PersistentStore* store = engine().store();
  // Without a store the index is -1, which fails the range test and keeps the car wired by the
  // scene. A car that cannot be found by name keeps it too.
  const int32_t n = store ? store->GetInt(keys::kWhichCar, 0) : -1;
  if (n >= 0 && n < kCarCount)
    if (SceneObject* named = engine().Find(paths::PoliceCar(n))) car = named;
  if (SceneObject* c = car.get())
    if (Rigidbody* body = c->Get<Rigidbody>()) rb = body;
  // False on the run from OnStart; CompleteMission sets it before the second run, so the finish
  // rows appear only then.
  if (ok2_) StartSequence(Example());
  if (!store) return;
  const int32_t level = store->GetInt(keys::kLevelsPark, 0);
  const int32_t language = store->GetInt(keys::kLanguage, 0);
  // The parking mission's own number, on the interface and on the finish screen alike.
  for (const Ref<Text>* label : {&missionText, &finishMissionText}) {
    Text* t = label->get();
    if (!t) continue;
    // Any language other than 0 or 1 leaves the label's text as it was.
    if (language == 0)
      t->SetText("MISSION " + std::to_string(level));
    else if (language == 1)
      t->SetText("BÖLÜM " + std::to_string(level));
  }
}

// Counts live handles only: a collider destroyed while the car is inside may leave its entry in
// the list, and that entry must not help complete the mission.
std::size_t ParkingMission::zonesInside() const {
  return static_cast<std::size_t>(std::count_if(triggersInside_.begin(), triggersInside_.end(),
                                                [](const Ref<Component>& z) { return z.alive(); }));
}

void ParkingMission::OnTriggerEnter(const TriggerEvent& e) {
  if (isMissionCompleted_) return;
  const SceneObject* zone = e.other.get();
  if (!zone || !zone->CompareTag(tags::kParkingZone) || !e.otherCollider) return;
  // Entries are colliders, not zone objects, so one object with two colliders can count twice. A
  // repeated enter for the same collider is ignored, so a single exit clears it.
  if (std::find(triggersInside_.begin(), triggersInside_.end(), e.otherCollider) ==
      triggersInside_.end())
    triggersInside_.push_back(e.otherCollider);
}

void ParkingMission::OnTriggerExit(const TriggerEvent& e) {
  if (isMissionCompleted_) return;
  const SceneObject* zone = e.other.get();
  if (!zone || !zone->CompareTag(tags::kParkingZone)) return;
  std::erase(triggersInside_, e.otherCollider);
}

void ParkingMission::OnFrame() {
  counter_.SetTarget(VerilecekCoin);
  counter_.Settle();
  if (Text* t = coinText.get()) t->SetText(FormatGrouped(std::llround(counter_.shown())));
  // The count must exceed kZonesNeeded; being equal to it is not enough. Without a clock there is
  // no speed to test and the mission does not complete from here.
  if (zonesInside() > kZonesNeeded) {
    const MissionClock* clock = missionClock.get();
    if (clock && clock->currentSpeed <= kMaxSpeedMph) CheckParkingComplete();
  }
}

void ParkingMission::OnLateFrame() {
  counter_.Advance(engine().time().deltaTime);
}

void ParkingMission::CheckParkingComplete() {
  if (isMissionCompleted_ || zonesInside() <= kZonesNeeded) return;
  log::Info("Park Görevi Tamamlandı!");
  CompleteMission();
}

void ParkingMission::CompleteMission() {
  // Set before anything else, so trigger events or a second completion arriving during the steps
  // below are ignored.
  isMissionCompleted_ = true;
  if (Rigidbody* body = rb.get()) body->SetKinematic(true);
  if (SceneObject* f = finishScreen.get()) f->SetActive(true);
  if (AudioSource* s = ses.get()) s->Play();
  if (MissionClock* clock = missionClock.get()) {
    // Stopped before its minutes and seconds are read, so the text shows the final time.
    clock->Stop();
    if (Text* t = ElapsedText.get())
      t->SetText(TwoDigits(clock->minutes) + ":" + TwoDigits(clock->seconds));
  }
  ok2_ = true;
  // This reads the level from the store again, so it has to come before BookMissionWin, which is
  // given the same level key.
  StartRoutine();  // starts the finish display; the label keeps the completed mission
  // Booked before the count-up starts (1 s from now), so leaving mid-count loses nothing.
  if (PersistentStore* store = engine().store())
    BookMissionWin(*store, keys::kLevelsPark, keys::kSavedRewardPark, VerilecekCoin);
}

Sequence ParkingMission::Example() {
  if (SceneObject* row = Elapsed1.get()) row->SetActive(true);
  co_await WaitSeconds{1.f};
  // The handle is resolved after the wait, since the row may have gone during that second. The
  // coin count starts even without it.
  if (SceneObject* row = Elapsed2.get()) row->SetActive(true);
  counter_.Start();
}

// Completes the mission directly, with no test of zones or speed; only the completed flag holds it
// back.
void ParkingMission::GorevBitti() {
  if (isMissionCompleted_) return;
  log::Info("Park Görevi Tamamlandı!");
  CompleteMission();
}

void ParkingMission::Continue() {
  // Each load left waiting at 0.9 would hold up every later background load.
  if (SequenceRunning(load_)) return;
  // The handle is kept so that another press during the load finds it running and returns above.
  load_ = StartSequence(LoadSceneInBackground(&engine(), "Oyun", loading));
}

void ParkingMission::Inspect(Inspection& out) const {
  out.Add("isMissionCompleted", isMissionCompleted_);
  out.Add("triggersInside", static_cast<int64_t>(zonesInside()));
  out.Add("VerilecekCoin", int64_t{VerilecekCoin});
  out.Add("Coin", double{counter_.shown()});
  out.Add("ok", counter_.running());
  out.Add("ok2", ok2_);
}

}  // namespace pc
