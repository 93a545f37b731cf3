/*
 * Runs a level's countdown to its end. OnStart reads the mode and the level from the store and
 * looks up the limit, OnFrame takes the frame time off and refreshes the text, and a value below 0
 * hands over to TimeUp. TimeUp resets the value to 0, so it comes round again on later frames, and
 * expired_ marks what must happen once.
 */
#include "game/gameplay/missions/Timeleft.hpp"

#include <array>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"

namespace pc {

namespace {

// Seconds per level, indexed by the level key's value.
constexpr std::array<float, 21> kCheckpointLimits{20, 30, 35, 40, 40, 50, 50, 60,  60,  70, 70,
                                                  80, 80, 80, 90, 90, 90, 60, 100, 110, 110};
constexpr std::array<float, 14> kSucluCarLimits{40,  60,  70,  70,  90,  100, 120,
                                                120, 140, 140, 140, 160, 160, 160};

// The table's size is part of its type, so the range check follows the table when entries are
// added. With the 21 checkpoint entries, level 0 gives 20 s, level 20 gives 110 s and level 21
// gives nothing.
template <std::size_t N>
std::optional<float> Lookup(const std::array<float, N>& table, int level) {
  if (level < 0 || level >= static_cast<int>(N)) return std::nullopt;
  return table[static_cast<std::size_t>(level)];
}

}  // namespace

std::optional<float> CheckpointTimeLimit(int checkpoint) {
  return Lookup(kCheckpointLimits, checkpoint);
}

std::optional<float> SucluCarTimeLimit(int sucluCar) {
  return Lookup(kSucluCarLimits, sucluCar);
}

Timeleft::Timeleft() {
  UseSteps(kFrameStep);
}

void Timeleft::OnStart() {
  PersistentStore* store = engine().store();
  // Without a store the mode is 0, which matches neither timed mode, so the branches below use the
  // store only when there is one.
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
  // Back to 0 so that the text doesn't count into negative numbers. The next frame with a positive
  // deltaTime falls below 0 and calls this again; a frame of zero length does not.
  timeLeft_ = 0.f;
  if (Checkpoint* c = script.get()) c->whichCar();
  if (SceneObject* f = failed.get()) f->SetActive(true);
}

void Timeleft::Inspect(Inspection& out) const {
  out.Add("timeLeft", double{timeLeft_});
  out.Add("expired", expired_);
}

}  // namespace pc
