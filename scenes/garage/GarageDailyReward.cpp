/*
 * Builds the daily reward window with its day buttons, the side button that opens it and the
 * pop-up shown after a claim, and wires them to one DailyRewardManager. The builder fills the
 * manager's pointers and lists, and the day buttons send their claims back to the manager's
 * object. Opening and closing goes through two PanelSwitch objects instead, one for the window and
 * one for the pop-up.
 */
#include "scenes/garage/GarageDailyReward.hpp"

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
constexpr Color kCollected{0.08f, 0.45f, 0.2f, 0.92f};
// Two rows of seven day buttons, canvas units.
constexpr int kPerRow = 7;
constexpr Vec2 kDaySize(180.f, 210.f);
constexpr float kDayStep = 200.f;
// The rows lie 230 apart, which leaves 20 between buttons 210 high, the same gap as across (200
// less 180). Seven columns span 6 * 200 + 180 = 1380 of the window's 1500.
constexpr std::array<float, 2> kRowY{170.f, -60.f};

// Day `i` (0..13): its caption, its coins and the collected mark over its lower half.
Button& DayButton(Scene& s, SceneObject& window, int i, DailyRewardManager& manager,
                  const DailyRewardTexts& tx, SceneObject*& mark) {
  const auto day = static_cast<std::size_t>(i);
  // Columns run from -3 to 3 about the middle: day index 9 gives 9 % 7 - 3 = -1, so x = -200, and
  // 9 / 7 = 1, so the lower row at y = -60. An index of 14 or more would read past kRowY.
  const Vec2 at(kDayStep * static_cast<float>(i % kPerRow - kPerRow / 2),
                kRowY[static_cast<std::size_t>(i / kPerRow)]);
  // Every day answers Enter and A; only the one that can be claimed is interactable.
  Button& b =
      kit::PushButton(s, window, "Day" + std::to_string(i + 1), {}, Vec2(0.5f), at, kDaySize,
                      &manager.object(), "ClaimReward", colors::kButton, "menuOk");
  kit::Label(s, b.object(), "Day", tx.days[day], Vec2(0.5f, 1.f), Vec2(0.f, -36.f),
             Vec2(170.f, 50.f), 34.f);
  // The amount is read from the manager once, here, so the manager must hold its rewards before
  // the buttons are built.
  kit::Label(s, b.object(), "Coins", FormatGrouped(manager.dailyRewards[day]), Vec2(0.5f),
             Vec2(0.f, -6.f), Vec2(170.f, 60.f), 46.f, TextAlign::MiddleCenter, colors::kGold);
  SceneObject& m = kit::Panel(s, b.object(), "Collected", Vec2(0.5f, 0.f), Vec2(0.f, 34.f),
                              Vec2(170.f, 56.f), kCollected);
  // The mark lies over part of its button, so it must not take the pointer from it.
  m.Get<UiImage>()->raycastTarget = false;
  kit::Label(s, m, "Text", tx.collected, Vec2(0.5f), Vec2(0.f), Vec2(166.f, 52.f), 24.f);
  m.SetActive(false);
  mark = &m;
  return b;
}

// The pop-up after a claim, modal over the window: its OK answers Enter and A.
SceneObject& Popup(Scene& s, SceneObject& panel, AudioSource* click, const DailyRewardTexts& tx) {
  SceneObject& popup = kit::Backdrop(s, panel, "RewardPopup");
  SceneObject& box = kit::Panel(s, popup, "Window", Vec2(0.5f), Vec2(0.f), Vec2(1000.f, 380.f),
                                Color{0.1f, 0.16f, 0.3f, 0.98f});
  kit::Label(s, box, "Text", tx.popup, Vec2(0.5f), Vec2(0.f, 60.f), Vec2(900.f, 160.f), 44.f);
  // The switch hangs beside the pop-up, not inside it, so hiding the pop-up does not switch off
  // the object that does the hiding.
  SceneObject& switchObject = s.CreateObject("PopupSwitch", &panel);
  PanelSwitch& sw = switchObject.Add<PanelSwitch>();
  sw.panel = &popup;
  sw.click = click;
  kit::PushButton(s, box, "Ok", tx.ok, Vec2(0.5f, 0.f), Vec2(0.f, 80.f), Vec2(260.f, 96.f),
                  &switchObject, "Hide", colors::kButtonGreen, "menuOk");
  // The day buttons behind listen to the same "menuOk" control as OK, so the pop-up has to be
  // modal for one press not to reach both.
  popup.Add<ModalPanel>();
  popup.SetActive(false);
  return popup;
}

}  // namespace

// The canvas must not be null, as it is dereferenced at once. The object returned is the root, not
// the window, so its being active does not mean that the window is open.
SceneObject& BuildGarageDailyReward(Scene& s, const GarageSideTargets& t,
                                    const DailyRewardTexts& tx) {
  SceneObject& canvas = *t.canvas;
  // The root stays active (the manager runs and keeps the badge current); the window
  // below it opens and closes.
  SceneObject& root = s.CreateObject("DailyReward", &canvas);
  root.Add<UiRect>().Stretch();
  DailyRewardManager& manager = root.Add<DailyRewardManager>();

  SceneObject& panel = kit::Backdrop(s, root, "Panel");
  // Under the root and not the panel, so that the switch stays active while the panel it has to
  // show is hidden.
  SceneObject& switchObject = s.CreateObject("DailyRewardSwitch", &root);
  PanelSwitch& sw = switchObject.Add<PanelSwitch>();
  sw.panel = &panel;
  sw.click = t.click;

  Button& open =
      SideButton(s, 0, "DailyRewardButton", tx.open, switchObject, "Show", "dailyReward");
  manager.openButton = &open.object();
  manager.readyBadge = &SideBadge(s, open, tx.badge);

  SceneObject& window =
      kit::Panel(s, panel, "Window", Vec2(0.5f), Vec2(0.f), Vec2(1500.f, 820.f), kWindow);
  kit::Label(s, window, "Title", tx.title, Vec2(0.5f, 1.f), Vec2(0.f, -60.f), Vec2(1000.f, 80.f),
             58.f, TextAlign::MiddleCenter, colors::kGold);
  for (int i = 0; i < kRewardDays; ++i) {
    SceneObject* mark = nullptr;
    // DayButton sets `mark`, so it has to run before the mark is stored. Both lists grow together:
    // index i is the same day in each, and index 0 is the button named "Day1".
    manager.dayButtons.emplace_back(&DayButton(s, window, i, manager, tx, mark));
    manager.collectedImages.emplace_back(mark);
  }
  manager.countdownText =
      &kit::Label(s, window, "Countdown", "", Vec2(0.5f), Vec2(0.f, -230.f), Vec2(900.f, 70.f),
                  52.f, TextAlign::MiddleCenter, colors::kGold);
  manager.coinText = t.coinText;
  kit::PushButton(s, window, "Close", tx.close, Vec2(0.5f, 0.f), Vec2(0.f, 70.f), Vec2(300.f, 84.f),
                  &switchObject, "Hide", colors::kButtonGrey, "pause");
  // Built after the window, its sibling under the panel, so that it is drawn over it.
  manager.rewardPopup = &Popup(s, panel, t.click, tx);

  panel.Add<ModalPanel>();  // while open, the garage's buttons and keys rest
  panel.SetActive(false);
  return root;
}

}  // namespace pc
