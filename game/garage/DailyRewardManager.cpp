/*
 * Runs a reward calendar from three stored things: the current day, a collected mark per day and
 * the next claim time. OnCreate loads them, OnFrame compares the claim time with the clock and
 * makes the day claimable when the wait ends, and ClaimReward pays and starts the next wait. A
 * claim leaves currentDay where it is; OnFrame moves it on after the wait, when it finds that day
 * already marked. canClaimReward is not stored, so after each load it is OnFrame that works it out
 * again.
 */
#include "game/garage/DailyRewardManager.hpp"

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Economy.hpp"
#include "game/core/Keys.hpp"

namespace pc {
namespace {

// The ready message by "Language" index; the other labels of the panel are the scene's.
constexpr std::array<const char*, 2> kReadyMessages{"Rewards Ready!", "Ödülün Hazır!"};

// A stored text as one bounded, printable log line: a damaged save may hold anything.
std::string Printable(std::string_view text) {
  // The limit counts input bytes. A byte outside printable ASCII takes four characters, so a line
  // break shows as \x0a and cannot split the log line.
  constexpr std::size_t kMaxShown = 64;
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F)
      out.push_back(static_cast<char>(c));
    else
      out += fmt::format("\\x{:02x}", c);
  }
  if (text.size() > kMaxShown) out += "...";
  return out;
}

// Any stored value other than 1, or none, counts as not collected.
bool Collected(const PersistentStore& store, int32_t day) {
  return store.GetInt(keys::DayCollected(day), 0) == 1;
}

}  // namespace

DailyRewardManager::DailyRewardManager() {
  UseSteps(kFrameStep);
  Handler("ClaimReward", [this] { ClaimReward(); });
}

const char* DailyRewardManager::ReadyMessage(int32_t language) {
  // The range is tested while the number is still signed, so a negative language cannot turn into
  // a large index.
  if (language < 0 || language >= static_cast<int32_t>(kReadyMessages.size())) return nullptr;
  return kReadyMessages[static_cast<std::size_t>(language)];
}

std::string DailyRewardManager::FormatCountdown(std::chrono::system_clock::duration remaining) {
  using std::chrono::duration_cast;
  const auto total = duration_cast<std::chrono::seconds>(remaining).count();  // cut toward 0
  // A wait already over shows as 00:00:00. A wait of 90005 seconds gives 25 hours, 1500 % 60 = 0
  // minutes and 5 seconds: "25:00:05".
  const long long s = total > 0 ? total : 0;
  return fmt::format("{:02}:{:02}:{:02}", s / 3600, (s / 60) % 60, s % 60);
}

// Both pointers are overwritten in either case; use them only after a true result.
bool DailyRewardManager::Services(PersistentStore*& store, UtcClock*& clock) const {
  store = engine().store();
  clock = engine().service<UtcClock>();
  return store && clock;
}

void DailyRewardManager::LoadData() {
  PersistentStore* store = nullptr;
  UtcClock* clock = nullptr;
  if (!Services(store, clock)) return;
  currentDay = store->GetInt(keys::kRewardDay, 0);
  if (currentDay < 0) {
    log::Warningf("Daily reward: stored day {} is not a day of the calendar; starting at day 1",
                  currentDay);
    // Corrected in memory only. Keeping the day at 0 or above matters because ClaimReward uses it
    // as an array index.
    currentDay = 0;
  }
  // With no stored time the claim time is now, so a new calendar becomes claimable on its first
  // frame.
  nextClaimTime = clock->Now();
  if (store->HasKey(keys::kNextClaimTime)) {
    const std::string text = store->GetString(keys::kNextClaimTime, "");
    if (const auto t = ParseUtcTime(text)) {
      nextClaimTime = *t;
    } else {
      // A time that cannot be read back counts as now: the day waiting is claimable, and
      // no reward is ever locked away behind a damaged value.
      log::Warningf(
          "Daily reward: the stored next claim time '{}' cannot be read; it counts as now",
          Printable(text));
    }
  }
}

void DailyRewardManager::OnCreate() {
  PersistentStore* store = nullptr;
  UtcClock* clock = nullptr;
  if (!Services(store, clock)) {
    log::Warning("Daily reward: no save or no clock here; the calendar rests");
    return;
  }
  LoadData();
  // Days count from 0, so 14 means that all are done. The opening button is hidden along with the
  // panel.
  if (currentDay > kRewardDays - 1) {
    if (SceneObject* b = openButton.get()) b->SetActive(false);
    object().SetActive(false);
    return;
  }
  UpdateUI();
  UpdateCoinText();
}

