// The menu of the kill-count level set: its widgets and their handlers, the counter it
// shows, which levels it offers, the scene loads its buttons start, and its layout on a
// 16:9 and a phone-shaped screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/gameplay/flow/Fps.hpp"
#include "game/gameplay/flow/LevelsOyun.hpp"
#include "tests/scenes/menu/MenuWorld.hpp"

namespace pc {
namespace {

using test::MenuWorld;

struct MenuTest : MenuWorld {
  LevelSetMenu& menu() const { return *At("LevelSetMenu").Get<LevelSetMenu>(); }
  Button& button(const std::string& path) const { return *At("MenuCanvas/" + path).Get<Button>(); }
  bool loadingShown() const { return At("LoadingCanvas").activeSelf(); }
  std::string playCaption() const { return TextAt("MenuCanvas/PlayButton/Text"); }
  // A press and release at the widget's centre, a frame each, as a finger would.
  void Tap(const std::string& path) {
    const Vec2 at = At(path).Get<UiRect>()->ScreenBox().center();
    input->PointerDown(kMousePointerId, at);
    Step(1);
    input->PointerUp(kMousePointerId, at);
    Step(1);
  }
};

TEST_F(MenuTest, EveryButtonIsBoundToAHandlerItsTargetHas) {
  Load("Menu");
  std::vector<Button*> buttons = At("MenuCanvas").GetAllInChildren<Button>(true);
  ASSERT_EQ(buttons.size(), 22u) << "twenty levels, play and garage";
  for (Button* b : buttons) {
    ASSERT_FALSE(b->handlers.entries().empty()) << b->object().Path();
    for (const HandlerBinding& h : b->handlers.entries()) {
      ASSERT_TRUE(h.target) << b->object().Path();
      bool found = false;
      for (const auto& c : h.target->components()) found = found || c->HasHandler(h.handler);
      EXPECT_TRUE(found) << b->object().Path() << " -> " << h.handler;
    }
  }
  for (int n = 1; n <= LevelSetMenu::kLevelCount; ++n) {
    const auto& e = button("Levels/Level" + std::to_string(n)).handlers.entries();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].handler, "SelectLevel");
    EXPECT_EQ(std::get<int>(e[0].arg), n);
    EXPECT_EQ(menu().levelButtons[static_cast<std::size_t>(n)].get(),
              &button("Levels/Level" + std::to_string(n)));
  }
  EXPECT_EQ(button("PlayButton").handlers.entries()[0].handler, "Play");
  EXPECT_EQ(button("GarageButton").handlers.entries()[0].handler, "Garage");
  EXPECT_FALSE(loadingShown());
}

TEST_F(MenuTest, ShowsTheCountersCoinsInBothLabelsAndNotTheCoinBalance) {
  store.SetInt(keys::kCoins, 2800);
  store.SetInt(keys::kCoin, 99);
  Load("Menu");
  const Fps* fps = At("Fps").Get<Fps>();
  ASSERT_TRUE(fps && fps->coin && fps->coin2);
  EXPECT_EQ(fps->coin->text(), "2800");
  EXPECT_EQ(fps->coin2->text(), "2800");
  EXPECT_EQ(fps->coin.get(), At("MenuCanvas/CoinsBadge/coin").Get<Text>());
  EXPECT_EQ(fps->coin2.get(), At("MenuCanvas/EarnedPanel/coin2").Get<Text>());
}

// What the menu offers for the stored progress, and which level the level set itself sets
// up for the same values (it is run on an empty stand-in of the level scene).
struct OfferCase {
  int levelsNew, levelSec;
  int next;     // the level played by PLAY (21: the set is done)
  int reached;  // the last level button that can be pressed
};

class MenuOfferTest : public MenuTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(MenuOfferTest, OffersTheLevelTheLevelSetWillSetUp) {
  const OfferCase& c = GetParam();
  Progress(c.levelsNew, c.levelSec);
  Load("Menu");
  EXPECT_EQ(menu().NextLevel(c.levelsNew, c.levelSec), c.next);
  if (c.next <= LevelSetMenu::kLevelCount) {
    EXPECT_EQ(playCaption(), "PLAY MISSION " + std::to_string(c.next));
    EXPECT_TRUE(button("PlayButton").interactable());
  } else {
    EXPECT_EQ(playCaption(), "ALL MISSIONS DONE");
    EXPECT_FALSE(button("PlayButton").interactable());
  }
  for (int n = 1; n <= LevelSetMenu::kLevelCount; ++n)
    EXPECT_EQ(button("Levels/Level" + std::to_string(n)).interactable(), n <= c.reached) << n;

  // The level set on a bare scene with the same store values agrees.
  int setUp = -1;
  engine.RegisterScene("Bare", [&](Scene& s) {
    LevelsOyun& set = s.CreateObject("LevelSet").Add<LevelsOyun>();
    for (int n = 1; n <= LevelsOyun::kLevelCount; ++n) {
      SceneObject& lv = s.CreateObject("Level" + std::to_string(n));
      lv.SetActive(false);
      set.Level[static_cast<std::size_t>(n)] = &lv;
    }
  });
  engine.RegisterScene("Menu", [](Scene& s) { s.CreateObject("MenuStandIn"); });
  Load("Bare");
  if (engine.activeSceneName() == "Bare") {
    for (int n = 1; n <= LevelsOyun::kLevelCount && setUp < 0; ++n)
      if (At("Level" + std::to_string(n)).activeSelf()) setUp = n;
  } else {
    setUp = LevelSetMenu::kLevelCount + 1;  // it went back to the menu
  }
  EXPECT_EQ(setUp, c.next);
}

