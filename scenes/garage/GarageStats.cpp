#include "scenes/garage/GarageStats.hpp"

#include <array>

#include "engine/ui/ModalPanel.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/garage/CarStats.hpp"
#include "game/garage/CarStatsUI.hpp"
#include "game/garage/PanelSwitch.hpp"
#include "game/garage/Showroom.hpp"
#include "scenes/garage/GarageUi.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {
namespace {

using kit::Label;
using kit::Panel;
using kit::PushButton;
namespace colors = kit::colors;

constexpr Color kWindow{0.06f, 0.09f, 0.18f, 0.96f};
constexpr Color kBarBack{0.16f, 0.19f, 0.27f, 1.f};
constexpr Color kBarFill{0.25f, 0.7f, 0.95f, 1.f};
constexpr Color kEffect{0.72f, 0.85f, 0.72f, 1.f};
constexpr Vec2 kTopLeft(0.f, 1.f);
constexpr float kRowTop = -165.f;  // the first row's top, from the window's top
constexpr float kRowHeight = 160.f;

// A bar that only shows a value: the player cannot drag it, the screen animates it.
Slider& ValueBar(Scene& s, SceneObject& parent, Vec2 position, Vec2 size, float maximum) {
  SceneObject& bar = Decoration(s, parent, "Slider", kTopLeft, position, size, kBarBack);
  SceneObject& fill = s.CreateObject("Fill", &bar);
  fill.Add<UiRect>().Stretch(4.f);
  UiImage& image = fill.Add<UiImage>(kBarFill);
  image.fillMethod = FillMethod::Horizontal;
  image.raycastTarget = false;
  Slider& slider = bar.Add<Slider>();
  slider.fill = &image;
  slider.SetRange(0.f, maximum);
  slider.SetInteractable(false);
  return slider;
}

struct RowSpec {
  Stat stat;
  const std::string* name;
  const char* control;
};

// One statistic's row, `top` units below the window's top edge.
CarStatsUI::StatWidgets BuildRow(Scene& s, SceneObject& window, const RowSpec& spec, float top,
                                 SceneObject& stats, const GarageStatsTexts& tx) {
  SceneObject& row = s.CreateObject(StatKey(spec.stat), &window);
  row.Add<UiRect>().Stretch();
  CarStatsUI::StatWidgets w;
  Label(s, row, "Name", *spec.name, kTopLeft, Vec2(50.f + 160.f, top - 25.f), Vec2(320.f, 50.f),
        38.f, TextAlign::MiddleLeft, colors::kGold);
  w.upgradeText = &Label(s, row, "Level", "0/5", kTopLeft, Vec2(650.f - 60.f, top - 25.f),
                         Vec2(120.f, 50.f), 36.f, TextAlign::MiddleRight);
  // The slider's maximum is the statistic's top level: the label reads %100 there.
  const CarStats defaults;
  w.slider = &ValueBar(s, row, Vec2(50.f + 300.f, top - 82.f), Vec2(600.f, 42.f),
                       StatValue(defaults, spec.stat, kMaxStatLevel));
  w.text = &Label(s, row, "Percent", "%0", kTopLeft, Vec2(670.f + 65.f, top - 82.f),
                  Vec2(130.f, 50.f), 36.f, TextAlign::MiddleLeft);
  w.effectText = &Label(s, row, "Effect", "", kTopLeft, Vec2(50.f + 400.f, top - 127.f),
                        Vec2(800.f, 40.f), 27.f, TextAlign::MiddleLeft, kEffect);
  // The price above the button; alone ("Max") once the button is gone.
  w.upgradeCostText = &Label(s, row, "Cost", "", kTopLeft, Vec2(980.f, top - 30.f),
                             Vec2(220.f, 50.f), 38.f, TextAlign::MiddleCenter, colors::kGold);
  Button& button = PushButton(s, row, "Upgrade", tx.upgrade, kTopLeft, Vec2(980.f, top - 100.f),
                              Vec2(220.f, 84.f), nullptr, {}, colors::kButtonGreen, spec.control);
  button.AddHandler(stats, "UpgradeStat", std::string(StatKey(spec.stat)));
  w.upgradeButton = &button.object();
  return w;
}

// The notice in front of the window when the coins do not suffice, closed by OK.
SceneObject& NoMoneyNotice(Scene& s, SceneObject& panel, AudioSource* click,
                           const GarageStatsTexts& tx) {
  SceneObject& notice = kit::Backdrop(s, panel, "NoMoney");
  SceneObject& box = Panel(s, notice, "Window", Vec2(0.5f), Vec2(0.f), Vec2(900.f, 420.f), kWindow);
  Label(s, box, "Title", tx.notEnoughTitle, Vec2(0.5f, 1.f), Vec2(0.f, -70.f), Vec2(860.f, 80.f),
        58.f, TextAlign::MiddleCenter, colors::kGold);
  Label(s, box, "Body", tx.notEnoughBody, Vec2(0.5f), Vec2(0.f, 10.f), Vec2(800.f, 120.f), 36.f);
  PanelSwitch& close = Switch(s, panel, "NoMoneySwitch", notice, click);
  PushButton(s, box, "Close", tx.ok, Vec2(0.5f, 0.f), Vec2(0.f, 80.f), Vec2(260.f, 96.f),
             &close.object(), "Hide", colors::kButton, "menuOk");
  notice.Add<ModalPanel>();  // in front of the window: keys reach only its OK
  notice.SetActive(false);
  return notice;
}

}  // namespace

