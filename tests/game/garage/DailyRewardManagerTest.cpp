// The daily-reward calendar on a fake UTC clock that stands still until the test moves it,
// as a player would by waiting or by changing the device's clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/UtcClock.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/store/SqliteStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/garage/DailyRewardManager.hpp"

namespace pc {
namespace {

using namespace std::chrono_literals;
// Drives the reward calendar through whole engine frames, with the store and the clock under the
// test's control. A claim pays coins, marks the day and stores the time of the next claim, and a
// frame after that time moves the calendar on by one day. Frames add only a fiftieth of a second
// and never move the clock, so waits come from advancing it. Leaving for the other scene and
// opening the garage again makes a new manager that has to pick up its state from the store. The
// last test does the same across separate engines and a save file on disk.
constexpr double kDt = 0.02;
const UtcClock::TimePoint kStart =
    std::chrono::sys_days{std::chrono::year{2026} / std::chrono::March / 10} + 9h;

// The panel as the garage builds it, small: the manager on the panel's root, fourteen day
// buttons with their marks (or fewer marks, as a scene may give), the labels, the pop-up.
struct Panel {
  // These pointers own nothing and are set anew each time the scene is built, so they refer to the
  // latest garage.
  DailyRewardManager* manager = nullptr;
  SceneObject* root = nullptr;
  SceneObject* openButton = nullptr;
  // Build reads this count, so a test that wants fewer marks sets it before opening the garage.
  std::size_t marks = kRewardDays;

  void Build(Scene& s) {
    root = &s.CreateObject("DailyReward");
    manager = &root->Add<DailyRewardManager>();
    for (int i = 0; i < kRewardDays; ++i) {
      auto& day = s.CreateObject("Day" + std::to_string(i + 1), root);
      Button& button = day.Add<Button>();
      // The fourteen buttons share one handler that is not told which was pressed, so the day paid
      // comes from the manager's state and the buttons only decide whether a press gets through.
      button.AddHandler(*root, "ClaimReward");
      manager->dayButtons.emplace_back(&button);
      if (static_cast<std::size_t>(i) < marks) {
        auto& mark = s.CreateObject("Collected", &day);
        // Marks start hidden, so a visible one proves that the manager showed it.
        mark.SetActive(false);
        manager->collectedImages.emplace_back(&mark);
      }
    }
    manager->countdownText = &s.CreateObject("Countdown", root).Add<Text>();
    manager->coinText = &s.CreateObject("Coins", root).Add<Text>();
    auto& popup = s.CreateObject("Popup", root);
    popup.SetActive(false);
    manager->rewardPopup = &popup;
    // This button is created outside the panel's root, so hiding the root does not hide it and the
    // finished calendar has to hide both.
    openButton = &s.CreateObject("OpenButton");
    manager->openButton = openButton;
    manager->readyBadge = &s.CreateObject("Badge", openButton);
  }
};

struct DailyRewardTest : ::testing::Test {
  // The store and the clock come before the engine because members are destroyed in reverse order,
  // so the engine, which is given their addresses, goes first.
  MemoryStore store;
  FakeUtcClock clock{kStart};
  Engine engine;
  Panel panel;

