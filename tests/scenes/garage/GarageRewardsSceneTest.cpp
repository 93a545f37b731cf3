// The daily rewards and the free-coin tasks as the garage builds them, played by finger,
// keys and controller on a fake UTC clock and the recording link opener.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Platform.hpp"
#include "engine/device/LinkOpener.hpp"
#include "engine/device/UtcClock.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Links.hpp"
#include "scenes/garage/GarageScene.hpp"
#include "tests/scenes/kit/UiTestSupport.hpp"

namespace pc {
namespace {

using namespace std::chrono_literals;
// One step of the 60-a-second frame loop; Frames(n) multiplies it, so 60 frames are one second of
// game time.
constexpr double kFrame = 1.0 / 60.0;

// The screen size the engine asks for. It is a plain member so that a layout test can change it
// before Open.
struct Screen final : ScreenInfo {
  Vec2 size{1920.f, 1080.f};
  Vec2 ScreenSize() const override { return size; }
};

// Member order matters here. The engine is given bare pointers to screen, clock, links and store,
// so these are declared before it and destroyed after it; systems is built on the engine and goes
// first.
struct GarageRewardsTest : ::testing::Test {
  Screen screen;
  MemoryStore store;
  // Starts at 08:00 UTC on 1 May 2026 and moves only when a test calls Advance; running frames
  // does not move it.
  FakeUtcClock clock{std::chrono::sys_days{std::chrono::year{2026} / 5 / 1} + 8h};
  FakeLinkOpener links;
  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kInputSystem | kEventSystem});
  // Bound to the pointer inside systems, so it has to be declared after it.
  std::unique_ptr<InputSystem>& input = systems.input;

  GarageRewardsTest() {
    engine.SetService<ScreenInfo>(&screen);
    engine.SetService<UtcClock>(&clock);
    engine.SetService<LinkOpener>(&links);
    engine.SetStore(&store);
    engine.RegisterScene("Garage", BuildGarageScene);
    engine.RegisterScene("Oyun", [](Scene& s) { s.CreateObject("GameplayStandIn"); });
    store.SetInt(keys::kIlkDefaCoin, 1);  // a returning player with no coins yet
  }
  // The scene is switched in at the end of the first frame; the second gives its components their
  // first frame.
  void Open() {
    engine.LoadScene("Garage");
    Frames(2);
  }
  void Frames(int n) { engine.RunFrames(n, kFrame); }

