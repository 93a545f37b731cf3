#include "scenes/garage/GarageUi.hpp"

#include "engine/ui/Canvas.hpp"
#include "engine/ui/ModalPanel.hpp"
#include "engine/ui/UiRect.hpp"
#include "engine/ui/UiImage.hpp"
#include "scenes/garage/GarageCredits.hpp"
#include "scenes/kit/SceneLink.hpp"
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
SceneObject& CoinIcon(Scene& s, SceneObject& parent, Vec2 anchor, Vec2 position, float size) {
  SceneObject& icon = Panel(s, parent, "CoinIcon", anchor, position, Vec2(size), kCoinGold);
  icon.Get<UiImage>()->raycastTarget = false;
  Label(s, icon, "Sign", "$", Vec2(0.5f), Vec2(0.f), Vec2(size), size * 0.7f, TextAlign::MiddleCenter, kCoinInk);
  return icon;
}

// A panel that only shows: clicks go through it to what lies below.
SceneObject& Decoration(Scene& s, SceneObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                        Color color) {
  SceneObject& o = Panel(s, parent, std::move(name), anchor, position, size, color);
  o.Get<UiImage>()->raycastTarget = false;
  return o;
}

PanelSwitch& Switch(Scene& s, SceneObject& parent, std::string name, SceneObject& panel, AudioSource* click) {
  SceneObject& o = s.CreateObject(std::move(name), &parent);
  PanelSwitch& sw = o.Add<PanelSwitch>();
  sw.panel = &panel;
  sw.click = click;
  return sw;
}

// Top-left: exit, rate and privacy.
void BuildCornerButtons(Scene& s, SceneObject& canvas, const GarageUiTargets& t, GarageUi& ui) {
  const Vec2 topLeft(0.f, 1.f), size(200.f, 76.f);
  ui.exitButton = &PushButton(s, canvas, "ExitGame", "EXIT", topLeft, Vec2(30.f + 100.f, -68.f), size, t.garage,
                              "ExitGame", colors::kButtonRed);
  ui.rateButton = &PushButton(s, canvas, "RateGame", "RATE US", topLeft, Vec2(250.f + 100.f, -68.f), size, t.garage,
                              "RateGame", colors::kButtonGrey);
  ui.privacyButton = &PushButton(s, canvas, "PolicyPrivacy", "PRIVACY", topLeft, Vec2(470.f + 100.f, -68.f), size,
                                 t.garage, "PolicyPrivacy", colors::kButtonGrey);
}

// Top-right: the balance with its coin.
void BuildBalance(Scene& s, SceneObject& canvas, GarageUi& ui) {
  SceneObject& panel = Decoration(s, canvas, "Balance", Vec2(1.f, 1.f), Vec2(-30.f - 190.f, -68.f),
                                  Vec2(380.f, 88.f), colors::kPanel);
  CoinIcon(s, panel, Vec2(0.f, 0.5f), Vec2(50.f, 0.f), 60.f);
  ui.coinText = &Label(s, panel, "coinText", "0", Vec2(1.f, 0.5f), Vec2(-20.f - 135.f, 0.f), Vec2(270.f, 80.f),
                       52.f, TextAlign::MiddleRight, colors::kGold);
}

// Top centre: the car's name, then its price with the lock badge while it is for sale.
void BuildNameAndPrice(Scene& s, SceneObject& canvas, GarageUi& ui) {
  const Vec2 top(0.5f, 1.f);
  ui.nameText = &Label(s, canvas, "CarName", "", top, Vec2(0.f, -62.f), Vec2(760.f, 90.f), 68.f);
  ui.nameText->outline.enabled = true;

  SceneObject& locked = s.CreateObject("Locked", &canvas);
  locked.Add<UiRect>().Place(top, Vec2(0.f, -150.f), Vec2(620.f, 70.f));
  SceneObject& badge = Decoration(s, locked, "Badge", Vec2(0.5f), Vec2(-190.f, 0.f), Vec2(200.f, 62.f), kLockRed);
  Label(s, badge, "Text", "LOCKED", Vec2(0.5f), Vec2(0.f), Vec2(190.f, 60.f), 34.f);
  CoinIcon(s, locked, Vec2(0.5f), Vec2(-45.f, 0.f), 50.f);
  ui.locked = &locked;
  ui.priceText = &Label(s, canvas, "priceText", "", top, Vec2(125.f, -150.f), Vec2(260.f, 70.f), 50.f,
                        TextAlign::MiddleLeft, colors::kGold);
}

