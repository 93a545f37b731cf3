/*
 * Pays coins once for each of five tasks that open a link, and keeps the widgets in line with the
 * marks in the store. A task index ties everything together: it selects the row in Tasks() and the
 * button, text and tick in Widgets(). DoTask stores the mark and the coins at once, while
 * ShowReward updates the screen after a delay. OnCreate rebuilds the same end state from the
 * stored marks.
 */
#include "game/garage/FreeCoins.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Economy.hpp"
#include "game/core/Keys.hpp"

namespace pc {

// The row order must match the arrays in Widgets(), or a task would switch another task's button
// and tick. The table is built on the first call and lives until the program ends, so the
// reference stays valid.
const std::array<FreeCoinTask, kFreeCoinTaskCount>& FreeCoins::Tasks() {
  static const std::array<FreeCoinTask, kFreeCoinTaskCount> tasks{{
      {"RateUsUI", keys::kRateUsCheck, LinkSetting::RatingTask, 20000},
      {"InstagramUI", keys::kInstagramCheck, LinkSetting::SocialAccount, 15000},
      {"OtherGame", keys::kOtherGameCheck, LinkSetting::DeveloperPage, 10000},
      {"InstagramUI2", keys::kInstagramCheck2, LinkSetting::SocialAccount, 3000},
      {"InstagramUI3", keys::kInstagramCheck3, LinkSetting::SocialAccount, 3000},
  }};
  return tasks;
}

FreeCoins::FreeCoins() {
  Handler("RateUsUI", [this] { RateUsUI(); });
  Handler("InstagramUI", [this] { InstagramUI(); });
  Handler("OtherGame", [this] { OtherGame(); });
  Handler("InstagramUI2", [this] { InstagramUI2(); });
  Handler("InstagramUI3", [this] { InstagramUI3(); });
}

// `task` must be below kFreeCoinTaskCount; it is not checked. Pointers in the result may be null
// and are resolved at the time of the call, so fetch them again after a wait.
FreeCoins::TaskWidgets FreeCoins::Widgets(std::size_t task) const {
  const std::array<const Ref<Button>*, kFreeCoinTaskCount> buttons{
      &rateUsButton, &rateUsButton2, &rateUsButton3, &rateUsButton4, &rateUsButton5};
  const std::array<const Ref<SceneObject>*, kFreeCoinTaskCount> texts{
      &rateUsText, &rateUsText2, &rateUsText3, &rateUsText4, &rateUsText5};
  const std::array<const Ref<SceneObject>*, kFreeCoinTaskCount> ticks{
      &rateUsTick, &rateUsTick2, &rateUsTick3, &rateUsTick4, &rateUsTick5};
  return {buttons[task]->get(), texts[task]->get(), ticks[task]->get()};
}

void FreeCoins::OnCreate() {
  PersistentStore* store = engine().store();
  if (!store) return;
  for (std::size_t i = 0; i < kFreeCoinTaskCount; ++i) {
    if (store->GetInt(Tasks()[i].key, 0) != 1) continue;
    if (Button* b = Widgets(i).button) b->SetInteractable(false);
    ShowDone(i);
  }
  if (store->GetInt(keys::kAllMissionsDone, 0) == 1) {
    if (SceneObject* marker = allMissionsCompletedObject.get()) marker->SetActive(false);
    return;
  }
  // Catches up when the garage was left during the delay in ShowReward: the marks were stored by
  // then, but the check that follows them had not run.
  CheckAllMissions();
}

void FreeCoins::DoTask(std::size_t task) {
  PersistentStore* store = engine().store();
  const FreeCoinTask& t = Tasks()[task];
  // A done task is never paid again, whatever calls its handler.
  if (!store || store->GetInt(t.key, 0) == 1) return;
  // Marked and paid together, and saved: leaving the garage at any moment after this
  // keeps both, and a task can never show done without its coins.
  store->SetInt(t.key, 1);
  // The mark is set before this call so that the save made with the payment includes it.
  AddCoins(*store, t.coins, true);
  if (Button* b = Widgets(task).button) b->SetInteractable(false);
  if (AudioSource* c = click.get()) c->Play();
  // Opened after the reward is stored, so leaving the game for the link does not lose it.
  OpenLinkSetting(engine(), t.link);
  StartSequence(ShowReward(task));
}

Sequence FreeCoins::ShowReward(std::size_t task) {
  co_await WaitSeconds(kFreeCoinShowDelay);
  // The balance is read after the wait, so if two tasks are done in quick succession the first
  // update already shows the coins of both.
  if (PersistentStore* store = engine().store())
    if (Text* t = coinText.get()) t->SetText(FormatGrouped(store->GetInt(keys::kCoin, 0)));
  ShowDone(task);
  CheckAllMissions();
}

void FreeCoins::ShowDone(std::size_t task) {
  const TaskWidgets w = Widgets(task);
  if (w.text) w.text->SetActive(false);
  if (w.tick) w.tick->SetActive(true);
}

void FreeCoins::CheckAllMissions() {
  PersistentStore* store = engine().store();
  if (!store) return;
  // These two tasks alone decide it; the other three do not count. The flag follows from their
  // marks, so OnCreate can set it again if it is not in the store.
  if (store->GetInt(keys::kRateUsCheck, 0) == 1 && store->GetInt(keys::kInstagramCheck, 0) == 1) {
    store->SetInt(keys::kAllMissionsDone, 1);
    if (SceneObject* marker = allMissionsCompletedObject.get()) marker->SetActive(false);
  }
}

void FreeCoins::Inspect(Inspection& out) const {
  const PersistentStore* store = engine().store();
  // Each entry is listed under its save key, and reads false when there is no store.
  for (const FreeCoinTask& t : Tasks())
    out.Add(t.key, store ? store->GetInt(t.key, 0) == 1 : false);
}

}  // namespace pc
