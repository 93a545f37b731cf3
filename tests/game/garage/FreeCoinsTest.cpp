// The free-coin tasks through the recording link opener: each task opens its page and is
// paid once, at the press, however soon the garage is left.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/device/LinkOpener.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/store/SqliteStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Links.hpp"
#include "game/garage/FreeCoins.hpp"

namespace pc {
namespace {

// Presses the five free-coin tasks in a small garage panel and checks the store, the opened links
// and what the panel shows. A press does its lasting work at once: it opens the page, marks the
// task, adds the coins and saves. The balance label, the ticks and the marker follow about two
// seconds later through running frames, or on the next opening, when they are worked out from the
// stored keys. Several tests leave the garage or end the engine between those two stages, to show
// that no payment hangs on the delayed one.
constexpr double kDt = 0.02;

// The panel as the garage builds it, small: each task's button with its label and tick.
struct Panel {
  FreeCoins* coins = nullptr;

  void Build(Scene& s) {
    auto& root = s.CreateObject("FreeCoins");
    coins = &root.Add<FreeCoins>();
    auto& click = s.CreateObject("Click", &root).Add<AudioSource>(ClipLibrary::Get("ui_click"));
    // With this off, a playing sound in a test can only have been started by a press.
    click.playOnAwake = false;
    coins->click = &click;
    coins->coinText = &s.CreateObject("Coins", &root).Add<Text>();
    coins->allMissionsCompletedObject = &s.CreateObject("Marker", &root);
    // These three lists must keep the order of FreeCoins::Tasks(), because one index picks the
    // button, the label, the tick and the handler name of a task.
    Ref<Button>* buttons[] = {&coins->rateUsButton, &coins->rateUsButton2, &coins->rateUsButton3,
                              &coins->rateUsButton4, &coins->rateUsButton5};
    Ref<SceneObject>* texts[] = {&coins->rateUsText, &coins->rateUsText2, &coins->rateUsText3,
                                 &coins->rateUsText4, &coins->rateUsText5};
    Ref<SceneObject>* ticks[] = {&coins->rateUsTick, &coins->rateUsTick2, &coins->rateUsTick3,
                                 &coins->rateUsTick4, &coins->rateUsTick5};
    for (std::size_t i = 0; i < kFreeCoinTaskCount; ++i) {
      auto& task = s.CreateObject("Task" + std::to_string(i + 1), &root);
      Button& b = task.Add<Button>();
      b.AddHandler(root, FreeCoins::Tasks()[i].handler);
      *buttons[i] = &b;
      *texts[i] = &s.CreateObject("Text", &task);
      auto& tick = s.CreateObject("Tick", &task);
      tick.SetActive(false);
      *ticks[i] = &tick;
    }
  }
};

struct FreeCoinsTest : ::testing::Test {
  MemoryStore store;
  FakeLinkOpener links;
  Engine engine;
  Panel panel;