  // Finds inactive objects too, so a test can ask about a closed panel. A wrong path throws with
  // its name instead of giving a null to dereference.
  SceneObject& At(const std::string& path) const {
    SceneObject* o = engine.FindByPathIncludingInactive(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  bool shown(const std::string& path) const { return At(path).activeInHierarchy(); }
  std::string text(const std::string& path) const { return At(path).Get<Text>()->text(); }
  // Presses a point on the screen, not the widget itself, so whatever lies on top there takes the
  // press. The point is measured once, and the press and the release get a frame each.
  void Tap(const std::string& path) {
    const Vec2 at = At(path).Get<UiRect>()->ScreenBox().center();
    input->PointerDown(kMousePointerId, at);
    Frames(1);
    input->PointerUp(kMousePointerId, at);
    Frames(1);
  }
  void PressKey(const char* key) {
    input->KeyDown(key);
    Frames(1);
    input->KeyUp(key);
    Frames(1);
  }
  // The controller is plugged in before its first button and only once per test, which plugged_
  // remembers.
  void PressButton(SDL_GameControllerButton button) {
    if (!plugged_) test::ControllerEvent(*input, SDL_CONTROLLERDEVICEADDED, 0);
    plugged_ = true;
    test::ControllerEvent(*input, SDL_CONTROLLERBUTTONDOWN, button);
    Frames(1);
    test::ControllerEvent(*input, SDL_CONTROLLERBUTTONUP, button);
    Frames(1);
  }
  // Reads the stored coins, not the label; the two can differ for a while, as the free-coin test
  // shows.
  int balance() const { return store.GetInt(keys::kCoin, 0); }
  bool plugged_ = false;
};

// These paths are plain character pointers, which cannot be added to a literal; that is why the
// tests wrap the second part in std::string.
constexpr const char* kDaily = "GarageCanvas/DailyReward/Panel";
constexpr const char* kFree = "GarageCanvas/FreeCoins/Panel";
constexpr const char* kDailyButton = "GarageSideButtons/DailyRewardButton";
constexpr const char* kFreeButton = "GarageSideButtons/FreeCoinsButton";
constexpr const char* kBalance = "GarageCanvas/Balance/coinText";

TEST_F(GarageRewardsTest, AFingerClaimsDayOneSeesTheCountdownAndClaimsDayTwoADayLater) {
  Open();
  EXPECT_TRUE(shown(kDailyButton + std::string("/Badge"))) << "a reward waits";
  EXPECT_FALSE(shown(kDaily));
  Tap(kDailyButton);
  ASSERT_TRUE(shown(kDaily));
  EXPECT_EQ(text(kDaily + std::string("/Window/Countdown")), "Rewards Ready!");
  EXPECT_EQ(text(kDaily + std::string("/Window/Day1/Day")), "DAY 1");

  // Tried before day one is claimed, so a press that did pay would show as coins in a balance that
  // is still 0.
  Tap(kDaily + std::string("/Window/Day2"));
  EXPECT_EQ(balance(), 0) << "a day that is not due takes no press";
  Tap(kDaily + std::string("/Window/Day1"));
  EXPECT_EQ(balance(), 100);
  EXPECT_EQ(text(kBalance), "100") << "the garage's balance rises";
  ASSERT_TRUE(shown(kDaily + std::string("/RewardPopup")));
  EXPECT_EQ(text(kDaily + std::string("/RewardPopup/Window/Text")),
            "Good job, come back tomorrow and get your reward!");
  Tap(kDaily + std::string("/RewardPopup/Window/Ok"));
  EXPECT_FALSE(shown(kDaily + std::string("/RewardPopup")));
  EXPECT_TRUE(shown(kDaily + std::string("/Window/Day1/Collected")));
  // Closing the pop-up took two frames, yet the full day is still left, because the countdown
  // follows the clock service and not the frames.
  EXPECT_EQ(text(kDaily + std::string("/Window/Countdown")), "24:00:00");
  clock.Advance(1s);
  Frames(1);
  EXPECT_EQ(text(kDaily + std::string("/Window/Countdown")), "23:59:59");
  EXPECT_FALSE(shown(kDailyButton + std::string("/Badge")));

  Tap(kDaily + std::string("/Window/Close"));
  EXPECT_FALSE(shown(kDaily));
  // With the second added above, 24 hours and 1 second have passed since the claim, so day two is
  // due.
  clock.Advance(24h);
  Frames(1);
  EXPECT_TRUE(shown(kDailyButton + std::string("/Badge"))) << "the badge tells of the next day";
  Tap(kDailyButton);
  Tap(kDaily + std::string("/Window/Day2"));
  // Day one paid 100 and day two pays 150.
  EXPECT_EQ(balance(), 250);
}

TEST_F(GarageRewardsTest, KeysAndTheControllerOpenClaimAndCloseTheDailyRewards) {
  Open();
  PressKey("G");
  ASSERT_TRUE(shown(kDaily));
  // In the garage this key starts a mode, which would be stored under kStartGO; the default of 0
  // stands for a key never written.
  PressKey("1");
  EXPECT_NE(store.GetInt(keys::kStartGO, 0), 1) << "the garage's keys rest behind the panel";
  PressKey("Return");
  EXPECT_EQ(balance(), 100) << "Enter claims the day that is due";
  PressKey("Return");
  EXPECT_FALSE(shown(kDaily + std::string("/RewardPopup"))) << "and then closes the pop-up";
  EXPECT_EQ(balance(), 100);
  PressKey("Escape");
  EXPECT_FALSE(shown(kDaily));
  EXPECT_FALSE(shown("GarageCanvas/QuitQuestion")) << "Escape closed the panel only";

  // Exactly 24 hours after the claim, with no second to spare: the next day is already due at that
  // moment.
  clock.Advance(24h);
  PressButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_TRUE(shown(kDaily));
  PressButton(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(balance(), 250);
  // The first A claimed the day and brought up the pop-up; this one closes it, so that START
  // reaches the panel.
  PressButton(SDL_CONTROLLER_BUTTON_A);
  PressButton(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(shown(kDaily));
}

TEST_F(GarageRewardsTest, AFreeCoinTaskOpensItsPageAndTheBalanceRisesWhenThePlayerIsBack) {
  Open();
  EXPECT_TRUE(shown(kFreeButton + std::string("/Badge")));
  Tap(kFreeButton);
  ASSERT_TRUE(shown(kFree));
  EXPECT_EQ(text(kFree + std::string("/Window/Task1/Title")), "SUGGESTION");
  EXPECT_EQ(text(kFree + std::string("/Window/Task1/Coins")), "+20,000");
  Tap(kFree + std::string("/Window/Task1/Button"));
  // The coins are stored at the tap, while the label checked below still reads 0 and catches up
  // about two seconds later.
  EXPECT_EQ(balance(), 20000);
  ASSERT_EQ(links.requests().size(), 1u);
  EXPECT_EQ(links.requests()[0].url, LinkAddress(LinkSetting::RatingTask));
  EXPECT_EQ(text(kBalance), "0");
  Frames(125);  // a little over two seconds
  EXPECT_EQ(text(kBalance), "20,000");
  EXPECT_TRUE(shown(kFree + std::string("/Window/Task1/Button/Tick")));
  EXPECT_FALSE(shown(kFree + std::string("/Window/Task1/Button/Text")));

  PressKey("2");
  // 20,000 from the first task and 15,000 from the second.
  EXPECT_EQ(balance(), 35000) << "the number keys do the tasks";
  Frames(125);
  // The badge goes although the third task is still open; that one pays its 10,000 further down.
  EXPECT_FALSE(shown(kFreeButton + std::string("/Badge"))) << "the first two tasks are done";
  PressKey("Escape");
  EXPECT_FALSE(shown(kFree));

  PressButton(SDL_CONTROLLER_BUTTON_BACK);
  ASSERT_TRUE(shown(kFree));
  PressButton(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(balance(), 45000) << "B does the third";
  PressButton(SDL_CONTROLLER_BUTTON_X);
  EXPECT_EQ(balance(), 45000) << "a done task is not paid again";
  // Three tasks, three pages: the repeated press opened no link either.
  EXPECT_EQ(links.requests().size(), 3u);
  PressButton(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(shown(kFree));
  EXPECT_NE(store.GetInt(keys::kStartGO, 0), 1);
}

TEST_F(GarageRewardsTest, ADoneCalendarTakesItsButtonAwayAndTheOthersStay) {
  // Stored before Open, so the garage is built with the calendar already finished.
  store.SetInt(keys::kRewardDay, 14);
  Open();
  // The button is hidden rather than missing, since At would throw on a path that does not exist.
  EXPECT_FALSE(shown(kDailyButton));
  EXPECT_FALSE(shown("GarageCanvas/DailyReward"));
  EXPECT_TRUE(shown(kFreeButton));
  PressKey("G");
  EXPECT_FALSE(shown("GarageCanvas/DailyReward"));
}

// On desktop-, phone- and tablet-shaped screens: the side buttons with their badges lie on
// the screen and clear of everything the garage draws; each panel's window fits the screen
// with its parts apart.
struct GarageRewardsLayoutTest : GarageRewardsTest, ::testing::WithParamInterface<Vec2> {};

TEST_P(GarageRewardsLayoutTest, TheSideButtonsKeepClearOfTheGarageAndThePanelsFit) {
  // Has to come before Open, so that the scene is laid out for this screen from the start.
  screen.size = GetParam();
  Open();
  for (const char* state : {"owned", "for sale"}) {
    SCOPED_TRACE(state);
    // The store holds no bought car, so one step from the free car shows one for sale, with its
    // lock and buy button drawn.
    if (std::string(state) == "for sale") Tap("GarageCanvas/Next");
    std::vector<test::Drawn> drawn;
    test::CollectDrawn(At("GarageCanvas"), drawn);
    std::vector<test::Drawn> side;
    test::CollectDrawn(At("GarageSideButtons"), side);
    // One entry for each of the two buttons; this must hold before side[0] and side[1] are read
    // below.
    ASSERT_EQ(side.size(), 2u);
    for (const test::Drawn& s : side) {
      EXPECT_TRUE(test::Inside(s.box, screen.size)) << s.path;
      for (const test::Drawn& d : drawn)
        EXPECT_TRUE(test::Apart(s.box, d.box)) << s.path << " overlaps " << d.path;
    }
    EXPECT_TRUE(test::Apart(side[0].box, side[1].box));
  }
  for (const std::string& window : {kDaily + std::string("/Window"), kFree + std::string("/Window"),
                                    kDaily + std::string("/RewardPopup/Window")}) {
    SCOPED_TRACE(window);
    At(window).parent()->SetActive(true);
    // The pop-up sits inside the daily panel, which the first round of this loop switched off
    // again. Its own parent alone would leave it hidden.
    if (window.find("RewardPopup") != std::string::npos) At(kDaily).SetActive(true);
    std::vector<test::Drawn> drawn;
    test::CollectDrawn(At(window), drawn);
    // Keeps the pair check below from passing on an empty list.
    ASSERT_GE(drawn.size(), 2u);
    UiBox box = At(window).Get<UiRect>()->ScreenBox();
    EXPECT_TRUE(test::Inside(box, screen.size));
    for (std::size_t i = 0; i < drawn.size(); ++i)
      for (std::size_t j = i + 1; j < drawn.size(); ++j)
        EXPECT_TRUE(test::Apart(drawn[i].box, drawn[j].box))
            << drawn[i].path << " overlaps " << drawn[j].path;
    At(window).parent()->SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, GarageRewardsLayoutTest,
                         ::testing::Values(Vec2(1920.f, 1080.f), Vec2(2340.f, 1080.f),
                                           Vec2(1280.f, 960.f), Vec2(1280.f, 720.f),
                                           Vec2(2400.f, 1080.f)),
                         [](const auto& info) {
                           // Gives names such as 1920x1080; a test name may hold only letters,
                           // digits and underscores, so the sizes are cut to whole numbers.
                           return std::to_string(int(info.param.x)) + "x" +
                                  std::to_string(int(info.param.y));
                         });

}  // namespace
}  // namespace pc