  DailyRewardTest() {
    engine.SetStore(&store);
    engine.SetService<UtcClock>(&clock);
    engine.RegisterScene("Garage", [this](Scene& s) { panel.Build(s); });
    engine.RegisterScene("Elsewhere", [](Scene& s) { s.CreateObject("Nothing"); });
  }
  // The scene switches at the end of the first frame; its first frame step runs in the next.
  void Open() {
    engine.LoadScene("Garage");
    engine.RunFrames(3, kDt);
  }
  void Frames(int n = 1) { engine.RunFrames(n, kDt); }
  // The device clock moved on (or back) by `d`, then a frame.
  void Wait(std::chrono::system_clock::duration d) {
    clock.Advance(d);
    Frames();
  }
  DailyRewardManager& manager() const { return *panel.manager; }
  std::string countdown() const { return manager().countdownText->text(); }
  int64_t Field(const char* name) const {
    Inspection in;
    // The lookup result is dereferenced unchecked, so the name must be one the manager reports,
    // and std::get throws if the value is of another type.
    manager().Inspect(in);
    return std::get<int64_t>(*in.Find(name));
  }
  bool CanClaim() const {
    Inspection in;
    manager().Inspect(in);
    return std::get<bool>(*in.Find("canClaimReward"));
  }
  // The days whose button takes a press now.
  std::vector<int> Pressable() const {
    // Days are returned counting from one, while the buttons and the stored day count from zero.
    std::vector<int> out;
    for (std::size_t i = 0; i < manager().dayButtons.size(); ++i)
      if (manager().dayButtons[i]->interactable()) out.push_back(static_cast<int>(i) + 1);
    return out;
  }
  int coins() const { return store.GetInt(keys::kCoin, 0); }
};

TEST_F(DailyRewardTest, AFirstRunCanClaimDayOneAtOnceForAHundredCoinsWithThePopup) {
  Open();
  EXPECT_EQ(countdown(), "Rewards Ready!");
  EXPECT_EQ(Pressable(), std::vector<int>{1});
  EXPECT_TRUE(manager().readyBadge->activeSelf());

  // Counted after opening, so that saves made while the garage loads cannot pass for the claim's
  // own.
  const int saves = store.saveCount();
  manager().dayButtons[0]->Click();
  EXPECT_EQ(coins(), 100);
  EXPECT_EQ(manager().coinText->text(), "100");
  EXPECT_TRUE(manager().rewardPopup->activeSelf());
  EXPECT_EQ(store.GetInt(keys::DayCollected(0), 0), 1);
  EXPECT_TRUE(manager().collectedImages[0]->activeSelf());
  EXPECT_EQ(store.GetString(keys::kNextClaimTime), "2026-03-11T09:00:00Z");
  EXPECT_GT(store.saveCount(), saves) << "a claim is saved at once";
  EXPECT_EQ(Field("currentDay"), 0) << "the day moves on only when the wait is over";
  EXPECT_TRUE(Pressable().empty());
  EXPECT_FALSE(manager().readyBadge->activeSelf());

  // The button would refuse a press by now, so the manager is called directly to show that it
  // refuses too.
  manager().ClaimReward();
  EXPECT_EQ(coins(), 100) << "a second claim within the wait pays nothing";
}

TEST_F(DailyRewardTest, TheWaitCountsDownTwentyFourHoursThenTheNextDayIsClaimable) {
  Open();
  manager().ClaimReward();
  // The half second leaves 23:59:59.5, which the label cuts to whole seconds. After the next wait
  // 1 minute 59.5 seconds remain, and the two minutes after that end the wait half a second late.
  Wait(500ms);
  EXPECT_EQ(countdown(), "23:59:59");
  EXPECT_TRUE(Pressable().empty());
  Wait(23h + 58min);
  EXPECT_EQ(countdown(), "00:01:59");
  EXPECT_FALSE(CanClaim());

  Wait(2min);
  EXPECT_EQ(countdown(), "Rewards Ready!");
  EXPECT_EQ(Field("currentDay"), 1);
  EXPECT_EQ(store.GetInt(keys::kRewardDay, -1), 1);
  EXPECT_EQ(Pressable(), std::vector<int>{2});
  manager().dayButtons[1]->Click();
  EXPECT_EQ(coins(), 100 + 150);
}

TEST_F(DailyRewardTest, AMissedDayIsWaitingNotLostAndNoRewardIsSkippedOrDoubled) {
  Open();
  manager().ClaimReward();  // day 1
  Wait(24h);
  manager().ClaimReward();  // day 2
  EXPECT_EQ(coins(), 250);
  // Back three days later, in a new garage.
  engine.LoadScene("Elsewhere");
  Frames(2);
  // Only the clock moves here, with no garage open to notice. The three days must count as one
  // step when the manager next reads the stored time.
  clock.Advance(72h);
  Open();
  EXPECT_EQ(Pressable(), std::vector<int>{3}) << "day 3, not day 5";
  manager().ClaimReward();
  EXPECT_EQ(coins(), 250 + 200);
  // Counted from zero, 2 is day 3, and it stays there after the claim because the new wait has
  // just begun.
  EXPECT_EQ(Field("currentDay"), 2);
}

TEST_F(DailyRewardTest, ADayNotClaimedAfterTheWaitStaysTheDayToClaim) {
  Open();
  manager().ClaimReward();
  Wait(24h);
  ASSERT_EQ(Pressable(), std::vector<int>{2});
  // The day already moved on once when the first wait ended. Neither the extra time nor the reload
  // may move it again while day 2 is unclaimed.
  Wait(48h);  // the player looks away for two more days
  engine.LoadScene("Elsewhere");
  Frames(2);
  Open();
  EXPECT_EQ(Pressable(), std::vector<int>{2});
  EXPECT_EQ(Field("currentDay"), 1);
}

TEST_F(DailyRewardTest, TheClockSetBackLengthensTheWaitAndTheCountdownShowsEveryHourOfIt) {
  Open();
  manager().ClaimReward();
  // The stored time is 24 hours after the claim, so a clock 48 hours behind the claim is 72 hours
  // away from it.
  Wait(-48h);  // the device's clock set back two days
  EXPECT_EQ(countdown(), "72:00:00") << "the total hours, never wrapped at a day";
  EXPECT_TRUE(Pressable().empty());
  manager().ClaimReward();
  EXPECT_EQ(coins(), 100);
  Wait(48h);  // set right again: the ordinary wait is back
  EXPECT_EQ(countdown(), "24:00:00");
  Wait(1s);
  EXPECT_EQ(countdown(), "23:59:59");
  Wait(24h);
  EXPECT_EQ(Pressable(), std::vector<int>{2});
}

TEST_F(DailyRewardTest, TheClockSetForwardADayMakesTheNextDayClaimable) {
  Open();
  manager().ClaimReward();
  Wait(24h);  // the device is trusted
  EXPECT_EQ(Pressable(), std::vector<int>{2});
}

TEST_F(DailyRewardTest, FourteenDaysPay6200CoinsThenTheCalendarIsDoneAndHidesForGood) {
  Open();
  for (int day = 1; day <= kRewardDays; ++day) {
    SCOPED_TRACE(day);
    ASSERT_EQ(Pressable(), std::vector<int>{day});
    manager().dayButtons[static_cast<std::size_t>(day - 1)]->Click();
    // Exactly 24 hours is enough: the wait counts as over at the stored time itself, not only
    // after it. On the last turn this moves the stored day to 14, one past the last index, which
    // marks the calendar as done.
    Wait(24h);
  }
  EXPECT_EQ(coins(), 6200);
  EXPECT_EQ(Field("currentDay"), 14);
  EXPECT_EQ(store.GetInt(keys::kRewardDay, -1), 14);
  EXPECT_TRUE(Pressable().empty());
  EXPECT_FALSE(manager().readyBadge->activeSelf()) << "nothing is left to claim";
  manager().ClaimReward();
  EXPECT_EQ(coins(), 6200);
  for (const auto& mark : manager().collectedImages) EXPECT_TRUE(mark->activeSelf());

  Wait(24h * 30);
  // Opening builds a new panel whose root and button start visible, so their being hidden comes
  // from the new manager reading the finished day.
  Open();
  EXPECT_FALSE(panel.root->activeSelf()) << "the panel hides itself at creation";
  EXPECT_FALSE(panel.openButton->activeSelf()) << "and its button with it";
  EXPECT_EQ(coins(), 6200);
}

// Damaged or foreign values of the stored next claim time: each counts as now, so the day
// waiting can be claimed.
TEST_F(DailyRewardTest, ANextClaimTimeThatCannotBeReadCountsAsNow) {
  // Among these are a 30 February, a time with a space and no zone letter, a five-digit year, and
  // a well-formed time with a stray byte at its end. That last one lies a day ahead, so reading it
  // while ignoring the extra byte would leave day 4 locked.
  for (const char* stored : {"", "tomorrow", "2026-02-30T10:00:00Z", "2026-03-10 09:00:00",
                             "99999-01-01T00:00:00Z", "2026-03-11T09:00:00Z\x01"}) {
    SCOPED_TRACE(stored);
    store.SetInt(keys::kRewardDay, 3);
    store.SetInt(keys::DayCollected(3), 0);
    store.SetString(keys::kNextClaimTime, stored);
    // Capture starts before the garage opens because the stored time is read, and the complaint
    // logged, during the opening.
    LogCapture log;
    Open();
    const bool said = std::any_of(log.lines().begin(), log.lines().end(), [](const LogLine& l) {
      return l.text.find("next claim time") != std::string::npos &&
             l.text.find("cannot be read") != std::string::npos;
    });
    EXPECT_TRUE(said) << "the damage is said in the log";
    EXPECT_EQ(Pressable(), std::vector<int>{4});
    EXPECT_EQ(countdown(), "Rewards Ready!");
  }
}

TEST_F(DailyRewardTest, AStoredDayBelowTheCalendarStartsAtDayOne) {
  store.SetInt(keys::kRewardDay, -4);
  Open();
  EXPECT_EQ(Pressable(), std::vector<int>{1});
  manager().ClaimReward();
  EXPECT_EQ(coins(), 100);
}

TEST_F(DailyRewardTest, FewerCollectedMarksThanDayButtonsMarksTheDaysThatHaveOne) {
  panel.marks = 3;
  // Five days are collected but only three marks exist, so the days at indexes 3 and 4 have none
  // to show. They must be passed over without reaching beyond the list.
  for (int day = 0; day < 5; ++day) store.SetInt(keys::DayCollected(day), 1);
  store.SetInt(keys::kRewardDay, 5);
  Open();
  ASSERT_EQ(manager().collectedImages.size(), 3u);
  for (const auto& mark : manager().collectedImages) EXPECT_TRUE(mark->activeSelf());
  EXPECT_EQ(Pressable(), std::vector<int>{6});
  manager().ClaimReward();
  EXPECT_EQ(coins(), 350);
}

TEST_F(DailyRewardTest, TheReadyMessageFollowsTheStoredLanguage) {
  store.SetInt(keys::kLanguage, 1);
  Open();
  EXPECT_EQ(countdown(), "Ödülün Hazır!");

  store.SetInt(keys::kLanguage, 7);  // a language without texts leaves the label alone
  engine.LoadScene("Elsewhere");
  Frames(2);
  Open();
  // The rebuilt label starts empty and stays so, yet the day can still be claimed: the missing
  // text affects only the message.
  EXPECT_EQ(countdown(), "");
  EXPECT_EQ(Pressable(), std::vector<int>{1});
}

TEST(DailyRewardCountdown, ShowsTotalHoursMinutesAndSecondsCutToTheSecond) {
  using std::chrono::system_clock;
  // Parts of a second are dropped, so a millisecond under 24 hours shows 23:59:59 and 999 ms shows
  // zero. Hours run on past 24 and past two digits, and a negative remainder shows zero.
  const struct {
    system_clock::duration remaining;
    const char* shown;
  } cases[] = {
      {24h - 1ms, "23:59:59"}, {1h + 2min + 3s, "01:02:03"},
      {25h, "25:00:00"},       {24h * 4 + 1s, "96:00:01"},
      {100h, "100:00:00"},     {999ms, "00:00:00"},
      {0s, "00:00:00"},        {-5s, "00:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(DailyRewardManager::FormatCountdown(c.remaining), c.shown);
}

TEST(DailyRewardRestartTest, AClaimAndItsWaitSurviveARestartWithTheSave) {
  // The process id keeps test runs going on at the same time out of each other's save file.
  const auto dir =
      std::filesystem::temp_directory_path() / ("pc_daily_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  FakeUtcClock clock{kStart};
  // Each visit is a fresh start of the game on the same save file.
  auto visit = [&](auto&& play) {
    auto store = SqliteStore::Open(dir / "save.db");
    Engine engine;
    engine.SetStore(store.get());
    engine.SetService<UtcClock>(&clock);
    Panel panel;
    engine.RegisterScene("Garage", [&](Scene& s) { panel.Build(s); });
    engine.LoadScene("Garage");
    engine.RunFrames(3, kDt);
    play(*panel.manager, *store);
  };
  visit([](DailyRewardManager& m, PersistentStore&) { m.ClaimReward(); });
  clock.Advance(3h);
  visit([](DailyRewardManager& m, PersistentStore& store) {
    EXPECT_EQ(m.countdownText->text(), "21:00:00");
    m.ClaimReward();
    EXPECT_EQ(store.GetInt(keys::kCoin, 0), 100) << "paid once";
  });
  // With the earlier 3 hours this makes exactly 24, so the second day is ready.
  clock.Advance(21h);
  visit([](DailyRewardManager& m, PersistentStore& store) {
    EXPECT_TRUE(m.dayButtons[1]->interactable());
    m.ClaimReward();
    EXPECT_EQ(store.GetInt(keys::kCoin, 0), 250);
  });
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pc