void DailyRewardManager::OnFrame() {
  PersistentStore* store = nullptr;
  UtcClock* clock = nullptr;
  if (!Services(store, clock)) return;
  const auto remaining = nextClaimTime - clock->Now();
  if (remaining <= std::chrono::system_clock::duration::zero()) {
    // The work below is done once per wait, on the frame when it ends.
    if (canClaimReward) return;
    canClaimReward = true;
    // ClaimReward does not look at the collected mark, so this step is what keeps a day from being
    // paid twice. Day 0 claimed at noon is still day 0 until noon the next day, when it becomes
    // day 1. One wait moves the calendar one day, however long the player was away.
    if (currentDay <= kRewardDays - 1 && Collected(*store, currentDay)) {
      ++currentDay;
      store->SetInt(keys::kRewardDay, currentDay);
      store->Save();
    }
    RewriteReadyMessage();
    UpdateUI();
  } else if (!canClaimReward) {
    if (Text* t = countdownText.get()) t->SetText(FormatCountdown(remaining));
  }
}

void DailyRewardManager::RewriteReadyMessage() {
  const PersistentStore* store = engine().store();
  // While a wait is running the label belongs to the countdown and must not be overwritten.
  if (!canClaimReward || !store) return;
  if (const char* ready = ReadyMessage(store->GetInt(keys::kLanguage, 0)))
    if (Text* t = countdownText.get()) t->SetText(ready);
}

void DailyRewardManager::UpdateUI() {
  PersistentStore* store = engine().store();
  if (!store) return;
  for (std::size_t i = 0; i < dayButtons.size(); ++i) {
    const int32_t day = static_cast<int32_t>(i);
    // At most one button can be pressed: with currentDay 4 it is the fifth, and during a wait
    // there is none.
    if (Button* b = dayButtons[i].get()) b->SetInteractable(day == currentDay && canClaimReward);
    // The scene may give fewer marks than buttons: a day without one just shows no mark.
    if (i < collectedImages.size())
      if (SceneObject* mark = collectedImages[i].get()) mark->SetActive(Collected(*store, day));
  }
  // With currentDay at 14 nothing is left to claim, so the badge stays off even though the wait is
  // over.
  if (SceneObject* badge = readyBadge.get())
    badge->SetActive(canClaimReward && currentDay <= kRewardDays - 1);
}

void DailyRewardManager::UpdateCoinText() {
  PersistentStore* store = engine().store();
  if (Text* t = coinText.get(); t && store)
    t->SetText(FormatGrouped(store->GetInt(keys::kCoin, 0)));
}

void DailyRewardManager::ClaimReward() {
  PersistentStore* store = nullptr;
  UtcClock* clock = nullptr;
  if (!Services(store, clock)) return;
  // Besides refusing an early claim, this keeps currentDay within the fourteen rewards indexed
  // below.
  if (!canClaimReward || currentDay > kRewardDays - 1) return;
  const auto now = clock->Now();
  // Stored to the second, as it reads back; the wait itself counts from this moment.
  const auto next = now + kRewardWait;
  // Coins, mark and next claim time go into the store before the single Save, so a reward is not
  // saved without its wait.
  AddCoins(*store, dailyRewards[static_cast<std::size_t>(currentDay)], false);
  store->SetInt(keys::DayCollected(currentDay), 1);
  store->SetString(keys::kNextClaimTime,
                   FormatUtcTime(std::chrono::floor<std::chrono::seconds>(next)));
  store->Save();
  UpdateCoinText();
  if (SceneObject* popup = rewardPopup.get()) popup->SetActive(true);
  // Cleared before UpdateUI, which reads it to switch off the day's button and the badge.
  canClaimReward = false;
  nextClaimTime = next;
  UpdateUI();
  if (currentDay > kRewardDays - 1) object().SetActive(false);
}

void DailyRewardManager::Inspect(Inspection& out) const {
  out.Add("currentDay", static_cast<int64_t>(currentDay));
  out.Add("canClaimReward", canClaimReward);
  out.Add("nextClaimTime", FormatUtcTime(nextClaimTime));
}

}  // namespace pc
