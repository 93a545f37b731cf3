// The menus' effects where the garage and the level-set menu put them, on desktop- and
// phone-shaped screens: the stripes sweep inside their buttons without taking a press from
// them, and the band of tips keeps to the bottom edge, clear of every other widget.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Platform.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/core/Keys.hpp"
#include "game/menu/ButtonStripeEffect.hpp"
#include "game/menu/KayanYazi.hpp"
#include "game/menu/RandomImageSelector.hpp"
#include "scenes/garage/GarageScene.hpp"
#include "scenes/menu/MenuScene.hpp"
#include "tests/scenes/kit/UiTestSupport.hpp"

namespace pc {
namespace {

constexpr double kFrame = 0.02;

struct Screen final : ScreenInfo {
  Vec2 size{1920.f, 1080.f};
  Vec2 ScreenSize() const override { return size; }
};

struct MenuEffectsSceneTest : ::testing::TestWithParam<Vec2> {
  Screen screen;
  MemoryStore store;
  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kInputSystem | kEventSystem});
  std::unique_ptr<InputSystem>& input = systems.input;

  MenuEffectsSceneTest() {
    screen.size = GetParam();
    engine.SetService<ScreenInfo>(&screen);
    engine.SetStore(&store);
    engine.RegisterScene("Garage", BuildGarageScene);
    engine.RegisterScene("Menu", BuildMenuScene);
    engine.RegisterScene("Oyun", [](Scene& s) { s.CreateObject("GameplayStandIn"); });
    engine.RegisterScene("MenuLevels", [](Scene& s) { s.CreateObject("LevelsStandIn"); });
    store.SetInt(keys::kIlkDefaCoin, 1);  // a returning player
    store.SetInt(keys::kIlkDefaSaveField, 1);
  }
  void Open(const char* scene) {
    engine.LoadScene(scene);
    Frames(2);
  }
  void Frames(int n) { engine.RunFrames(n, kFrame); }
  SceneObject& At(const std::string& path) const {
    SceneObject* o = engine.FindByPathIncludingInactive(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  UiBox Box(const std::string& path) const { return At(path).Get<UiRect>()->ScreenBox(); }

  // Through a whole sweep, frame by frame: the stripe shows, stays inside its button, and
  // reaches both ends of it.
  void SweepsInside(const std::string& button) {
    SCOPED_TRACE(button);
    const ButtonStripeEffect* effect = At(button).Get<ButtonStripeEffect>();
    ASSERT_NE(effect, nullptr);
    const UiBox outer = Box(button);
    float left = 1e9f, right = -1e9f;
    bool shown = false;
    // The first sweep starts 3 s after the start and lasts under 2 s.
    for (int i = 0; i < static_cast<int>(5.0 / kFrame); ++i) {
      Frames(1);
      if (!effect->stripeShown()) continue;
      shown = true;
      const UiBox stripe = Box(button + "/Stripe");
      EXPECT_GE(stripe.min.x, outer.min.x);
      EXPECT_LE(stripe.max.x, outer.max.x);
      EXPECT_GE(stripe.min.y, outer.min.y);
      EXPECT_LE(stripe.max.y, outer.max.y);
      left = std::min(left, stripe.min.x);
      right = std::max(right, stripe.max.x);
    }
    EXPECT_TRUE(shown) << "a sweep within three seconds";
    EXPECT_LT(left - outer.min.x, 0.1f * outer.size().x) << "from its left edge";
    EXPECT_LT(outer.max.x - right, 0.2f * outer.size().x) << "to its right edge";
  }

  // The band spans the bottom of the screen, and every widget of `canvas` (but its backdrop)
  // stays above it.
  void BandClearOf(const std::string& band, const std::string& canvas) {
    const UiBox b = Box(band);
    EXPECT_NEAR(b.min.x, 0.f, 1e-3f);
    EXPECT_NEAR(b.max.x, screen.size.x, 1e-3f);
    EXPECT_NEAR(b.max.y, screen.size.y, 1e-3f) << "on the bottom edge";
    std::vector<test::Drawn> drawn;
    test::CollectDrawn(At(canvas), drawn);
    ASSERT_GE(drawn.size(), 5u);
    for (const test::Drawn& d : drawn) {
      if (d.path.ends_with("/Background")) continue;
      EXPECT_TRUE(test::Apart(d.box, b)) << d.path;
    }
  }

  // The line moves right to left, and its text lies inside the band's height.
  void Scrolls(const std::string& band) {
    const UiBox b = Box(band);
    const UiBox line = Box(band + "/Text");
    EXPECT_GE(line.min.y, b.min.y);
    EXPECT_LE(line.max.y, b.max.y);
    const KayanYazi* scroller = At(band).Get<KayanYazi>();
    ASSERT_NE(scroller, nullptr);
    EXPECT_LT(scroller->end(), -line.size().x) << "starts over only once off the left edge";
    const float before = line.min.x;
    Frames(50);
    EXPECT_LT(Box(band + "/Text").min.x, before - 10.f);
  }
};

TEST_P(MenuEffectsSceneTest, TheGaragesModeButtonsShineAndItsTipsScrollUnderThem) {
  Open("Garage");
  for (const char* b : {"FreeDrive", "Missions", "Parking"})
    SweepsInside("GarageCanvas/" + std::string(b));
  BandClearOf("GarageTips/Tips", "GarageCanvas");
  Scrolls("GarageTips/Tips");
}

TEST_P(MenuEffectsSceneTest, TheLevelSetMenuShinesOnPlayScrollsItsTipsAndPicksASky) {
  Open("Menu");
  const RandomImageSelector* sky = At("MenuCanvas/Background").Get<RandomImageSelector>();
  ASSERT_NE(sky, nullptr);
  EXPECT_GE(sky->chosen(), 0) << "a sky at the start";
  SweepsInside("MenuCanvas/PlayButton");
  BandClearOf("MenuTips/Tips", "MenuCanvas");
  Scrolls("MenuTips/Tips");
}

TEST_P(MenuEffectsSceneTest, APressOnTheStripeStartsTheMode) {
  Open("Garage");
  const ButtonStripeEffect* effect = At("GarageCanvas/Missions").Get<ButtonStripeEffect>();
  ASSERT_NE(effect, nullptr);
  for (int i = 0; i < 200 && !effect->stripeShown(); ++i) Frames(1);
  ASSERT_TRUE(effect->stripeShown());
  const Vec2 at = Box("GarageCanvas/Missions/Stripe").center();
  input->PointerDown(kMousePointerId, at);
  Frames(1);
  input->PointerUp(kMousePointerId, at);
  Frames(1);
  EXPECT_EQ(store.GetInt(keys::kStartGO, 0), keys::kModeCheckpoint);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuEffectsSceneTest,
                         ::testing::Values(Vec2(1920.f, 1080.f), Vec2(2340.f, 1080.f),
                                           Vec2(1280.f, 720.f), Vec2(1280.f, 960.f)));

}  // namespace
}  // namespace pc
