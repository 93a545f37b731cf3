#include "scenes/garage/GarageUi.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ModalPanel.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/core/SceneLink.hpp"
#include "game/garage/PanelSwitch.hpp"
#include "scenes/garage/GarageCredits.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {
namespace {

using kit::Backdrop;
using kit::Label;
using kit::Panel;
using kit::PushButton;
namespace colors = kit::colors;

constexpr Color kCoinGold{1.f, 0.78f, 0.18f, 1.f};
constexpr Color kCoinInk{0.45f, 0.28f, 0.02f, 1.f};
constexpr Color kLockRed{0.75f, 0.12f, 0.1f, 0.95f};
constexpr Color kLoadingBlue{0.04f, 0.07f, 0.16f, 1.f};

// A gold coin badge of `size` units centred at `position`.
SceneObject& CoinIcon(Scene& s, SceneObject& parent, Vec2 anchor, Vec2 position, float size,
                      const GarageTexts& tx) {
  SceneObject& icon = Panel(s, parent, "CoinIcon", anchor, position, Vec2(size), kCoinGold);
  icon.Get<UiImage>()->raycastTarget = false;
  Label(s, icon, "Sign", tx.coin, Vec2(0.5f), Vec2(0.f), Vec2(size), size * 0.7f,
        TextAlign::MiddleCenter, kCoinInk);
  return icon;
}

// A modal window over the whole garage, hidden at first: a backdrop that takes the clicks
// meant for what lies below, and the window with its title and a line of text.
SceneObject& Notice(Scene& s, SceneObject& canvas, std::string name, std::string_view title,
                    std::string_view body) {
  SceneObject& notice = Backdrop(s, canvas, std::move(name));
  SceneObject& box = Panel(s, notice, "Window", Vec2(0.5f), Vec2(0.f), Vec2(900.f, 420.f),
                           Color{0.07f, 0.1f, 0.2f, 0.97f});
  Label(s, box, "Title", title, Vec2(0.5f, 1.f), Vec2(0.f, -70.f), Vec2(860.f, 80.f), 58.f,
        TextAlign::MiddleCenter, colors::kGold);
  Label(s, box, "Body", body, Vec2(0.5f), Vec2(0.f, 10.f), Vec2(800.f, 120.f), 36.f);
  notice.Add<ModalPanel>();  // while shown, keys and fingers reach only its buttons
  notice.SetActive(false);
  return notice;
}

// Top-left: exit, rate and privacy; narrow enough to leave the middle to the car's name on a
// 4:3 screen.
void BuildCornerButtons(Scene& s, SceneObject& canvas, const GarageUiTargets& t,
                        const GarageTexts& tx, GarageUi& ui) {
  const Vec2 topLeft(0.f, 1.f), size(170.f, 76.f);
  ui.exitButton = &PushButton(s, canvas, "ExitGame", tx.exit, topLeft, Vec2(30.f + 85.f, -68.f),
                              size, nullptr, {}, colors::kButtonRed, "pause");
  ui.rateButton = &PushButton(s, canvas, "RateGame", tx.rate, topLeft, Vec2(215.f + 85.f, -68.f),
                              size, t.garage, "RateGame", colors::kButtonGrey);
  ui.privacyButton =
      &PushButton(s, canvas, "PolicyPrivacy", tx.privacy, topLeft, Vec2(400.f + 85.f, -68.f), size,
                  t.garage, "PolicyPrivacy", colors::kButtonGrey);
}

// Top-right: the balance with its coin.
void BuildBalance(Scene& s, SceneObject& canvas, const GarageTexts& tx, GarageUi& ui) {
  SceneObject& panel = Decoration(s, canvas, "Balance", Vec2(1.f, 1.f), Vec2(-30.f - 190.f, -68.f),
                                  Vec2(380.f, 88.f), colors::kPanel);
  CoinIcon(s, panel, Vec2(0.f, 0.5f), Vec2(50.f, 0.f), 60.f, tx);
  ui.coinText = &Label(s, panel, "coinText", "0", Vec2(1.f, 0.5f), Vec2(-20.f - 135.f, 0.f),
                       Vec2(270.f, 80.f), 52.f, TextAlign::MiddleRight, colors::kGold);
}

// Top centre: the car's name, then its price with the lock badge while it is for sale.
void BuildNameAndPrice(Scene& s, SceneObject& canvas, const GarageTexts& tx, GarageUi& ui) {
  const Vec2 top(0.5f, 1.f);
  ui.nameText = &Label(s, canvas, "CarName", "", top, Vec2(0.f, -62.f), Vec2(520.f, 90.f), 68.f);
  ui.nameText->outline.enabled = true;

  SceneObject& locked = s.CreateObject("Locked", &canvas);
  locked.Add<UiRect>().Place(top, Vec2(0.f, -150.f), Vec2(620.f, 70.f));
  SceneObject& badge =
      Decoration(s, locked, "Badge", Vec2(0.5f), Vec2(-190.f, 0.f), Vec2(200.f, 62.f), kLockRed);
  Label(s, badge, "Text", tx.locked, Vec2(0.5f), Vec2(0.f), Vec2(190.f, 60.f), 34.f);
  CoinIcon(s, locked, Vec2(0.5f), Vec2(-45.f, 0.f), 50.f, tx);
  ui.locked = &locked;
  ui.priceText = &Label(s, canvas, "priceText", "", top, Vec2(125.f, -150.f), Vec2(260.f, 70.f),
                        50.f, TextAlign::MiddleLeft, colors::kGold);
}

// Middle: the arrows; each goes to the garage first and then to the showroom.
void BuildArrows(Scene& s, SceneObject& canvas, const GarageUiTargets& t, GarageUi& ui) {
  const Vec2 size(130.f, 150.f);
  ui.backButton = &PushButton(s, canvas, "Back", "<", Vec2(0.f, 0.5f), Vec2(40.f + 65.f, 0.f), size,
                              t.garage, "Back");
  ui.nextButton = &PushButton(s, canvas, "Next", ">", Vec2(1.f, 0.5f), Vec2(-40.f - 65.f, 0.f),
                              size, t.garage, "Next");
  for (Button* b : {ui.backButton, ui.nextButton}) {
    if (t.showroom) b->AddHandler(*t.showroom, b == ui.backButton ? "Back" : "Next");
    b->object().FindChild("Text")->Get<Text>()->fontSize = 96.f;
  }
}

// Above the mode buttons: buy a car for sale; for an owned one the badge and the extras.
void BuildPurchaseRow(Scene& s, SceneObject& canvas, const GarageUiTargets& t,
                      const GarageTexts& tx, GarageUi& ui) {
  const Vec2 bottom(0.5f, 0.f);
  ui.buyButton = &PushButton(s, canvas, "BuyButton", tx.buy, bottom, Vec2(0.f, 262.f),
                             Vec2(400.f, 110.f), t.garage, "Buy", colors::kButtonGreen);
  if (t.showroom) ui.buyButton->AddHandler(*t.showroom, "Refresh");

  SceneObject& selected = Decoration(s, canvas, "Buton1", bottom, Vec2(-170.f, 262.f),
                                     Vec2(310.f, 96.f), Color{0.08f, 0.4f, 0.2f, 0.9f});
  Label(s, selected, "Text", tx.selected, Vec2(0.5f), Vec2(0.f), Vec2(300.f, 90.f), 42.f);
  ui.buton1 = &selected;

  // The extras panel hangs at the right, under the balance.
  SceneObject& extras =
      Panel(s, canvas, "eklentiler", Vec2(1.f, 1.f), Vec2(-30.f - 210.f, -135.f - 115.f),
            Vec2(420.f, 230.f), colors::kPanel);
  Label(s, extras, "Title", tx.extras, Vec2(0.5f, 1.f), Vec2(0.f, -34.f), Vec2(400.f, 56.f), 38.f,
        TextAlign::MiddleCenter, colors::kGold);
  Label(s, extras, "List", tx.extrasList, Vec2(0.5f, 0.f), Vec2(0.f, 88.f), Vec2(390.f, 160.f),
        28.f, TextAlign::MiddleLeft);
  ui.eklentiler = &extras;

  PanelSwitch& toggle = Switch(s, canvas, "ExtrasSwitch", extras, t.click);
  ui.buton4 = &PushButton(s, canvas, "Buton4", tx.extras, bottom, Vec2(170.f, 262.f),
                          Vec2(310.f, 96.f), &toggle.object(), "Toggle");
}

// Bottom: the three modes, the parking one under its blocker once every parking mission
// is done.
void BuildModes(Scene& s, SceneObject& canvas, const GarageUiTargets& t, const GarageTexts& tx,
                GarageUi& ui) {
  const Vec2 bottom(0.5f, 0.f), size(460.f, 130.f);
  ui.freeDrive = &PushButton(s, canvas, "FreeDrive", tx.freeDrive, bottom, Vec2(-500.f, 100.f),
                             size, t.garage, "StartFreeDrive");
  ui.checkpoint = &PushButton(s, canvas, "Missions", tx.missions, bottom, Vec2(0.f, 100.f), size,
                              t.garage, "StartCheckpoint");
  ui.park = &PushButton(s, canvas, "Parking", tx.parking, bottom, Vec2(500.f, 100.f), size,
                        t.garage, "StartPark");
  // Keys and controller buttons press the same buttons.
  ui.backButton->SetControl("menuLeft");
  ui.nextButton->SetControl("menuRight");
  ui.buyButton->SetControl("menuOk");
  ui.freeDrive->SetControl("mode1");
  ui.checkpoint->SetControl("mode2");
  ui.park->SetControl("mode3");
  // Later in the hierarchy than the parking button, so it is drawn and hit on top of it.
  SceneObject& block = Panel(s, canvas, "blockPark", bottom, Vec2(500.f, 100.f), size,
                             Color{0.1f, 0.1f, 0.12f, 0.92f});
  Label(s, block, "Text", tx.parkingDone, Vec2(0.5f), Vec2(0.f), size - Vec2(30.f, 20.f), 34.f);
  block.SetActive(false);
  ui.blockPark = &block;
}

// Over everything else: the notice, the quit question, then the loading screen.
void BuildOverlays(Scene& s, SceneObject& canvas, const GarageUiTargets& t, const GarageTexts& tx,
                   GarageUi& ui) {
  // The second level set lives in its own menu (under the notice and the loading screen).
  SceneObject& link = s.CreateObject("LevelSetLink", &canvas);
  SceneLink& levelSet = link.Add<SceneLink>();
  levelSet.scene = "Menu";
  levelSet.click = t.click;
  PushButton(s, canvas, "LevelSet", tx.levelSet, Vec2(1.f, 0.f), Vec2(-150.f, 262.f),
             Vec2(240.f, 96.f), &link, "Open", kit::colors::kButtonGrey, "levelSet");

  // OK answers Enter and the controller's A, as BUY does; the notice keeps BUY from
  // answering them too while it shows.
  SceneObject& notice = Notice(s, canvas, "NotEnough", tx.notEnoughTitle, tx.notEnoughBody);
  PanelSwitch& close = Switch(s, canvas, "NotEnoughSwitch", notice, t.click);
  ui.notEnoughClose =
      &PushButton(s, *notice.FindChild("Window"), "Close", tx.ok, Vec2(0.5f, 0.f), Vec2(0.f, 80.f),
                  Vec2(260.f, 96.f), &close.object(), "Hide", colors::kButton, "menuOk");
  ui.notEnough = &notice;

  // EXIT (also Escape and the controller's Start) asks first: QUIT with Enter or A, STAY
  // with Escape or Start again.
  SceneObject& quit = Notice(s, canvas, "QuitQuestion", tx.quitTitle, tx.quitBody);
  PanelSwitch& ask = Switch(s, canvas, "QuitSwitch", quit, t.click);
  ui.exitButton->AddHandler(ask.object(), "Show");
  SceneObject& window = *quit.FindChild("Window");
  ui.quitYes = &PushButton(s, window, "Quit", tx.quit, Vec2(0.5f, 0.f), Vec2(-170.f, 80.f),
                           Vec2(300.f, 96.f), t.garage, "ExitGame", colors::kButtonRed, "menuOk");
  ui.quitNo = &PushButton(s, window, "Stay", tx.stay, Vec2(0.5f, 0.f), Vec2(170.f, 80.f),
                          Vec2(300.f, 96.f), &ask.object(), "Hide", colors::kButtonGreen, "pause");
  ui.quitQuestion = &quit;

  SceneObject& loading = Backdrop(s, canvas, "loading", kLoadingBlue);
  Label(s, loading, "Title", tx.gameTitle, Vec2(0.5f), Vec2(0.f, 110.f), Vec2(1200.f, 130.f), 104.f,
        TextAlign::MiddleCenter, colors::kGold);
  Label(s, loading, "Text", tx.loading, Vec2(0.5f), Vec2(0.f, -60.f), Vec2(800.f, 90.f), 60.f);
  loading.Add<ModalPanel>();  // while shown, no key or finger reaches the garage behind it
  loading.SetActive(false);
  ui.loading = &loading;
  levelSet.loading = &loading;
}

}  // namespace

