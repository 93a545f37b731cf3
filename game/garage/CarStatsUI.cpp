/*
 * Shows one car of `carList` at a time and sells upgrades for it. Each way of changing the car
 * sets selectedCarIndex_ and goes on to UpdateUI, which redraws the labels, restarts the slider
 * animations and sets the buttons. UpdateUI calls Selected() before it reads any stored level,
 * because that call repairs an index outside the list and the level lookups take the index
 * unchecked. Levels, prices and the balance are read from the store at each refresh, so no copy is
 * held here that could go stale. A purchase changes coins and level in the store, saves once and
 * then refreshes the same way.
 */
#include "game/garage/CarStatsUI.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/core/Economy.hpp"
#include "game/core/Keys.hpp"
#include "game/core/TextFill.hpp"
#include "game/garage/CarUpgrades.hpp"
#include "game/garage/Showroom.hpp"

namespace pc {
namespace {

// The percentage label of a slider: the whole number nearest to value / maximum x 100,
// halves to the even neighbour. A value above the maximum reads above 100.
std::string PercentLabel(const CarStatsTexts& tx, float value, float maximum) {
  // A maximum of 0 cannot be divided by, so it reads as 0 percent. Value 2.85 of maximum 5 is
  // 0.57, shown as "%57".
  const int percent = maximum != 0.f ? RoundToInt(value / maximum * 100.f) : 0;
  return FillIn(tx.percent, {std::to_string(percent)});
}

}  // namespace

CarStatsUI::CarStatsUI() {
  Handler("NextCar", [this] { NextCar(); });
  Handler("PreviousCar", [this] { PreviousCar(); });
  Handler("UpdateUI", [this] { UpdateUI(); });
  // The argument is a variant, so a button set up with another type ends in the warning and not in
  // an exception.
  Handler("UpgradeStat", [this](const HandlerArg& arg) {
    if (const auto* key = std::get_if<std::string>(&arg))
      UpgradeStat(*key);
    else
      log::Warning("CarStatsUI: UpgradeStat needs the statistic's key word");
  });
}

void CarStatsUI::OnStart() {
  started_ = true;
  // Without a showroom the index already held is kept, which is 0 on a fresh component.
  ShowCar(showroom ? showroom->index() : selectedCarIndex_);
}

// Each opening of the screen shows the car then on show; the first one waits for the start.
void CarStatsUI::OnEnable() {
  if (started_ && showroom) ShowCar(showroom->index());
}

CarStatsUI::StatWidgets& CarStatsUI::Widgets(Stat stat) {
  switch (stat) {
    case Stat::Motor: return motorPower;
    case Stat::Brake: return brakePower;
    case Stat::MaxSpeed: return maxSpeed;
    case Stat::Handling: return handling;
  }
  // Reached only by a Stat value outside the four enumerators.
  return motorPower;
}

// The pointer leads into carList and holds until the list changes. As a side effect an index
// outside the list becomes 0: with 5 cars, both 7 and -1 end as car 0.
const CarStats* CarStatsUI::Selected() {
  if (carList.empty()) {
    log::Warning("CarStatsUI: the list of cars is empty; nothing to show or upgrade");
    return nullptr;
  }
  if (selectedCarIndex_ < 0 || static_cast<std::size_t>(selectedCarIndex_) >= carList.size()) {
    log::Warningf("CarStatsUI: car {} is not in the list of {}; showing the first",
                  selectedCarIndex_, carList.size());
    selectedCarIndex_ = 0;
  }
  return &carList[static_cast<std::size_t>(selectedCarIndex_)];
}

void CarStatsUI::ShowCar(int index) {
  if (carList.empty()) return;  // the screen stays as the scene has it
  // Stored unchecked, since UpdateUI corrects a bad index through Selected() before anything reads
  // it.
  selectedCarIndex_ = index;
  UpdateUI();
}

void CarStatsUI::NextCar() {
  if (!Selected()) return;
  const int count = static_cast<int>(carList.size());
  // Selected() has brought the index into range by now: with 5 cars, 4 steps on to 0, while a
  // stale 7 became 0 and steps to 1.
  selectedCarIndex_ = (selectedCarIndex_ + 1) % count;
  UpdateUI();
}

void CarStatsUI::PreviousCar() {
  if (!Selected()) return;
  const int count = static_cast<int>(carList.size());
  // Adding count first keeps the left side of % from going negative, as -1 % 5 is -1 in C++. Car 0
  // of 5 gives (0 + 5 - 1) % 5 = 4.
  selectedCarIndex_ = (selectedCarIndex_ + count - 1) % count;
  UpdateUI();
}

int CarStatsUI::GetUpgradeLevel(Stat stat) const {
  const PersistentStore* s = engine().store();
  // Without a store the level reads as 0, so the car shows its base values.
  return s ? StoredStatLevel(*s, stat, selectedCarIndex_) : 0;
}

std::string CarStatsUI::GetUpgradeCost(Stat stat) const {
  // UpgradeCost is empty at the top level, where there is no next level to price.
  const std::optional<int32_t> price = UpgradeCost(GetUpgradeLevel(stat));
  return price ? FormatGrouped(*price) : texts.max;
}

// The level belongs to selectedCarIndex_ and not to `car`, so pass only the car that Selected()
// returned.
float CarStatsUI::GetStatValue(const CarStats& car, Stat stat) const {
  return StatValue(car, stat, GetUpgradeLevel(stat));
}

void CarStatsUI::UpdateUI() {
  const CarStats* car = Selected();
  if (!car) return;
  if (carNameText) carNameText->SetText(car->carName);
  // The sliders keep the values they reached; the new animations start from there.
  for (SequenceHandle& h : animations_) StopSequence(h);
  UpdateUpgradeCosts();
  UpdateUpgradeLevels();
  UpdateEffects();
  for (std::size_t i = 0; i < kStats.size(); ++i) {
    const StatWidgets& w = Widgets(kStats[i]);
    // Each handle is kept at its statistic's position in kStats so the next refresh can stop it;
    // otherwise two animations would write to one slider.
    animations_[i] = StartSequence(AnimateSlider(w.slider, GetStatValue(*car, kStats[i]), w.text));
  }
  CheckUpgradeButtons();
  if (const PersistentStore* s = engine().store()) ShowBalance(s->GetInt(keys::kCoin, 0));
}

void CarStatsUI::RewriteTexts() {
  UpdateUpgradeCosts();
  UpdateUpgradeLevels();
  UpdateEffects();
}

void CarStatsUI::UpdateUpgradeCosts() {
  for (Stat stat : kStats)
    if (Text* t = Widgets(stat).upgradeCostText.get()) t->SetText(GetUpgradeCost(stat));
}

void CarStatsUI::UpdateUpgradeLevels() {
  for (Stat stat : kStats)
    if (Text* t = Widgets(stat).upgradeText.get())
      t->SetText(FillIn(texts.levelOf, {std::to_string(GetUpgradeLevel(stat))}));
}

// The effect lines read the catalogue car at the list position shown (the list is in
// catalogue order); a position the catalogue lacks leaves them as they are.
void CarStatsUI::UpdateEffects() {
  const std::vector<CarEntry>& catalogue = CarCatalogue();
  // A negative index becomes a huge unsigned number here, so the range test below rejects it too.
  const auto index = static_cast<std::size_t>(selectedCarIndex_);
  if (index >= catalogue.size() || index >= carList.size()) return;
  const CarEntry& entry = catalogue[index];
  const CarStats& stats = carList[index];
  auto line = [&](Stat stat, int level) {
    const UpgradeEffect e = EffectOf(entry, stats, stat, level);
    switch (stat) {
      case Stat::Motor: return FillIn(texts.motorEffect, {std::to_string(e.first)});
      case Stat::Brake: return FillIn(texts.brakeEffect, {std::to_string(e.first)});
      case Stat::MaxSpeed: return FillIn(texts.maxSpeedEffect, {std::to_string(e.first)});
      case Stat::Handling:
        return FillIn(texts.handlingEffect, {std::to_string(e.first), std::to_string(e.second)});
    }
    return std::string();
  };
  for (Stat stat : kStats) {
    Text* t = Widgets(stat).effectText.get();
    if (!t) continue;
    const int level = GetUpgradeLevel(stat);
    std::string now = line(stat, level);
    // Both figures count from the car's own value, so they are totals and not steps: "+20%
    // acceleration   next level: +30% acceleration". At the top level only the first part is
    // shown.
    if (level < kMaxStatLevel) now = FillIn(texts.withNext, {now, line(stat, level + 1)});
    t->SetText(now);
  }
}

void CarStatsUI::CheckUpgradeButtons() {
  for (Stat stat : kStats)
    if (SceneObject* b = Widgets(stat).upgradeButton.get())
      b->SetActive(GetUpgradeLevel(stat) < kMaxStatLevel);
}

void CarStatsUI::ShowBalance(int32_t balance) {
  const std::string shown = FormatGrouped(balance);
  if (coinText) coinText->SetText(shown);
  if (garageCoinText) garageCoinText->SetText(shown);
}

// Writes the level without saving; UpgradeStat saves once the price has been taken as well.
void CarStatsUI::IncreaseUpgradeLevel(Stat stat) {
  PersistentStore* s = engine().store();
  if (!s) return;
  const int level = GetUpgradeLevel(stat);
  if (level < kMaxStatLevel)
    s->SetInt(keys::StatLevel(StatKey(stat), selectedCarIndex_), level + 1);
  CheckUpgradeButtons();
}

// The index is tested before Selected() is called, because that call would move it to 0 and let
// the purchase go on for the first car.
void CarStatsUI::UpgradeStat(const std::string& statKey) {
  // A press meant for a car the list no longer has buys nothing: the screen shows the first
  // car instead, with its own prices.
  if (!carList.empty() &&
      (selectedCarIndex_ < 0 || static_cast<std::size_t>(selectedCarIndex_) >= carList.size())) {
    UpdateUI();
    return;
  }
  if (!Selected()) return;
  const std::optional<Stat> stat = StatFromKey(statKey);
  if (!stat) {
    log::Warningf("CarStatsUI: '{}' is not a statistic (Motor, Brake, MaxSpeed, Handling)",
                  statKey);
    return;
  }
  PersistentStore* s = engine().store();
  if (!s) return;
  // The price follows from the level stored at this moment, not from what the label says.
  const std::optional<int32_t> price = UpgradeCost(GetUpgradeLevel(*stat));
  if (!price) return;  // at the top already: the button is hidden
  // Passing false leaves the saving to the Save below. When the coins do not suffice, the level is
  // not touched.
  if (!SpendCoins(*s, *price, false)) {
    if (noMoneyUI) noMoneyUI->SetActive(true);
    if (badSound) badSound->Play();
    return;
  }
  // The price and the new level are saved together: a save cut short never keeps one
  // without the other.
  IncreaseUpgradeLevel(*stat);
  s->Save();
  ShowBalance(s->GetInt(keys::kCoin, 0));
  UpdateUI();
  if (upgradeSound) upgradeSound->Play();
}

// A coroutine that runs over several frames. The Refs are passed by value so that they live as
// long as it does, and they are resolved again at each step because a widget may be gone by then.
// Without a slider it ends before the label is written.
Sequence CarStatsUI::AnimateSlider(Ref<Slider> slider, float targetValue, Ref<Text> text) {
  Slider* first = slider.get();
  if (!first) co_return;
  const float start = first->value(), maximum = first->maxValue();
  const float duration = animationDuration_;
  float elapsed = 0.f;
  auto show = [&](float v) {
    if (Slider* sl = slider.get()) sl->SetValueWithoutNotify(v);
    if (Text* t = text.get()) t->SetText(PercentLabel(texts, v, maximum));
  };
  while (elapsed < duration) {
    elapsed += engine().time().deltaTime;
    // Going from 40 to 60 in 0.5 s, 0.25 s elapsed gives 50. Clamp01 keeps a long frame from
    // overshooting the target.
    show(start + (targetValue - start) * Clamp01(elapsed / duration));
    co_await NextFrame();
  }
  // Ends on the exact target whatever rounding the steps left, and is the only write if the
  // duration is 0.
  show(targetValue);
}

void CarStatsUI::Inspect(Inspection& out) const {
  out.Add("selectedCarIndex", static_cast<int64_t>(selectedCarIndex_));
  out.Add("cars", static_cast<int64_t>(carList.size()));
  // Selected() is avoided here because it may change the index and log; an index outside the list
  // gives an empty name.
  const auto index = static_cast<std::size_t>(selectedCarIndex_);
  out.Add("carName", index < carList.size() ? carList[index].carName : std::string());
  for (Stat stat : kStats) out.Add(StatKey(stat), static_cast<int64_t>(GetUpgradeLevel(stat)));
}

}  // namespace pc
