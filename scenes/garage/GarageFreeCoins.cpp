/*
 * Builds the free-coins window and wires it to one FreeCoins component, which receives the click
 * sound, the coin text and pointers to the widgets it updates. BuildGarageFreeCoins makes the
 * root, the panel and its switch, then calls Row once per task and stores what comes back in that
 * task's fields. Buttons reach their targets by handler name: the task buttons call FreeCoins,
 * while the side button and CLOSE call the PanelSwitch. The task index ties the rows, texts,
 * controls and fields together, so all of them must keep the same order.
 */
#include "scenes/garage/GarageFreeCoins.hpp"

#include "engine/core/Format.hpp"
#include "engine/ui/ModalPanel.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/garage/PanelSwitch.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {
namespace {

namespace colors = kit::colors;
constexpr Color kWindow{0.06f, 0.09f, 0.18f, 0.97f};
constexpr Color kRow{0.1f, 0.14f, 0.26f, 0.95f};
constexpr Color kDone{0.08f, 0.45f, 0.2f, 1.f};
// Row centres run from 250 down to 250 - 4 * 125 = -250; at 112 units high, neighbouring rows stay
// 13 units apart.
constexpr float kFirstRowY = 250.f;
constexpr float kRowStep = 125.f;
// The keys and controller buttons of the five tasks, in task order.
constexpr std::array<const char*, kFreeCoinTaskCount> kTaskControls{
    "freeCoinTask1", "freeCoinTask2", "freeCoinTask3", "freeCoinTask4", "freeCoinTask5"};

struct TaskRow {
  Button* button = nullptr;
  SceneObject* label = nullptr;
  SceneObject* tick = nullptr;
};

TaskRow Row(Scene& s, SceneObject& window, std::size_t i, FreeCoins& coins,
            const FreeCoinsTexts& tx) {
  const FreeCoinTask& task = FreeCoins::Tasks()[i];
  const FreeCoinsTexts::Task& text = tx.tasks[i];
  SceneObject& row = kit::Panel(s, window, "Task" + std::to_string(i + 1), Vec2(0.5f),
                                Vec2(0.f, kFirstRowY - kRowStep * static_cast<float>(i)),
                                Vec2(1400.f, 112.f), kRow);
  // The row's background takes no pointer hits; only its button is meant to.
  row.Get<UiImage>()->raycastTarget = false;
  const Vec2 left(0.f, 0.5f), right(1.f, 0.5f);
  // Offsets are written as edge plus half the width: 30 + 260 with a width of 520 puts the text's
  // left edge 30 units inside the row.
  kit::Label(s, row, "Title", text.title, left, Vec2(30.f + 260.f, 22.f), Vec2(520.f, 50.f), 36.f,
             TextAlign::MiddleLeft, colors::kGold);
  kit::Label(s, row, "Description", text.description, left, Vec2(30.f + 330.f, -26.f),
             Vec2(660.f, 44.f), 30.f, TextAlign::MiddleLeft);
  kit::Label(s, row, "Coins", "+" + FormatGrouped(task.coins), right, Vec2(-340.f - 130.f, 0.f),
             Vec2(260.f, 70.f), 44.f, TextAlign::MiddleRight, colors::kGold);

  TaskRow out;
  Button& b = kit::PushButton(s, row, "Button", text.button, right, Vec2(-20.f - 140.f, 0.f),
                              Vec2(280.f, 88.f), &coins.object(), task.handler,
                              colors::kButtonGreen, kTaskControls[i]);
  out.button = &b;
  // The name must match the label child that PushButton creates.
  out.label = b.object().FindChild("Text");
  SceneObject& tick =
      kit::Panel(s, b.object(), "Tick", Vec2(0.5f), Vec2(0.f), Vec2(270.f, 80.f), kDone);
  // The tick covers nearly the whole button, 270 by 80 on 280 by 88, so it must let pointer hits
  // through.
  tick.Get<UiImage>()->raycastTarget = false;
  kit::Label(s, tick, "Text", tx.done, Vec2(0.5f), Vec2(0.f), Vec2(260.f, 76.f), 38.f);
  tick.SetActive(false);
  out.tick = &tick;
  return out;
}

}  // namespace

SceneObject& BuildGarageFreeCoins(Scene& s, const GarageSideTargets& t, const FreeCoinsTexts& tx) {
  // The root stays active, so FreeCoins sets up the ticks and the badge when the garage
  // opens; the window below it opens and closes.
  SceneObject& root = s.CreateObject("FreeCoins", t.canvas);
  root.Add<UiRect>().Stretch();
  FreeCoins& coins = root.Add<FreeCoins>();
  coins.click = t.click;
  coins.coinText = t.coinText;

  SceneObject& panel = kit::Backdrop(s, root, "Panel");
  // The switch sits beside the panel, not inside it, so hiding the panel leaves the switch active
  // for the next "Show".
  SceneObject& switchObject = s.CreateObject("FreeCoinsSwitch", &root);
  PanelSwitch& sw = switchObject.Add<PanelSwitch>();
  sw.panel = &panel;
  sw.click = t.click;
  Button& open = SideButton(s, 1, "FreeCoinsButton", tx.open, switchObject, "Show", "freeCoins");
  SceneObject& badge = SideBadge(s, open, tx.badge);
  badge.SetActive(true);
  coins.allMissionsCompletedObject = &badge;

  SceneObject& window =
      kit::Panel(s, panel, "Window", Vec2(0.5f), Vec2(0.f), Vec2(1500.f, 880.f), kWindow);
  kit::Label(s, window, "Title", tx.title, Vec2(0.5f, 1.f), Vec2(0.f, -60.f), Vec2(1000.f, 80.f),
             58.f, TextAlign::MiddleCenter, colors::kGold);
  // These tables let the loop fill separately named fields by index. Each needs one entry per
  // task: a missing one would be a null pointer that the loop dereferences.
  const std::array<Ref<Button>*, kFreeCoinTaskCount> buttons{
      &coins.rateUsButton, &coins.rateUsButton2, &coins.rateUsButton3, &coins.rateUsButton4,
      &coins.rateUsButton5};
  const std::array<Ref<SceneObject>*, kFreeCoinTaskCount> labels{
      &coins.rateUsText, &coins.rateUsText2, &coins.rateUsText3, &coins.rateUsText4,
      &coins.rateUsText5};
  const std::array<Ref<SceneObject>*, kFreeCoinTaskCount> ticks{
      &coins.rateUsTick, &coins.rateUsTick2, &coins.rateUsTick3, &coins.rateUsTick4,
      &coins.rateUsTick5};
  for (std::size_t i = 0; i < kFreeCoinTaskCount; ++i) {
    const TaskRow row = Row(s, window, i, coins, tx);
    *buttons[i] = row.button;
    *labels[i] = row.label;
    *ticks[i] = row.tick;
  }
  kit::PushButton(s, window, "Close", tx.close, Vec2(0.5f, 0.f), Vec2(0.f, 60.f), Vec2(300.f, 80.f),
                  &switchObject, "Hide", colors::kButtonGrey, "pause");

  panel.Add<ModalPanel>();  // while open, the garage's buttons and keys rest
  panel.SetActive(false);
  return root;
}

}  // namespace pc