INSTANTIATE_TEST_SUITE_P(Progress, MenuOfferTest,
                         ::testing::Values(OfferCase{0, 0, 1, 1},  // first visit
                                           OfferCase{1, 0, 1, 1},
                                           OfferCase{2, 1, 1, 2},  // level 1 is replayed once
                                           OfferCase{7, 6, 6, 7},
                                           OfferCase{7, 3, 3, 7},  // a replay from level 3
                                           OfferCase{20, 19, 19, 20}, OfferCase{21, 20, 20, 20},
                                           OfferCase{21, 21, 21, 20},  // the set is done
                                           OfferCase{40, 0, 21, 20}));

TEST_F(MenuTest, ALevelButtonReplaysFromThatLevelAndLoadsTheLevelSceneBehindTheOverlay) {
  Progress(9, 8);
  engine.RegisterScene(kMenuLevelScene, [](Scene& s) { s.CreateObject("LevelStandIn"); });
  Load("Menu");
  Tap("MenuCanvas/Levels/Level3");
  EXPECT_EQ(store.GetInt(keys::kLevelSec), 3);
  EXPECT_EQ(store.GetInt(keys::kLevelsNew), 9) << "the furthest level reached stays";
  EXPECT_TRUE(loadingShown());
  ASSERT_TRUE(StepUntil([&] { return engine.activeSceneName() == kMenuLevelScene; }, 2.f));
}

TEST_F(MenuTest, LockedLevelsAndPressesDuringTheLoadDoNothing) {
  Progress(4, 3);
  engine.RegisterScene(kMenuLevelScene, [](Scene& s) { s.CreateObject("LevelStandIn"); });
  Load("Menu");
  Tap("MenuCanvas/Levels/Level5");
  menu().SelectLevel(12);  // as an automation script would, past the lock
  menu().SelectLevel(0);
  EXPECT_EQ(store.GetInt(keys::kLevelSec), 3);
  EXPECT_FALSE(loadingShown());

  menu().Play();
  menu().SelectLevel(2);
  menu().Garage();
  EXPECT_EQ(store.GetInt(keys::kLevelSec), 3) << "a load has started";
  ASSERT_TRUE(StepUntil([&] { return engine.activeSceneName() == kMenuLevelScene; }, 2.f));
  Step(5);
  EXPECT_EQ(engine.activeSceneName(), kMenuLevelScene);
  EXPECT_EQ(garageLoads, 0);
}

TEST_F(MenuTest, TheGarageButtonGoesBackToTheGarage) {
  Load("Menu");
  engine.time().timeScale = 0.f;
  Tap("MenuCanvas/GarageButton");
  EXPECT_EQ(engine.time().timeScale, 1.f);
  ASSERT_TRUE(StepUntil([&] { return engine.activeSceneName() == "Garage"; }, 2.f));
  EXPECT_EQ(garageLoads, 1);
}

// Every widget lies on the screen, and no two buttons, nor a button and a label outside
// it, overlap.
class MenuLayoutTest : public MenuTest, public ::testing::WithParamInterface<Vec2> {};

bool Overlap(const UiBox& a, const UiBox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_P(MenuLayoutTest, FitsTheScreenWithoutOverlaps) {
  screen.size = GetParam();
  Load("Menu");
  SceneObject& canvas = At("MenuCanvas");
  struct Placed {
    std::string path;
    UiBox box;
    SceneObject* owner;  // the button a widget belongs to, else itself
  };
  std::vector<Placed> placed;
  for (UiRect* r : canvas.GetAllInChildren<UiRect>(false)) {
    SceneObject& o = r->object();
    if (&o == &canvas || o.name() == "Background" || o.name() == "Levels") continue;
    const UiBox b = r->ScreenBox();
    EXPECT_GE(b.min.x, 0.f) << o.Path();
    EXPECT_GE(b.min.y, 0.f) << o.Path();
    EXPECT_LE(b.max.x, screen.size.x) << o.Path();
    EXPECT_LE(b.max.y, screen.size.y) << o.Path();
    SceneObject* owner = &o;
    for (SceneObject* p = &o; p; p = p->parent())
      if (p->Get<Button>() || p->name() == "CoinsBadge" || p->name() == "EarnedPanel") owner = p;
    placed.push_back({o.Path(), b, owner});
  }
  ASSERT_FALSE(placed.empty());
  for (std::size_t i = 0; i < placed.size(); ++i)
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      if (placed[i].owner == placed[j].owner) continue;
      EXPECT_FALSE(Overlap(placed[i].box, placed[j].box))
          << placed[i].path << " and " << placed[j].path;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayoutTest,
                         ::testing::Values(Vec2(1920.f, 1080.f), Vec2(1280.f, 720.f),
                                           Vec2(2340.f, 1080.f), Vec2(2400.f, 1080.f)));

}  // namespace
}  // namespace pc
