// The statistics screen on a real SQLite save: prices and levels step by step, purchases
// refused for want of coins, the sliders' animation, and the guards of every entry point
// against an empty list and a position beyond it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/SqliteStore.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/core/Keys.hpp"
#include "game/garage/CarStats.hpp"
#include "game/garage/CarStatsUI.hpp"
#include "game/garage/Showroom.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

// Runs the car statistics screen with a real engine and a SQLite file that every test starts
// empty. The constructor opens the store and registers a scene builder, but nothing is built until
// Open() loads the scene, so a test sets coins, levels or the number of cars first. Presses go
// through the screen's own methods, and the checks read both the widgets and the stored keys.
// Sliders move over time, so checks of their final value or percentage call Settle() first.
constexpr double kDt = 0.02;

// The screen as the garage builds it, small: three cars, the widgets of every statistic
// (sliders ranging to the top level's value), the notice and the two sounds.
struct StatsFixture : ::testing::Test {
  std::filesystem::path file = test::TempRoot() / "car-stats.db";
  std::unique_ptr<SqliteStore> store;
  Engine engine;
  CarStatsUI* ui = nullptr;
  AudioSource* upgradeSound = nullptr;
  AudioSource* badSound = nullptr;
  int cars = 3;

  StatsFixture() {
    // A run that was broken off may have left its file behind, with coins and levels that would
    // spoil this test.
    std::filesystem::remove(file);
    store = SqliteStore::Open(file);
    engine.SetStore(store.get());
    engine.RegisterScene("Garage", [this](Scene& s) { Build(s); });
  }
  ~StatsFixture() override {
    // The database is closed before its file is deleted, since some systems refuse to delete an
    // open file.
    store.reset();
    std::filesystem::remove(file);
  }

  void Build(Scene& s) {
    SceneObject& root = s.CreateObject("Stats");
    ui = &root.Add<CarStatsUI>();
    for (int i = 0; i < cars; ++i) ui->carList.push_back({.carName = "Car " + std::to_string(i)});
    auto text = [&](const std::string& name) { return &s.CreateObject(name, &root).Add<Text>(); };
    auto sound = [&](const char* name) {
      AudioSource& a = s.CreateObject(name, &root).Add<AudioSource>(ClipLibrary::Get("ui_click"));
      a.playOnAwake = false;
      return &a;
    };
    ui->carNameText = text("Name");
    ui->coinText = text("Coins");
    for (Stat stat : kStats) {
      const std::string k = StatKey(stat);
      CarStatsUI::StatWidgets& w = Widgets(stat);
      Slider& slider = s.CreateObject(k + "Slider", &root).Add<Slider>();
      // The top level's value as the maximum makes the bar full at level 5: the engine's slider
      // ends at 3500, so its base of 2000 reads 57%.
      slider.SetRange(0.f, StatValue(CarStats{}, stat, kMaxStatLevel));
      w.slider = &slider;
      w.text = text(k + "Percent");
      w.upgradeText = text(k + "Level");
      w.upgradeCostText = text(k + "Cost");
      w.effectText = text(k + "Effect");
      w.upgradeButton = &s.CreateObject(k + "Button", &root);
    }
    SceneObject& notice = s.CreateObject("NoMoney", &root);
    notice.SetActive(false);
    ui->noMoneyUI = &notice;
    upgradeSound = sound("Upgrade");
    badSound = sound("Bad");
    ui->upgradeSound = upgradeSound;
    ui->badSound = badSound;
  }
  // Finds a statistic's widget group inside the current screen, so ui must be set first. Build()
  // fills the groups through it, and the helpers below read them.
  CarStatsUI::StatWidgets& Widgets(Stat stat) {
    switch (stat) {
      case Stat::Motor: return ui->motorPower;
      case Stat::Brake: return ui->brakePower;
      case Stat::MaxSpeed: return ui->maxSpeed;
      case Stat::Handling: return ui->handling;
    }
    return ui->motorPower;
  }
  void Open() {
    engine.LoadScene("Garage");
    engine.RunFrames(2, kDt);
  }
  void Settle() { engine.RunFrames(40, kDt); }  // 0.8 s: every animation has ended
  std::string Level(Stat s) { return Widgets(s).upgradeText->text(); }
  std::string Cost(Stat s) { return Widgets(s).upgradeCostText->text(); }
  std::string Percent(Stat s) { return Widgets(s).text->text(); }
  float SliderValue(Stat s) { return Widgets(s).slider->value(); }
  bool ButtonShown(Stat s) { return Widgets(s).upgradeButton->activeSelf(); }
  int Coins() { return store->GetInt(keys::kCoin, -1); }
};

