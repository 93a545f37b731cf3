/*
 * Builds the level-set menu: the level grid, the start and garage buttons, the coin counters, the
 * loading overlay and the music. The LevelSetMenu object comes first because the buttons are bound
 * to handlers on it by name, and it gets back pointers to the widgets it works with. The two coin
 * texts go to an Fps component instead. BuildMenuEffects runs after the canvas is filled, since it
 * looks up the backdrop and the PLAY button by name.
 */
#include "scenes/menu/MenuScene.hpp"

#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/gameplay/flow/Fps.hpp"
#include "game/menu/LevelSetMenu.hpp"
#include "scenes/kit/Ui.hpp"
#include "scenes/menu/MenuEffects.hpp"

namespace pc {
namespace {

using namespace kit;
namespace c = kit::colors;

constexpr Vec2 kTopLeft{0.f, 1.f}, kTop{0.5f, 1.f}, kTopRight{1.f, 1.f};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottomLeft{0.f, 0.f}, kBottom{0.5f, 0.f};

// The level grid: 5 x 4 buttons around a point a little above the canvas centre, so that
// the grid, the title and the start button also fit the 982 units of height a 19.5:9
// window leaves.
constexpr int kColumns = 5;
// The distance between button centres; with buttons of 170 x 120 it leaves gaps of 30 across and
// 25 down.
constexpr Vec2 kCell{200.f, 145.f};
constexpr Vec2 kLevelButton{170.f, 120.f};
constexpr float kGridCentreY = 40.f;

}  // namespace

void BuildMenuScene(Scene& s) {
  SceneObject& menuObject = s.CreateObject("LevelSetMenu");
  LevelSetMenu& menu = menuObject.Add<LevelSetMenu>();

  SceneObject& canvas = ScreenCanvas(s, "MenuCanvas", 0);
  Backdrop(s, canvas, "Background", {0.04f, 0.07f, 0.13f, 1.f});
  Label(s, canvas, "Title", "SPECIAL MISSIONS", kTop, {0.f, -85.f}, {1100.f, 110.f}, 76.f,
        TextAlign::MiddleCenter, c::kGold);

  PushButton(s, canvas, "GarageButton", "GARAGE", kTopLeft, {170.f, -85.f}, {260.f, 100.f},
             &menuObject, "Garage", c::kButtonGrey, "decline");

  // The counter the set earns, shown twice: in the corner and beside the start button.
  SceneObject& badge = Panel(s, canvas, "CoinsBadge", kTopRight, {-220.f, -85.f}, {360.f, 100.f});
  Label(s, badge, "Caption", "COINS", {0.f, 0.5f}, {85.f, 0.f}, {150.f, 80.f}, 34.f);
  Text& coin = Label(s, badge, "coin", "0", {1.f, 0.5f}, {-105.f, 0.f}, {200.f, 80.f}, 48.f,
                     TextAlign::MiddleRight, c::kGold);
  SceneObject& earned =
      Panel(s, canvas, "EarnedPanel", kBottomLeft, {230.f, 110.f}, {380.f, 110.f});
  Label(s, earned, "Caption", "EARNED", {0.5f, 1.f}, {0.f, -28.f}, {360.f, 44.f}, 30.f);
  Text& coin2 = Label(s, earned, "coin2", "0", {0.5f, 0.f}, {0.f, 36.f}, {360.f, 60.f}, 50.f,
                      TextAlign::MiddleCenter, c::kGold);
  SceneObject& fpsObject = s.CreateObject("Fps");
  Fps& fps = fpsObject.Add<Fps>();
  fps.coin = &coin;
  fps.coin2 = &coin2;

  SceneObject& grid = s.CreateObject("Levels", &canvas);
  grid.Add<UiRect>().Stretch();
  // Rounds up, so that a part-filled last row counts: 20 levels give 24 / 5 = 4 rows, 21 would
  // give 5.
  const int rows = (LevelSetMenu::kLevelCount + kColumns - 1) / kColumns;
  for (int n = 1; n <= LevelSetMenu::kLevelCount; ++n) {
    const int col = (n - 1) % kColumns, row = (n - 1) / kColumns;
    // Centres the grid on x = 0 and kGridCentreY, with row 0 on top. With 4 rows, level 1 lands at
    // (-400, 257.5) and level 20 at (400, -177.5).
    const Vec2 at{(static_cast<float>(col) - (kColumns - 1) * 0.5f) * kCell.x,
                  kGridCentreY + ((rows - 1) * 0.5f - static_cast<float>(row)) * kCell.y};
    // No target is passed, so PushButton binds nothing; the handler added next carries the level's
    // number, which lets all the buttons share SelectLevel.
    Button& b = PushButton(s, grid, "Level" + std::to_string(n), std::to_string(n), kCentre, at,
                           kLevelButton, nullptr, {});
    b.AddHandler(menuObject, "SelectLevel", HandlerArg{n});
    // Indexed by level number, so slot 0 is not filled here.
    menu.levelButtons[static_cast<std::size_t>(n)] = &b;
  }

  Button& play = PushButton(s, canvas, "PlayButton", "PLAY", kBottom, {0.f, 110.f}, {620.f, 130.f},
                            &menuObject, "Play", c::kButtonGreen, "accept");
  menu.playButton = &play;
  // PushButton makes the "Text" child only for a caption that is not empty, so PLAY must keep one
  // for this lookup.
  menu.playText = play.object().FindChild("Text")->Get<Text>();

  // Order 10 covers both the menu (0) and the band of tips (1) when the overlay is switched on.
  SceneObject& overlay = ScreenCanvas(s, "LoadingCanvas", 10);
  Backdrop(s, overlay, "Shade", {0.f, 0.f, 0.f, 0.85f});
  Label(s, overlay, "Text", "LOADING...", kCentre, {0.f, 0.f}, {800.f, 120.f}, 70.f);
  overlay.SetActive(false);
  menu.loading = &overlay;

  SceneObject& music = s.CreateObject("Music");
  AudioSource& a = music.Add<AudioSource>(ClipLibrary::Get("music"));
  a.loop = true;
  a.volume = 0.3f;

  BuildMenuEffects(s);
}

}  // namespace pc
