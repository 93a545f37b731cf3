#pragma once
// The garage's statistics screen: for the car it shows, four sliders (engine, brakes, top
// speed, handling) that slide to their values with a percentage label ("%57"), each with its
// level out of 5, the price of the next level ("1,000" ... "20,000", or "Max") and an upgrade
// button, plus a line saying what the upgrade does to the car on the road.
//
// Buying: UpgradeStat("Motor" | "Brake" | "MaxSpeed" | "Handling") takes the price from
// "coin" (game/core/Economy) and stores the level one higher, both saved together; with too
// few coins the `noMoneyUI` notice opens and nothing is stored. Levels are per list position
// (CarStats.hpp), so `carList` is filled in catalogue order.
//
// The car shown follows the garage's showroom each time the screen is enabled, and NextCar
// and PreviousCar step through `carList` (wrapping round) as the showroom's arrows do.
// Every entry point does nothing, with a warning, for an empty `carList`; an index beyond
// the list (a list changed under the screen, a showroom car the list lacks) shows the first
// car instead, so no entry point reads or writes past the list.
#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/garage/CarStats.hpp"

namespace pc {

class Showroom;

// Every text the screen writes by itself, in one place for a translation. "{}" stands for a
// number, filled in order.
struct CarStatsTexts {
  std::string max = "Max";
  std::string levelOf = "{}/5";
  std::string percent = "%{}";  // the percent sign first, as the screen has always shown it
  std::string motorEffect = "+{}% acceleration";
  std::string brakeEffect = "+{}% braking force";
  std::string maxSpeedEffect = "+{} km/h top speed";
  std::string handlingEffect = "+{}% steering, +{}% grip";
  std::string withNext = "{}   next level: {}";
};

class CarStatsUI final : public Component {
 public:
  PC_COMPONENT(CarStatsUI)
  CarStatsUI();

  // One statistic's widgets.
  struct StatWidgets {
    Ref<Slider> slider;              // value bar; its maximum is the 100 % of the label
    Ref<Text> text;                  // percentage label
    Ref<Text> upgradeText;           // level label, "3/5"
    Ref<SceneObject> upgradeButton;  // shown while the level is below 5
    Ref<Text> upgradeCostText;       // price of the next level
    Ref<Text> effectText;            // what the level does on the road (may be unset)
  };

  std::vector<CarStats> carList;
  Ref<Text> carNameText;
  StatWidgets motorPower, brakePower, maxSpeed, handling;
  Ref<SceneObject> noMoneyUI;
  Ref<Text> coinText;
  Ref<Text> garageCoinText;       // the garage screen's own balance, kept in step (may be unset)
  Ref<AudioSource> upgradeSound;  // may be unset
  Ref<AudioSource> badSound;
  Ref<Showroom> showroom;  // the car on show is the car shown when the screen opens (may be unset)
  CarStatsTexts texts;

  void NextCar();
  void PreviousCar();
  void UpdateUI();
  // Writes the costs, levels and effect lines again from `texts` (after a language change),
  // leaving the sliders as they stand.
  void RewriteTexts();
  void UpgradeStat(const std::string& statKey);
  // Shows the car at list position `index` (the showroom's car); outside the list: the first.
  void ShowCar(int index);

  int selectedCarIndex() const { return selectedCarIndex_; }
  float animationDuration() const { return animationDuration_; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnStart() override;

 private:
  StatWidgets& Widgets(Stat stat);
  const CarStats* Selected();  // null (with a warning) for an empty list
  int GetUpgradeLevel(Stat stat) const;
  std::string GetUpgradeCost(Stat stat) const;
  float GetStatValue(const CarStats& car, Stat stat) const;
  void IncreaseUpgradeLevel(Stat stat);
  void UpdateUpgradeCosts();
  void UpdateUpgradeLevels();
  void UpdateEffects();
  void CheckUpgradeButtons();
  void ShowBalance(int32_t balance);
  Sequence AnimateSlider(Ref<Slider> slider, float targetValue, Ref<Text> text);

  bool started_ = false;
  int selectedCarIndex_ = 0;
  float animationDuration_ = 0.5f;  // seconds a slider takes to reach its value
  std::array<SequenceHandle, kStats.size()> animations_{};
};

}  // namespace pc
