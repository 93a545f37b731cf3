/*
 * Reacts to the player's car entering a trigger volume and works out a run's progress from the
 * volumes entered. OnTriggerEnter filters by tag, marks the volume as entered and then takes the
 * intermediate or the final path. CheckpointRun stores no progress of its own: it asks the gates
 * for their entered flags on each call, so it cannot fall out of step with them.
 */
#include "game/gameplay/missions/Checkpoint.hpp"

#include <array>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Economy.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Tags.hpp"

namespace pc {

namespace {

// This and the two helpers below skip an empty reference, so a scene can leave out a marker or a
// sound.
void Hide(const Ref<SceneObject>& o) {
  if (SceneObject* p = o.get()) p->SetActive(false);
}

void Show(const Ref<SceneObject>& o) {
  if (SceneObject* p = o.get()) p->SetActive(true);
}

void Play(const Ref<AudioSource>& s) {
  if (AudioSource* p = s.get()) p->Play();
}

}  // namespace

Checkpoint::Checkpoint() {
  Handler("whichCar", [this] { whichCar(); });
}

void Checkpoint::whichCar() {
  PersistentStore* store = engine().store();
  if (!store) return;
  const std::array<const Ref<Rigidbody>*, 7> rigs{&carRig1, &carRig2, &carRig3, &carRig4,
                                                  &carRig5, &carRig6, &carRig7};
  const int32_t n = store->GetInt(keys::kWhichCar, 0);
  if (n < 0 || n >= static_cast<int32_t>(rigs.size())) return;
  if (Rigidbody* rb = rigs[static_cast<std::size_t>(n)]->get()) rb->SetVelocity(Vec3(0.f));
}

void Checkpoint::OnTriggerEnter(const TriggerEvent& e) {
  const SceneObject* other = e.other.get();
  if (!other || !other->CompareTag(tags::kPlayer)) return;
  entered_ = true;
  if (final)
    PassFinal();
  else
    PassIntermediate();
}

void Checkpoint::PassIntermediate() {
  Hide(kendi);
  Show(kendi2);
  Play(ses);
}

void Checkpoint::PassFinal() {
  // Counting the run and paying it belong to the first entry only: a repeat would skip a
  // level of the series and pay the reward again.
  if (passed_) return;
  // Set before the work below, so an entry that arrives after this point returns at the check
  // above.
  passed_ = true;
  whichCar();
  if (PersistentStore* store = engine().store()) {
    store->SetInt(keys::kCheckpoint, store->GetInt(keys::kCheckpoint, 0) + 1);
    AddCoins(*store, VerilecekCoin, false);
  }
  if (Text* t = coinText.get()) t->SetText(std::to_string(VerilecekCoin));
  Show(FinalScreen);
  Hide(kendi);
  Play(Success);
  for (const Ref<SceneObject>* o :
       {&obje1, &obje2, &obje3, &yoket1, &yoket2, &yoket3, &yoket4, &yoket5, &yoket6})
    Hide(*o);
}

void Checkpoint::Inspect(Inspection& out) const {
  out.Add("final", final);
  out.Add("passed", passed_);
  out.Add("entered", entered_);
  out.Add("VerilecekCoin", int64_t{VerilecekCoin});
}

// Returns the first gate in list order not yet entered, even if later ones were. Empty references
// are skipped, and `last` remembers the latest live gate as the fallback when there is no finish.
SceneObject* CheckpointRun::NextTarget() const {
  SceneObject* last = nullptr;
  for (const Ref<Checkpoint>& g : gates) {
    Checkpoint* c = g.get();
    if (!c) continue;
    last = &c->object();
    if (!c->entered()) return last;
  }
  if (SceneObject* f = finish.get()) return f;
  return last;
}

// Counts entered gates in any order: after gates 1 and 3 it gives 2, while NextTarget still points
// to gate 2. The count is therefore no index of the next gate.
int CheckpointRun::gatesPassed() const {
  int n = 0;
  for (const Ref<Checkpoint>& g : gates)
    if (const Checkpoint* c = g.get(); c && c->entered()) ++n;
  return n;
}

void CheckpointRun::Inspect(Inspection& out) const {
  out.Add("gates", static_cast<int64_t>(gates.size()));
  out.Add("gatesPassed", static_cast<int64_t>(gatesPassed()));
  const SceneObject* next = NextTarget();
  out.Add("next", next ? next->Path() : std::string());
}

}  // namespace pc
