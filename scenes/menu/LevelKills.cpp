/*
 * Runs one level that is won by arrests or by reaching a point. OnStart sends the suspects out and
 * OnFrame polls them for a paid reward, while PatrolPoint reports the player's arrival through
 * PatrolReached. Both ways end in Win, which shows the end screen and tells the level set after a
 * delay.
 */
#include "scenes/menu/LevelKills.hpp"

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Tags.hpp"
#include "game/dispatch/onfoot/KarakterHareket.hpp"
#include "game/gameplay/flow/LevelsOyun.hpp"

namespace pc {

LevelKills::LevelKills() {
  UseSteps(kFrameStep);
}

void LevelKills::OnStart() {
  for (const SuspectSpawn& s : suspects) {
    SceneObject& o = engine().Instantiate(s.suspect, s.position, QuatIdentity());
    live_.emplace_back(o.Get<KarakterHareket>());
  }
  // Shares its index with live_, so it is sized once all suspects are out.
  counted_.assign(live_.size(), false);
  if (SceneObject* p = patrolPoint.get()) p->SetActive(target == 0);
  if (SceneObject* c = completeScreen.get()) c->SetActive(false);
  ShowCount();
}

void LevelKills::OnFrame() {
  if (won_) return;
  bool changed = false;
  for (std::size_t i = 0; i < live_.size(); ++i) {
    const KarakterHareket* k = live_[i].get();
    // Credited once the arrest pays out; a suspect that died some other way is not a kill.
    if (counted_[i] || !k || k->reward() == 0) continue;
    counted_[i] = true;
    ++arrests_;
    changed = true;
  }
  if (!changed) return;
  ShowCount();
  // A frame can count several arrests before this test, so the total may pass the target.
  if (target > 0 && arrests_ >= target) Win();
}

void LevelKills::PatrolReached() {
  if (target == 0 && !won_ && isActiveAndEnabled()) Win();
}

void LevelKills::ShowCount() {
  if (Text* t = countText.get()) t->SetText(fmt::format("{} / {}", arrests_, target));
}

void LevelKills::Win() {
  // Set before the wait, so that neither OnFrame nor PatrolReached can start a second win during
  // winDelay.
  won_ = true;
  if (SceneObject* c = completeScreen.get()) c->SetActive(true);
  StartSequence(WinAfterDelay());
}

Sequence LevelKills::WinAfterDelay() {
  co_await WaitSeconds(winDelay);
  if (LevelsOyun* set = levelSet.get()) set->LevelBasarili();
}

void LevelKills::Inspect(Inspection& out) const {
  out.Add("arrests", int64_t{arrests_});
  out.Add("target", int64_t{target});
  out.Add("won", won_);
}

void PatrolPoint::OnTriggerEnter(const TriggerEvent& e) {
  const SceneObject* other = e.other.get();
  if (!other || other->tag() != tags::kPlayer) return;
  if (LevelKills* l = level.get()) l->PatrolReached();
}

}  // namespace pc