  FreeCoinsTest() {
    engine.SetStore(&store);
    engine.SetService<LinkOpener>(&links);
    engine.RegisterScene("Garage", [this](Scene& s) { panel.Build(s); });
    engine.RegisterScene("Oyun", [](Scene& s) { s.CreateObject("GameplayStandIn"); });
  }
  void Open() {
    engine.LoadScene("Garage");
    engine.RunFrames(2, kDt);
  }
  // Adding a half rounds to the nearest frame; the division may land just under a whole number,
  // and cutting it would then lose a frame. For 1.9 seconds this runs 95 frames.
  void Seconds(double s) { engine.RunFrames(static_cast<int>(s / kDt + 0.5), kDt); }
  FreeCoins& coins() const { return *panel.coins; }
  Button& button(std::size_t task) const {
    // The order matches the one used in Build, so a task index here means the same task as in the
    // task table.
    const Ref<Button>* b[] = {&coins().rateUsButton, &coins().rateUsButton2, &coins().rateUsButton3,
                              &coins().rateUsButton4, &coins().rateUsButton5};
    return **b[task];
  }
  SceneObject& object(std::size_t task, const char* child) const {
    return *button(task).object().FindChild(child);
  }
  bool ShowsDone(std::size_t task) const {
    // A done task has swapped its label for the tick, so both halves are checked.
    return object(task, "Tick").activeSelf() && !object(task, "Text").activeSelf();
  }
  int balance() const { return store.GetInt(keys::kCoin, 0); }
};

// Every task, pressed on a fresh install: its key, its page and its coins.
TEST_F(FreeCoinsTest, EachTaskOpensItsPageAndIsPaidItsCoinsAtThePressOnce) {
  const struct {
    const char* key;
    LinkSetting link;
    int coins;
  } expected[kFreeCoinTaskCount] = {
      {keys::kRateUsCheck, LinkSetting::RatingTask, 20000},
      {keys::kInstagramCheck, LinkSetting::SocialAccount, 15000},
      {keys::kOtherGameCheck, LinkSetting::DeveloperPage, 10000},
      {keys::kInstagramCheck2, LinkSetting::SocialAccount, 3000},
      {keys::kInstagramCheck3, LinkSetting::SocialAccount, 3000},
  };
  for (std::size_t i = 0; i < kFreeCoinTaskCount; ++i) {
    SCOPED_TRACE(expected[i].key);
    // The store is shared by the five turns, so the tasks' keys are cleared before the garage
    // opens and reads them. Otherwise a task paid in an earlier turn would still count as done.
    for (const FreeCoinTask& t : FreeCoins::Tasks()) store.DeleteKey(t.key);
    links.Clear();
    // A starting balance of 500 shows that the reward is added to the coins and does not replace
    // them.
    store.SetInt(keys::kCoin, 500);
    Open();
    const int saves = store.saveCount();
    ASSERT_TRUE(button(i).Click());
    EXPECT_EQ(balance(), 500 + expected[i].coins) << "paid as the task is marked";
    EXPECT_EQ(store.GetInt(expected[i].key, 0), 1);
    EXPECT_GT(store.saveCount(), saves) << "and saved with it";
    EXPECT_FALSE(button(i).interactable()) << "the button stops reacting at once";
    EXPECT_TRUE(coins().click->isPlaying());
    ASSERT_EQ(links.requests().size(), 1u);
    EXPECT_EQ(links.requests()[0].url, LinkAddress(expected[i].link));
    EXPECT_TRUE(links.requests()[0].accepted);

    EXPECT_FALSE(button(i).Click());
    // This goes past the disabled button, so the handler itself has to see that the task is done,
    // and neither pay nor open the page again.
    coins().Invoke(FreeCoins::Tasks()[i].handler);  // even called by name
    EXPECT_EQ(balance(), 500 + expected[i].coins) << "a done task is never paid again";
    EXPECT_EQ(links.requests().size(), 1u);
  }
}

TEST_F(FreeCoinsTest, TheBalanceAndTheTickShowTwoSecondsAfterThePress) {
  Open();
  coins().RateUsUI();
  Seconds(1.9);
  EXPECT_EQ(coins().coinText->text(), "") << "the player is still in the browser";
  EXPECT_FALSE(ShowsDone(0));
  // Together with the 1.9 seconds this makes 2.1, just past the delay, so the two checks sit close
  // on either side of it.
  Seconds(0.2);
  EXPECT_EQ(coins().coinText->text(), "20,000");
  EXPECT_TRUE(ShowsDone(0));
}

TEST_F(FreeCoinsTest, LeavingTheGarageWithinTwoSecondsOfAPressKeepsTheCoins) {
  Open();
  coins().InstagramUI();
  Seconds(1.0);
  // The scene changes one second after the press, before the delayed display. The balance below
  // can therefore only come from the press itself.
  engine.LoadScene("Oyun");
  Seconds(3.0);
  EXPECT_EQ(balance(), 15000);
  Open();
  EXPECT_TRUE(ShowsDone(1)) << "done on the next visit";
  EXPECT_FALSE(button(1).interactable());
  coins().InstagramUI();
  EXPECT_EQ(balance(), 15000) << "and paid exactly once";
}

TEST_F(FreeCoinsTest, TasksPressedTogetherEachAddTheirOwnCoins) {
  Open();
  coins().OtherGame();
  coins().InstagramUI2();
  coins().InstagramUI3();
  // The sum is 10000 + 3000 + 3000. Each press has to read the balance the one before it left, or
  // the later ones would overwrite the earlier.
  EXPECT_EQ(balance(), 16000);
  Seconds(2.1);
  EXPECT_EQ(coins().coinText->text(), "16,000");
  for (std::size_t task : {2u, 3u, 4u}) EXPECT_TRUE(ShowsDone(task));
}

// The marker hides once the first two tasks are done, in either order, and stays hidden;
// the other three tasks play no part in it.
TEST_F(FreeCoinsTest, TheMarkerHidesOnceTheFirstTwoTasksAreDone) {
  Open();
  coins().OtherGame();
  coins().InstagramUI2();
  coins().InstagramUI3();
  Seconds(2.1);
  EXPECT_TRUE(coins().allMissionsCompletedObject->activeSelf());
  EXPECT_EQ(store.GetInt(keys::kAllMissionsDone, 0), 0);

  coins().InstagramUI();
  Seconds(2.1);
  // Four of the five tasks are done here, but the rating task is one of the two that count, so the
  // marker stays.
  EXPECT_TRUE(coins().allMissionsCompletedObject->activeSelf());
  coins().RateUsUI();
  Seconds(2.1);
  EXPECT_FALSE(coins().allMissionsCompletedObject->activeSelf());
  EXPECT_EQ(store.GetInt(keys::kAllMissionsDone, 0), 1);
  Open();
  EXPECT_FALSE(coins().allMissionsCompletedObject->activeSelf()) << "hidden on every later visit";
}

TEST_F(FreeCoinsTest, TheMarkerHidesAtTheNextVisitWhenTheGarageWasLeftBeforeItCould) {
  Open();
  coins().RateUsUI();
  coins().InstagramUI();
  engine.LoadScene("Oyun");
  Seconds(1.0);
  // Both tasks are already stored as done, but the step that hides the marker never ran. The next
  // opening has to find this out from the two task keys and store the result then.
  EXPECT_EQ(store.GetInt(keys::kAllMissionsDone, 0), 0);
  Open();
  EXPECT_FALSE(coins().allMissionsCompletedObject->activeSelf());
  EXPECT_EQ(store.GetInt(keys::kAllMissionsDone, 0), 1);
}

TEST(FreeCoinsRestartTest, ATaskPaidBeforeTheGameEndedIsDoneAndNotPaidAgainAfterARestart) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("pc_freecoins_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // The first round presses a task and the second looks at what was kept. The store, links and
  // engine are created inside the loop, so leaving the round ends them as closing the game would.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    auto store = SqliteStore::Open(dir / "save.db");
    FakeLinkOpener links;
    Engine engine;
    engine.SetStore(store.get());
    engine.SetService<LinkOpener>(&links);
    Panel panel;
    engine.RegisterScene("Garage", [&](Scene& s) { panel.Build(s); });
    engine.LoadScene("Garage");
    engine.RunFrames(2, kDt);
    if (visit == 0) {
      // The game ends half a second after the press, before the balance showed it.
      panel.coins->OtherGame();
      // These 25 frames are half a second, well short of the two seconds the tick needs.
      engine.RunFrames(25, kDt);
      EXPECT_FALSE(panel.coins->rateUsTick3->activeSelf());
      continue;
    }
    EXPECT_EQ(store->GetInt(keys::kCoin, 0), 10000);
    EXPECT_EQ(store->GetInt(keys::kOtherGameCheck, 0), 1);
    EXPECT_FALSE(panel.coins->rateUsButton3->interactable());
    EXPECT_TRUE(panel.coins->rateUsTick3->activeSelf());
    EXPECT_FALSE(panel.coins->rateUsText3->activeSelf());
    panel.coins->OtherGame();
    EXPECT_EQ(store->GetInt(keys::kCoin, 0), 10000);
    // The link recorder is new in this round, so an empty list shows that the repeated call opened
    // no page either.
    EXPECT_TRUE(links.requests().empty());
  }
  // The last store went out of scope with the loop, so the save file is no longer in use when its
  // folder is removed.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pc