// Middle: the arrows; each goes to the garage first and then to the showroom.
void BuildArrows(Scene& s, SceneObject& canvas, const GarageUiTargets& t, GarageUi& ui) {
  const Vec2 size(130.f, 150.f);
  ui.backButton = &PushButton(s, canvas, "Back", "<", Vec2(0.f, 0.5f), Vec2(40.f + 65.f, 0.f), size, t.garage, "Back");
  ui.nextButton = &PushButton(s, canvas, "Next", ">", Vec2(1.f, 0.5f), Vec2(-40.f - 65.f, 0.f), size, t.garage, "Next");
  for (Button* b : {ui.backButton, ui.nextButton}) {
    if (t.showroom) b->AddHandler(*t.showroom, b == ui.backButton ? "Back" : "Next");
    b->object().FindChild("Text")->Get<Text>()->fontSize = 96.f;
  }
}

// Above the mode buttons: buy a car for sale; for an owned one the badge and the extras.
void BuildPurchaseRow(Scene& s, SceneObject& canvas, const GarageUiTargets& t, GarageUi& ui) {
  const Vec2 bottom(0.5f, 0.f);
  ui.buyButton = &PushButton(s, canvas, "BuyButton", "BUY", bottom, Vec2(0.f, 262.f), Vec2(400.f, 110.f), t.garage,
                             "Buy", colors::kButtonGreen);
  if (t.showroom) ui.buyButton->AddHandler(*t.showroom, "Refresh");

  SceneObject& selected = Decoration(s, canvas, "Buton1", bottom, Vec2(-170.f, 262.f), Vec2(310.f, 96.f),
                                     Color{0.08f, 0.4f, 0.2f, 0.9f});
  Label(s, selected, "Text", "SELECTED", Vec2(0.5f), Vec2(0.f), Vec2(300.f, 90.f), 42.f);
  ui.buton1 = &selected;

  // The extras panel hangs at the right, under the balance.
  SceneObject& extras = Panel(s, canvas, "eklentiler", Vec2(1.f, 1.f), Vec2(-30.f - 210.f, -135.f - 115.f),
                              Vec2(420.f, 230.f), colors::kPanel);
  Label(s, extras, "Title", "EXTRAS", Vec2(0.5f, 1.f), Vec2(0.f, -34.f), Vec2(400.f, 56.f), 38.f,
        TextAlign::MiddleCenter, colors::kGold);
  Label(s, extras, "List",
        "• Sirens: wail, yelp, hi-lo\n• Light bar and flashers\n• Headlights, indicators\n• Music and police radio",
        Vec2(0.5f, 0.f), Vec2(0.f, 88.f), Vec2(390.f, 160.f), 28.f, TextAlign::MiddleLeft);
  ui.eklentiler = &extras;

  PanelSwitch& toggle = Switch(s, canvas, "ExtrasSwitch", extras, t.click);
  ui.buton4 = &PushButton(s, canvas, "Buton4", "EXTRAS", bottom, Vec2(170.f, 262.f), Vec2(310.f, 96.f),
                          &toggle.object(), "Toggle");
}

// Bottom: the three modes, the parking one under its blocker once every parking mission
// is done.
void BuildModes(Scene& s, SceneObject& canvas, const GarageUiTargets& t, GarageUi& ui) {
  const Vec2 bottom(0.5f, 0.f), size(460.f, 130.f);
  ui.freeDrive = &PushButton(s, canvas, "FreeDrive", "FREE DRIVE", bottom, Vec2(-500.f, 100.f), size, t.garage,
                             "StartFreeDrive");
  ui.checkpoint = &PushButton(s, canvas, "Missions", "MISSIONS", bottom, Vec2(0.f, 100.f), size, t.garage,
                              "StartCheckpoint");
  ui.park = &PushButton(s, canvas, "Parking", "PARKING", bottom, Vec2(500.f, 100.f), size, t.garage, "StartPark");
  // Keys and controller buttons press the same buttons.
  ui.backButton->SetControl("menuLeft");
  ui.nextButton->SetControl("menuRight");
  ui.buyButton->SetControl("menuOk");
  ui.freeDrive->SetControl("mode1");
  ui.checkpoint->SetControl("mode2");
  ui.park->SetControl("mode3");
  // Later in the hierarchy than the parking button, so it is drawn and hit on top of it.
  SceneObject& block = Panel(s, canvas, "blockPark", bottom, Vec2(500.f, 100.f), size, Color{0.1f, 0.1f, 0.12f, 0.92f});
  Label(s, block, "Text", "ALL PARKING MISSIONS DONE", Vec2(0.5f), Vec2(0.f), size - Vec2(30.f, 20.f), 34.f);
  block.SetActive(false);
  ui.blockPark = &block;
}

