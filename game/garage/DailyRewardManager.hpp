#pragma once
// The garage's daily-reward calendar: fourteen days, each paying a fixed number of coins.
// The current day can be claimed once the wait has run out; a claim pays at once, marks
// the day collected and starts a 24-hour wait on the device's UTC clock, shown as a
// countdown. Once the wait is over the calendar moves on to the next day, so a missed day
// is never lost, only waited for. After the fourteenth day the panel hides for good.
//
// The component lives on the panel's root object, which stays active while the window
// itself is closed, so the countdown and the ready badge stay current. Without a store or
// a UtcClock service it does nothing.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/device/UtcClock.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace pc {

class PersistentStore;

inline constexpr int kRewardDays = 14;
// Coins per day: days 1 to 13 rise by 50 from 100, day 14 pays 1000 (6200 in all).
inline constexpr std::array<int32_t, kRewardDays> kDefaultDailyRewards{
    100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 1000};
// How long a claim makes the next day wait.
inline constexpr std::chrono::hours kRewardWait{24};

class DailyRewardManager final : public Component {
 public:
  PC_COMPONENT(DailyRewardManager)
  DailyRewardManager();

  Ref<Text> countdownText;                        // the countdown, or the ready message
  Ref<Text> coinText;                             // the balance; may be unset
  std::vector<Ref<Button>> dayButtons;            // index 0 = day 1
  std::vector<Ref<SceneObject>> collectedImages;  // the collected mark of each day button
  Ref<SceneObject> rewardPopup;                   // shown after a claim; may be unset
  std::array<int32_t, kRewardDays> dailyRewards = kDefaultDailyRewards;
  // On the garage's screen, both may be unset: the button that opens the panel (hidden
  // with the panel once the calendar is done) and a badge on it shown while a claim waits.
  Ref<SceneObject> openButton;
  Ref<SceneObject> readyBadge;

  // Bound to every day button; claims the current day, and does nothing while nothing can
  // be claimed.
  void ClaimReward();

  // The ready message in the stored language (0 English, 1 Turkish); null for a language
  // without one, which leaves the label as it is.
  static const char* ReadyMessage(int32_t language);
  // A wait as the countdown shows it: the total hours (two digits at least, never wrapped
  // at a day), minutes and seconds, each cut to the whole second: "23:59:59", "49:00:00".
  static std::string FormatCountdown(std::chrono::system_clock::duration remaining);

  // Rewrites the ready message, while it shows, in the stored language (after a change).
  void RewriteReadyMessage();

  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void LoadData();
  void UpdateUI();
  void UpdateCoinText();
  // False (with the clock unset) when there is no store or no clock.
  bool Services(PersistentStore*& store, UtcClock*& clock) const;

  int32_t currentDay = 0;  // 0..13 the day to claim next; 14 once all are done
  UtcClock::TimePoint nextClaimTime{};
  bool canClaimReward = false;
};

}  // namespace pc