TEST_F(StatsFixture, AFreshSaveShowsEveryStatisticAtItsBaseWithTheFirstPrice) {
  Open();
  Settle();
  EXPECT_EQ(ui->carNameText->text(), "Car 0");
  const char* percents[] = {"%57", "%50", "%60", "%43"};  // 2000/3500, 4000/8000, 180/300, 100/230
  for (std::size_t i = 0; i < kStats.size(); ++i) {
    const Stat s = kStats[i];
    EXPECT_EQ(Level(s), "0/5") << StatKey(s);
    EXPECT_EQ(Cost(s), "1,000") << StatKey(s);
    EXPECT_EQ(Percent(s), percents[i]) << StatKey(s);
    EXPECT_FLOAT_EQ(SliderValue(s), StatValue(CarStats{}, s, 0)) << StatKey(s);
    EXPECT_TRUE(ButtonShown(s));
  }
}

TEST_F(StatsFixture, EachUpgradeTakesItsPriceAndRaisesTheLevelUpToTheTop) {
  store->SetInt(keys::kCoin, 60'000);
  Open();
  // The state after one press. The cost is the price of the next upgrade, not the one just paid:
  // the second row shows 10,000 while its coins fell by 5,000, the cost shown in the first row.
  struct Step {
    const char* level;
    const char* cost;
    int coins;
    const char* percent;  // of the engine's slider, once it has arrived
    bool button;
  };
  // Percentages are rounded to the nearest whole number: 2200 / 3500 is 62.86 and shows as 63,
  // 3200 / 3500 is 91.43 and shows as 91.
  const Step steps[] = {
      {"1/5", "5,000", 59'000, "%63", true},   // 2200 / 3500
      {"2/5", "10,000", 54'000, "%71", true},  // 2500
      {"3/5", "15,000", 44'000, "%80", true},  // 2800
      {"4/5", "20,000", 29'000, "%91", true},  // 3200
      {"5/5", "Max", 9'000, "%100", false},    // 3500
      {"5/5", "Max", 9'000, "%100", false},    // at the top a press does nothing
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.level);
    ui->UpgradeStat("Motor");
    Settle();
    EXPECT_EQ(Level(Stat::Motor), step.level);
    EXPECT_EQ(Cost(Stat::Motor), step.cost);
    EXPECT_EQ(Coins(), step.coins);
    EXPECT_EQ(ui->coinText->text(), FormatGrouped(step.coins));
    EXPECT_EQ(Percent(Stat::Motor), step.percent);
    EXPECT_EQ(ButtonShown(Stat::Motor), step.button);
  }
  EXPECT_EQ(store->GetInt("Motor_0", -1), 5);
  EXPECT_EQ(60'000 - Coins(), 51'000) << "one statistic from 0 to 5 costs the five prices";
  EXPECT_EQ(Level(Stat::Brake), "0/5") << "the other statistics stay";
  EXPECT_FALSE(ui->noMoneyUI->activeSelf());

  // Both the balance and the level were saved: the file read afresh has them.
  store.reset();
  // Assigning alone would open the new store before the old one is closed, so the reset above
  // comes first.
  store = SqliteStore::Open(file);
  EXPECT_EQ(store->GetInt("Motor_0", -1), 5);
  EXPECT_EQ(store->GetInt(keys::kCoin, -1), 9'000);
}

TEST_F(StatsFixture, TooFewCoinsOpenTheNoticeAndChangeNothingWhileTheExactPriceBuys) {
  store->SetInt(keys::kCoin, 999);
  Open();
  ui->UpgradeStat("Brake");
  EXPECT_TRUE(ui->noMoneyUI->activeSelf());
  EXPECT_TRUE(badSound->isPlaying());
  EXPECT_FALSE(upgradeSound->isPlaying());
  EXPECT_EQ(Coins(), 999);
  EXPECT_FALSE(store->HasKey("Brake_0"));
  EXPECT_EQ(Level(Stat::Brake), "0/5");

  // The balance is changed behind the open screen, with no refresh, so this purchase succeeds only
  // if the press reads the stored coins anew.
  store->SetInt(keys::kCoin, 1000);
  ui->UpgradeStat("Brake");
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(store->GetInt("Brake_0", 0), 1);
  EXPECT_TRUE(upgradeSound->isPlaying());
}

TEST_F(StatsFixture, LevelsArePerListPositionAndTheArrowsWrapRound) {
  store->SetInt(keys::kCoin, 5'000);
  Open();
  ui->PreviousCar();
  EXPECT_EQ(ui->selectedCarIndex(), 2) << "before the first comes the last";
  EXPECT_EQ(ui->carNameText->text(), "Car 2");
  // The stored key is the statistic's name and the list position, here Motor_2, so the other two
  // cars get no entry.
  ui->UpgradeStat("Motor");
  EXPECT_EQ(store->GetInt("Motor_2", 0), 1);
  EXPECT_FALSE(store->HasKey("Motor_0"));
  EXPECT_FALSE(store->HasKey("Motor_1"));
  ui->NextCar();
  EXPECT_EQ(ui->selectedCarIndex(), 0) << "after the last comes the first";
  EXPECT_EQ(Level(Stat::Motor), "0/5");
}

TEST_F(StatsFixture, ADamagedStoredLevelCountsAsTheNearestEndAndAnUnknownStatisticIsRefused) {
  store->SetInt("Handling_0", 9);
  store->SetInt("Brake_0", -3);
  store->SetInt(keys::kCoin, 100'000);
  Open();
  EXPECT_EQ(Level(Stat::Handling), "5/5");
  EXPECT_EQ(Cost(Stat::Handling), "Max");
  EXPECT_FALSE(ButtonShown(Stat::Handling));
  // With 100,000 coins at hand, the unchanged balance can only mean that the top level stopped the
  // purchase.
  ui->UpgradeStat("Handling");
  EXPECT_EQ(Coins(), 100'000);
  EXPECT_EQ(Level(Stat::Brake), "0/5");
  EXPECT_EQ(Cost(Stat::Brake), "1,000");

  LogCapture log;
  // Names must match exactly: another case, or the stored key with its position, is refused with
  // one log line each.
  for (const char* key : {"motor", "Speed", "", "Motor_0"}) ui->UpgradeStat(key);
  EXPECT_EQ(Coins(), 100'000);
  EXPECT_EQ(log.lines().size(), 4u);
}

TEST_F(StatsFixture, SlidersSlideInHalfASecondAndANewCarStartsFromWhereTheyStand) {
  store->SetInt("Motor_1", 5);
  Open();
  Settle();
  ui->NextCar();              // car 1: the engine goes from 2000 to 3500
  engine.RunFrames(12, kDt);  // 0.24 s of 0.5
  // A slide at even speed would stand at 2000 + 1500 × 0.48 = 2720 here; the bounds leave some
  // room around that.
  const float midway = SliderValue(Stat::Motor);
  EXPECT_GT(midway, 2500.f);
  EXPECT_LT(midway, 3000.f);
  ui->PreviousCar();  // back to car 0 before it arrives
  engine.RunFrames(1, kDt);
  // One frame into the way back the bar must be a little below midway. A slide that began at the
  // old start of 2000 or the old goal of 3500 would miss these bounds.
  EXPECT_GT(SliderValue(Stat::Motor), 2000.f) << "the new slide starts from the value reached";
  EXPECT_LT(SliderValue(Stat::Motor), midway);
  Settle();
  EXPECT_FLOAT_EQ(SliderValue(Stat::Motor), 2000.f);
  EXPECT_EQ(Percent(Stat::Motor), "%57");
}

TEST_F(StatsFixture, AValueAboveTheSlidersMaximumReadsAbove100WhileTheBarStopsAtItsEnd) {
  Open();
  ui->maxSpeed.slider->SetRange(0.f, 150.f);
  ui->UpdateUI();
  Settle();
  // The percentage comes from the car's value, not from the slider, which is held at 150 and would
  // give 100.
  EXPECT_EQ(Percent(Stat::MaxSpeed), "%120");  // 180 / 150
  EXPECT_FLOAT_EQ(SliderValue(Stat::MaxSpeed), 150.f);
}

TEST_F(StatsFixture, PricesAndTheBalanceFollowTheDeviceCulture) {
  SetCurrentCulture(Culture("tr_TR"));
  store->SetInt(keys::kCoin, 12'500);
  store->SetInt("Brake_0", 3);
  Open();
  ui->UpgradeStat("Motor");
  EXPECT_EQ(Cost(Stat::Motor), "5.000");
  EXPECT_EQ(Cost(Stat::Brake), "15.000");
  EXPECT_EQ(ui->coinText->text(), "11.500");
  // Puts the default culture back for later tests, which expect prices such as 1,000. The checks
  // above are EXPECTs, which do not leave the test when they fail.
  SetCurrentCulture(Culture());
}

TEST_F(StatsFixture, TheScreenOpensOnTheCarOnShow) {
  cars = kCarCount;
  Showroom* showroom = nullptr;
  // Registered under the same name, this builder takes the place of the fixture's. The screen
  // starts hidden, so that it opens only after the showroom has moved on.
  engine.RegisterScene("Garage", [&](Scene& s) {
    Build(s);
    showroom = &s.CreateObject("Showroom").Add<Showroom>();
    ui->showroom = showroom;
    ui->object().SetActive(false);
  });
  Open();
  showroom->Next();
  showroom->Next();
  ui->object().SetActive(true);
  engine.RunFrames(1, kDt);
  EXPECT_EQ(ui->selectedCarIndex(), 2);
  ui->object().SetActive(false);
  showroom->Back();
  ui->object().SetActive(true);
  EXPECT_EQ(ui->selectedCarIndex(), 1) << "every opening follows the showroom";
}

// Every entry point with no car at all, and with a position the list no longer has: no
// reads past the list, no division by its length, nothing bought for a car not shown.
TEST_F(StatsFixture, EveryEntryPointGuardsAnEmptyListAndAPositionBeyondIt) {
  cars = 0;
  // Plenty of coins, so that want of money cannot be the reason why nothing is bought.
  store->SetInt(keys::kCoin, 50'000);
  Open();
  {
    LogCapture log;
    ui->NextCar();
    ui->PreviousCar();
    ui->UpdateUI();
    ui->UpgradeStat("Motor");
    ui->ShowCar(4);
    EXPECT_EQ(ui->selectedCarIndex(), 0);
    EXPECT_EQ(Coins(), 50'000);
    EXPECT_FALSE(store->HasKey("Motor_0"));
    EXPECT_FALSE(ui->noMoneyUI->activeSelf());
    EXPECT_GE(log.lines().size(), 4u) << "each press says why it did nothing";
  }

  // A list that shrinks under the screen while it shows car 2.
  ui->carList = {CarStats{.carName = "A"}, CarStats{.carName = "B"}, CarStats{.carName = "C"}};
  ui->ShowCar(2);
  EXPECT_EQ(ui->carNameText->text(), "C");
  // The screen still stands on position 2 while only position 0 is left; the press has to notice
  // that before it spends anything.
  ui->carList.resize(1);
  ui->UpgradeStat("Motor");
  EXPECT_EQ(Coins(), 50'000) << "nothing is bought for a car the screen did not show";
  EXPECT_FALSE(store->HasKey("Motor_2"));
  EXPECT_FALSE(store->HasKey("Motor_0"));
  EXPECT_EQ(ui->selectedCarIndex(), 0);
  EXPECT_EQ(ui->carNameText->text(), "A") << "the screen shows the first car instead";
  ui->ShowCar(-5);
  EXPECT_EQ(ui->selectedCarIndex(), 0);
  ui->carList.resize(3);
  ui->ShowCar(2);
  ui->carList.resize(2);
  // Position 2 is gone and two cars remain. Either of them is accepted, since the check is only
  // that the position stays inside the list.
  ui->NextCar();
  EXPECT_GE(ui->selectedCarIndex(), 0);
  EXPECT_LT(ui->selectedCarIndex(), 2);
  ui->carList.resize(1);
  ui->PreviousCar();
  EXPECT_EQ(ui->selectedCarIndex(), 0);
}

}  // namespace
}  // namespace pc