// Over everything else: the notice, then the loading screen.
void BuildOverlays(Scene& s, SceneObject& canvas, const GarageUiTargets& t, GarageUi& ui) {
  // The second level set lives in its own menu (under the notice and the loading screen).
  SceneObject& link = s.CreateObject("LevelSetLink", &canvas);
  SceneLink& levelSet = link.Add<SceneLink>();
  levelSet.scene = "Menu";
  levelSet.click = t.click;
  PushButton(s, canvas, "LevelSet", "LEVEL SET", Vec2(1.f, 0.f), Vec2(-150.f, 262.f), Vec2(240.f, 96.f), &link,
             "Open", kit::colors::kButtonGrey, "levelSet");

  SceneObject& notice = Backdrop(s, canvas, "NotEnough");
  SceneObject& box = Panel(s, notice, "Window", Vec2(0.5f), Vec2(0.f), Vec2(900.f, 420.f), Color{0.07f, 0.1f, 0.2f, 0.97f});
  Label(s, box, "Title", "NOT ENOUGH COINS", Vec2(0.5f, 1.f), Vec2(0.f, -70.f), Vec2(860.f, 80.f), 58.f,
        TextAlign::MiddleCenter, colors::kGold);
  Label(s, box, "Body", "Win missions and arrest suspects to earn more coins.", Vec2(0.5f), Vec2(0.f, 10.f),
        Vec2(800.f, 120.f), 36.f);
  PanelSwitch& close = Switch(s, canvas, "NotEnoughSwitch", notice, t.click);
  ui.notEnoughClose = &PushButton(s, box, "Close", "OK", Vec2(0.5f, 0.f), Vec2(0.f, 80.f), Vec2(260.f, 96.f),
                                  &close.object(), "Hide");
  ui.notEnoughClose->SetControl("menuOk");
  notice.SetActive(false);
  ui.notEnough = &notice;

  SceneObject& loading = Backdrop(s, canvas, "loading", kLoadingBlue);
  Label(s, loading, "Title", "PATROL CITY", Vec2(0.5f), Vec2(0.f, 110.f), Vec2(1200.f, 130.f), 104.f,
        TextAlign::MiddleCenter, colors::kGold);
  Label(s, loading, "Text", "LOADING...", Vec2(0.5f), Vec2(0.f, -60.f), Vec2(800.f, 90.f), 60.f);
  loading.Add<ModalPanel>();  // while shown, no key or finger reaches the garage behind it
  loading.SetActive(false);
  ui.loading = &loading;
  levelSet.loading = &loading;
}

}  // namespace

PanelSwitch::PanelSwitch() {
  Handler("Show", [this] { Set(true); });
  Handler("Hide", [this] { Set(false); });
  Handler("Toggle", [this] { Set(!(panel && panel->activeSelf())); });
}

void PanelSwitch::Set(bool on) {
  if (AudioSource* c = click.get()) c->Play();
  if (SceneObject* p = panel.get()) p->SetActive(on);
}

void PanelSwitch::Inspect(Inspection& out) const { out.Add("shown", panel && panel->activeSelf()); }

GarageUi BuildGarageUi(Scene& s, const GarageUiTargets& targets) {
  GarageUi ui;
  SceneObject& canvas = kit::ScreenCanvas(s, "GarageCanvas");
  Canvas& c = *canvas.Get<Canvas>();
  c.scaler.referenceResolution = Vec2(1920.f, 1080.f);
  c.scaler.matchWidthOrHeight = 0.5f;
  ui.canvas = &canvas;

  BuildCornerButtons(s, canvas, targets, ui);
  BuildBalance(s, canvas, ui);
  BuildNameAndPrice(s, canvas, ui);
  BuildArrows(s, canvas, targets, ui);
  BuildPurchaseRow(s, canvas, targets, ui);
  BuildModes(s, canvas, targets, ui);
  BuildCreditsButton(s, canvas, targets.click);  // its panel comes from the scene, over everything
  BuildOverlays(s, canvas, targets, ui);
  return ui;
}

}  // namespace pc