SceneObject& Decoration(Scene& s, SceneObject& parent, std::string name, Vec2 anchor, Vec2 position,
                        Vec2 size, Color color) {
  SceneObject& o = Panel(s, parent, std::move(name), anchor, position, size, color);
  o.Get<UiImage>()->raycastTarget = false;
  return o;
}

PanelSwitch& Switch(Scene& s, SceneObject& parent, std::string name, SceneObject& panel,
                    AudioSource* click) {
  SceneObject& o = s.CreateObject(std::move(name), &parent);
  PanelSwitch& sw = o.Add<PanelSwitch>();
  sw.panel = &panel;
  sw.click = click;
  return sw;
}

GarageUi BuildGarageUi(Scene& s, const GarageUiTargets& targets, const GarageTexts& texts) {
  GarageUi ui;
  SceneObject& canvas = kit::ScreenCanvas(s, "GarageCanvas");
  Canvas& c = *canvas.Get<Canvas>();
  c.scaler.referenceResolution = Vec2(1920.f, 1080.f);
  c.scaler.matchWidthOrHeight = 0.5f;
  ui.canvas = &canvas;

  BuildCornerButtons(s, canvas, targets, texts, ui);
  BuildBalance(s, canvas, texts, ui);
  BuildNameAndPrice(s, canvas, texts, ui);
  BuildArrows(s, canvas, targets, ui);
  BuildPurchaseRow(s, canvas, targets, texts, ui);
  BuildModes(s, canvas, targets, texts, ui);
  BuildCreditsButton(s, canvas, targets.click);  // its panel comes from the scene, over everything
  BuildOverlays(s, canvas, targets, texts, ui);
  return ui;
}

}  // namespace pc
