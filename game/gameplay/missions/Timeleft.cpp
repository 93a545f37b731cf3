#include "game/gameplay/missions/Timeleft.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"

namespace pc {

std::optional<float> CheckpointTimeLimit(int checkpoint) {
  switch (checkpoint) {
    case 0: return 20.f;
    case 1: return 30.f;
    case 2: return 35.f;
    case 3: case 4: return 40.f;
    case 5: case 6: return 50.f;
    case 7: case 8: return 60.f;
    case 9: case 10: return 70.f;
    case 11: case 12: case 13: return 80.f;
    case 14: case 15: case 16: return 90.f;
    case 17: return 60.f;
    case 18: return 100.f;
    case 19: case 20: return 110.f;
    default: return std::nullopt;
  }
}

std::optional<float> SucluCarTimeLimit(int sucluCar) {
  switch (sucluCar) {
    case 0: return 40.f;
    case 1: return 60.f;
    case 2: case 3: return 70.f;
    case 4: return 90.f;
    case 5: return 100.f;
    case 6: case 7: return 120.f;
    case 8: case 9: case 10: return 140.f;
    case 11: case 12: case 13: return 160.f;
    default: return std::nullopt;
  }
}

Timeleft::Timeleft() { UseSteps(kFrameStep); }

void Timeleft::OnStart() {
  PersistentStore* store = engine().store();
  const int mode = store ? store->GetInt(keys::kStartGO, 0) : 0;
  std::optional<float> limit;
  if (mode == keys::kModeCheckpoint)
    limit = CheckpointTimeLimit(store->GetInt(keys::kCheckpoint, 0));
  else if (mode == keys::kModeParking)
    limit = SucluCarTimeLimit(store->GetInt(keys::kSucluCar, 0));
  else if (SceneObject* o = own.get())
    o->SetActive(false);
  if (limit) timeLeft_ = *limit;
}

void Timeleft::OnFrame() {
  timeLeft_ -= engine().time().deltaTime;
  if (Text* t = text.get()) t->SetText(std::to_string(RoundToInt(timeLeft_)));
  if (timeLeft_ < 0.f) TimeUp();
}

void Timeleft::TimeUp() {
  PersistentStore* store = engine().store();
  const bool turkish = store && store->GetInt(keys::kDilSec, 0) == 1;
  if (Text* t = failYazi.get()) t->SetText(turkish ? "Süre Doldu" : "Time's Up");
  // Restarting the sound on every later frame would leave only a buzz of its first
  // milliseconds: it is played when the time runs out, and left to finish.
  if (!expired_)
    if (AudioSource* s = ses.get()) s->Play();
  expired_ = true;
  timeLeft_ = 0.f;
  if (Checkpoint* c = script.get()) c->whichCar();
  if (SceneObject* f = failed.get()) f->SetActive(true);
}

void Timeleft::Inspect(Inspection& out) const {
  out.Add("timeLeft", double{timeLeft_});
  out.Add("expired", expired_);
}

}  // namespace pc