PanelSwitch& BuildUpgradesButton(Scene& s, SceneObject& canvas, const GarageStatsTargets& t,
                                 const GarageStatsTexts& tx) {
  // Bottom left, level with BUY and LEVEL SET, clear of the back arrow above and FREE DRIVE
  // beside.
  SceneObject& switchObject = s.CreateObject("StatsSwitch", &canvas);
  PanelSwitch& sw = switchObject.Add<PanelSwitch>();
  sw.click = t.click;
  PushButton(s, canvas, "Upgrades", tx.open, Vec2(0.f, 0.f), Vec2(30.f + 120.f, 262.f),
             Vec2(240.f, 96.f), &switchObject, "Show", colors::kButton, "upgrades");
  return sw;
}

SceneObject& BuildGarageStats(Scene& s, SceneObject& canvas, PanelSwitch& sw,
                              const GarageStatsTargets& t, const GarageStatsTexts& tx) {
  // The panel: a light shade over the garage (the car stays in sight), the window at the left.
  // It is drawn over everything built before it, the loading screen included; no mode can
  // start while it is open (it is modal).
  SceneObject& panel = kit::Backdrop(s, canvas, "StatsPanel", Color{0.f, 0.f, 0.f, 0.3f});
  sw.panel = &panel;
  SceneObject& window = Panel(s, panel, "Window", Vec2(0.f, 0.5f), Vec2(30.f + 560.f, 0.f),
                              Vec2(1120.f, 920.f), kWindow);
  SceneObject& statsObject = s.CreateObject("Stats", &panel);
  CarStatsUI& stats = statsObject.Add<CarStatsUI>();
  stats.carList = CarStatsList();

  Label(s, window, "Title", tx.title, kTopLeft, Vec2(50.f + 140.f, -42.f), Vec2(280.f, 56.f), 38.f,
        TextAlign::MiddleLeft, colors::kGold);
  stats.carNameText =
      &Label(s, window, "CarName", "", Vec2(0.5f, 1.f), Vec2(0.f, -112.f), Vec2(460.f, 80.f), 56.f);
  // The arrows step the garage, its showroom and this screen together, as the garage's own.
  const Vec2 arrow(110.f, 84.f);
  Button& back = PushButton(s, window, "PreviousCar", "<", Vec2(0.5f, 1.f), Vec2(-320.f, -112.f),
                            arrow, t.garage, "Back", colors::kButton, "menuLeft");
  Button& next = PushButton(s, window, "NextCar", ">", Vec2(0.5f, 1.f), Vec2(320.f, -112.f), arrow,
                            t.garage, "Next", colors::kButton, "menuRight");
  if (t.showroom) {
    back.AddHandler(*t.showroom, "Back");
    next.AddHandler(*t.showroom, "Next");
  }
  back.AddHandler(statsObject, "PreviousCar");
  next.AddHandler(statsObject, "NextCar");

  // The balance, top right of the window.
  SceneObject& coin = Decoration(s, window, "CoinIcon", Vec2(1.f, 1.f), Vec2(-300.f, -42.f),
                                 Vec2(50.f), Color{1.f, 0.78f, 0.18f, 1.f});
  Label(s, coin, "Sign", tx.coin, Vec2(0.5f), Vec2(0.f), Vec2(50.f), 35.f, TextAlign::MiddleCenter,
        Color{0.45f, 0.28f, 0.02f, 1.f});
  stats.coinText = &Label(s, window, "coinText", "0", Vec2(1.f, 1.f), Vec2(-40.f - 115.f, -42.f),
                          Vec2(230.f, 60.f), 44.f, TextAlign::MiddleRight, colors::kGold);

  const std::array<RowSpec, 4> rows{{{Stat::Motor, &tx.motor, "upgrade1"},
                                     {Stat::Brake, &tx.brake, "upgrade2"},
                                     {Stat::MaxSpeed, &tx.maxSpeed, "upgrade3"},
                                     {Stat::Handling, &tx.handling, "upgrade4"}}};
  CarStatsUI::StatWidgets* widgets[] = {&stats.motorPower, &stats.brakePower, &stats.maxSpeed,
                                        &stats.handling};
  for (std::size_t i = 0; i < rows.size(); ++i)
    *widgets[i] =
        BuildRow(s, window, rows[i], kRowTop - kRowHeight * static_cast<float>(i), statsObject, tx);

  PushButton(s, window, "Close", tx.close, Vec2(0.5f, 0.f), Vec2(0.f, 55.f), Vec2(300.f, 80.f),
             &sw.object(), "Hide", colors::kButtonGrey, "pause");

  stats.noMoneyUI = &NoMoneyNotice(s, panel, t.click, tx);
  stats.garageCoinText = t.garageCoinText;
  stats.upgradeSound = t.upgradeSound;
  stats.badSound = t.badSound;
  if (t.showroom) stats.showroom = t.showroom->Get<Showroom>();

  panel.Add<ModalPanel>();  // while open, the mode keys and the garage's buttons rest
  panel.SetActive(false);
  return panel;
}

}  // namespace pc
