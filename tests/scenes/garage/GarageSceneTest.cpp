/*
 * Plays the garage scene from the outside, by pointer, keys and controller, and checks what a
 * player would see, hear and find saved. The fixture builds an engine with a memory store, loads
 * the scene and feeds gestures into the input system, running frames so that they take effect.
 * Tests then read widgets by their path, keys from the store and sounds from the capture backend.
 * What a visit depends on, such as coins, bought cars or the screen size, is set before the scene
 * is loaded. The store outlives a scene load, so loading the garage again plays a later visit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Platform.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/core/Keys.hpp"
#include "game/garage/Garage.hpp"
#include "game/garage/Showroom.hpp"
#include "scenes/garage/GarageRoom.hpp"
#include "scenes/garage/GarageScene.hpp"
#include "tests/scenes/kit/UiTestSupport.hpp"

namespace pc {
namespace {

// The fixed step of every frame here, so that waiting times can be counted in frames.
constexpr double kFrame = 1.0 / 60.0;

// The rewards tests have a type of the same name; the unnamed namespace keeps the two apart when
// both are linked into one program.
struct Screen final : ScreenInfo {
  Vec2 size{1920.f, 1080.f};
  Vec2 ScreenSize() const override { return size; }
};

// The garage as the game runs it: input and UI events from pointer gestures, sounds on
// the capture backend, a memory store, and a stand-in gameplay scene to load.
struct GarageSceneTest : ::testing::Test {
  Screen screen;
  MemoryStore store;
  // Declared after screen and store, which it is given as bare pointers, so that it is destroyed
  // before them.
  Engine engine;
  // Input, widget events and audio, from the one installer.
  EngineSystemSet systems =
      InstallEngineSystems(engine, {.systems = kInputSystem | kEventSystem | kAudioSystem,
                                    .audioBackend = AudioBackend::Capture});
  // These three are bound to the pointers inside systems and must stay below it, since members are
  // set up in the order of declaration.
  std::unique_ptr<InputSystem>& input = systems.input;
  std::unique_ptr<EventSystem>& events = systems.events;
  std::unique_ptr<AudioSystem>& audio = systems.audio;

  GarageSceneTest() {
    engine.SetService<ScreenInfo>(&screen);
    engine.SetStore(&store);
    engine.RegisterScene("Garage", BuildGarageScene);
    // Takes the place of the gameplay scene with a single named object, by which the mode test
    // knows that the load went through.
    engine.RegisterScene("Oyun", [](Scene& s) { s.CreateObject("GameplayStandIn"); });
  }

  // A returning player: the first-run reset of the balance is behind them.
  void Returning(int coins) {
    store.SetInt(keys::kIlkDefaCoin, 1);
    store.SetInt(keys::kCoin, coins);
  }
  // Two frames: the scene is switched in at the end of the first, and its components have their
  // first frame in the second.
  void Open() {
    engine.LoadScene("Garage");
    Frames(2);
  }
  void Frames(int n) { engine.RunFrames(n, kFrame); }

  // Also returns inactive objects, which the tests need to measure or question hidden widgets. A
  // path that leads nowhere throws and names itself.
  SceneObject& At(const std::string& path) const {
    SceneObject* o = engine.FindByPathIncludingInactive(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  // Looked up on each call, so after a second load it gives the component of the new scene.
  Garage& garage() const { return *At("Garage").Get<Garage>(); }
  Showroom& showroom() const { return *At("Showroom").Get<Showroom>(); }
  SceneObject& ui(const std::string& path) const { return At("GarageCanvas/" + path); }
  std::string text(const std::string& path) const { return ui(path).Get<Text>()->text(); }
  // True only if the widget and all its parents are active, so a part of a closed dialog counts as
  // hidden.
  bool shown(const std::string& path) const { return ui(path).activeInHierarchy(); }

  // A press and release at the widget's centre, a frame each, as a finger would.
  void Tap(const std::string& path) {
    const Vec2 at = ui(path).Get<UiRect>()->ScreenBox().center();
    input->PointerDown(kMousePointerId, at);
    Frames(1);
    input->PointerUp(kMousePointerId, at);
    Frames(1);
  }

  // Returns names, not indexes. The models are named from car1, while the catalogue, selectCar and
  // the store count from 0: the model car2 is catalogue entry 1.
  std::vector<std::string> ActiveCars() const {
    std::vector<std::string> out;
    for (int i = 1; i <= kCarCount; ++i) {
      SceneObject& car = At("Showroom3D/Turntable/Cars/car" + std::to_string(i));
      if (car.activeInHierarchy()) out.push_back(car.name());
    }
    return out;
  }
  // Counts every start of the clip so far in the test, so a check on a single press has to compare
  // with the count before it.
  std::size_t Played(std::string_view clip) const {
    return audio->Events(AudioEventKind::Play, clip).size();
  }

  void PressKey(const char* key) {
    input->KeyDown(key);
    Frames(1);
    input->KeyUp(key);
    Frames(1);
  }
  // The first call also plugs the controller in; controllerPlugged_ keeps later calls from adding
  // it again.
  void PressButton(SDL_GameControllerButton button) {
    if (!controllerPlugged_) test::ControllerEvent(*input, SDL_CONTROLLERDEVICEADDED, 0);
    controllerPlugged_ = true;
    test::ControllerEvent(*input, SDL_CONTROLLERBUTTONDOWN, button);
    Frames(1);
    test::ControllerEvent(*input, SDL_CONTROLLERBUTTONUP, button);
    Frames(1);
  }
  bool controllerPlugged_ = false;
};

// The three ways a player answers a dialog.
enum class Way { Pointer, Key, Controller };
// Labels the rounds of a loop in failure messages; what is neither pointer nor key is the
// controller.
const char* Name(Way w) {
  return w == Way::Pointer ? "pointer" : w == Way::Key ? "key" : "controller";
}

// Checks the wiring first: each reference the garage works with is set, and Garage and Showroom
// hold the same models in the same order. Then it checks what a first run shows, with an empty
// store.
TEST_F(GarageSceneTest, EveryReferenceOfTheGarageIsSetAndOneCarIsOnShow) {
  Open();
  Garage& g = garage();
  for (const Ref<SceneObject>* r : {&g.Locked, &g.BuyButton, &g.Buton1, &g.Buton4, &g.eklentiler,
                                    &g.blockPark, &g.loading, &g.NotEnough})
    EXPECT_TRUE(*r);
  EXPECT_TRUE(g.coinText);
  SceneObject* carsRoot = nullptr;
  for (int i = 0; i < kCarCount; ++i) {
    SceneObject* car = g.cars[static_cast<std::size_t>(i)].get();
    // Stops the test here, since the next lines read through the pointer.
    ASSERT_NE(car, nullptr) << i;
    EXPECT_EQ(car->name(), "car" + std::to_string(i + 1));
    EXPECT_EQ(showroom().cars[static_cast<std::size_t>(i)].get(), car);
    // Taken from the first car and compared with the parent of each one after it.
    if (!carsRoot) carsRoot = car->parent();
    EXPECT_EQ(car->parent(), carsRoot) << "every model under one parent";
  }
  for (const Ref<AudioSource>* a : {&g.click, &g.BuySound, &g.BadClick}) {
    ASSERT_TRUE(*a);
    EXPECT_TRUE((*a)->clip());
    EXPECT_FALSE((*a)->playOnAwake);
  }
  EXPECT_TRUE(showroom().garage && showroom().nameText && showroom().priceText);

  // A first run: no coins, the free car on show and owned.
  EXPECT_EQ(ActiveCars(), std::vector<std::string>{"car1"});
  EXPECT_EQ(text("Balance/coinText"), "0");
  EXPECT_EQ(text("CarName"), CarCatalogue()[0].name);
  EXPECT_FALSE(shown("Locked"));
  EXPECT_FALSE(shown("BuyButton"));
  EXPECT_TRUE(shown("Buton1") && shown("Buton4") && shown("eklentiler"));
  EXPECT_FALSE(shown("NotEnough") || shown("loading") || shown("blockPark"));
  EXPECT_EQ(Played("mission_complete") + Played("time_up") + Played("ui_click"), 0u)
      << "nothing plays by itself";
}

TEST_F(GarageSceneTest, TheArrowsStepThroughTheCarsWithTheirPrices) {
  Returning(100);
  Open();
  Tap("Next");
  EXPECT_EQ(ActiveCars(), std::vector<std::string>{"car2"});
  EXPECT_EQ(text("CarName"), CarCatalogue()[1].name);
  EXPECT_EQ(text("priceText"), FormatGrouped(CarCatalogue()[1].price));
  // The price the garage would charge has to agree with the one on the label.
  EXPECT_EQ(garage().fiyat, CarCatalogue()[1].price);
  EXPECT_TRUE(shown("Locked") && shown("BuyButton"));
  EXPECT_FALSE(shown("Buton1") || shown("Buton4") || shown("eklentiler"));
  EXPECT_EQ(garage().selectCar, 1) << "the button reaches the garage too";
  EXPECT_EQ(Played("ui_click"), 1u);

  // Two steps from car2: the first returns to car1, the second passes the start of the list and
  // lands on the last car, catalogue index 12.
  Tap("Back");
  Tap("Back");
  EXPECT_EQ(ActiveCars(), std::vector<std::string>{"car13"})
      << "Back from the first car wraps round";
  EXPECT_EQ(text("priceText"), FormatGrouped(CarCatalogue()[12].price));
  EXPECT_EQ(text("Balance/coinText"), "100");
  // The default of -1 tells a stored 0, the first car, from a key that was never written.
  EXPECT_EQ(store.GetInt(keys::kWhichCar, -1), 0) << "a locked car on show keeps the chosen car";
}

TEST_F(GarageSceneTest, KeysPressTheSameButtons) {
  // Exactly the price and not a coin more, so this also shows that a balance equal to the price is
  // enough.
  Returning(CarCatalogue()[1].price);
  Open();
  auto press = [&](const char* key) {
    input->KeyDown(key);
    Frames(1);
    input->KeyUp(key);
    Frames(1);
  };
  press("Right");
  EXPECT_EQ(ActiveCars(), std::vector<std::string>{"car2"});
  press("Return");
  // The store key counts from 0, so "car1" records the purchase of the model named car2.
  EXPECT_EQ(store.GetInt("car1"), 1) << "Enter buys the car on show";
  press("Left");
  EXPECT_EQ(ActiveCars(), std::vector<std::string>{"car1"});
  press("2");
  EXPECT_EQ(store.GetInt(keys::kStartGO), 2) << "the number keys start the modes";
}

TEST_F(GarageSceneTest, BuyingWithEnoughCoinsUnlocksTheCarAndALaterVisitOpensOnIt) {
  Returning(CarCatalogue()[1].price + 1'000);
  Open();
  Tap("Next");
  Tap("BuyButton");
  // The balance was the price plus 1,000, so the price was taken once and in full.
  EXPECT_EQ(store.GetInt(keys::kCoin), 1'000);
  EXPECT_EQ(store.GetInt("car1"), 1);
  EXPECT_EQ(store.GetInt(keys::kWhichCar), 1) << "the bought car is the one to drive";
  EXPECT_EQ(text("Balance/coinText"), "1,000");
  EXPECT_EQ(text("priceText"), "");
  EXPECT_FALSE(shown("Locked") || shown("BuyButton") || shown("NotEnough"));
  EXPECT_TRUE(shown("Buton1") && shown("Buton4") && shown("eklentiler"));
  EXPECT_EQ(Played("mission_complete"), 1u);

  // A second visit on the same store. The bought car can only come from the saved keys, as the
  // scene is built anew.
  engine.LoadScene("Garage");
  Frames(2);
  EXPECT_EQ(ActiveCars(), std::vector<std::string>{"car2"});
  EXPECT_FALSE(shown("Locked"));
  EXPECT_EQ(text("Balance/coinText"), "1,000");
}

TEST_F(GarageSceneTest, TooFewCoinsOpensTheNoticeWhichBlocksTheScreenUntilClosed) {
  // The other side of the limit: one coin fewer than the price must be refused.
  const int oneShort = CarCatalogue()[1].price - 1;
  Returning(oneShort);
  Open();
  Tap("Next");
  Tap("BuyButton");
  EXPECT_EQ(store.GetInt(keys::kCoin), oneShort);
  // Asks for the key itself and not its value, so a refused purchase may not even write a 0.
  EXPECT_FALSE(store.HasKey("car1"));
  EXPECT_TRUE(shown("NotEnough"));
  EXPECT_TRUE(shown("Locked") && shown("BuyButton"));
  EXPECT_EQ(Played("time_up"), 1u);

  // Tap aims at the arrow's place on the screen, where the open notice now lies on top and takes
  // the press.
  Tap("Next");
  EXPECT_EQ(ActiveCars(), std::vector<std::string>{"car2"}) << "the arrow lies under the notice";
  Tap("NotEnough/Window/Close");
  EXPECT_FALSE(shown("NotEnough"));
  Tap("Next");
  EXPECT_EQ(ActiveCars(), std::vector<std::string>{"car3"});
}

// The screen is drawn once the scene is switched in, before any component's first frame:
// the chosen car must be on show by then, without the lock, the buy button or the balance
// of another moment.
TEST_F(GarageSceneTest, TheFirstFrameShowsTheChosenCarWithItsOwnButtonsAndTheBalance) {
  Returning(2'500);
  store.SetInt(keys::CarBought(3), 1);
  // Index 3 is the fourth car, which the scene names car4.
  store.SetInt(keys::kWhichCar, 3);
  // Open is not used, because its second frame would give the components the first frame this test
  // must look ahead of.
  engine.LoadScene("Garage");
  Frames(1);  // switched at the end of this frame; nothing has had its first frame yet
  EXPECT_EQ(ActiveCars(), std::vector<std::string>{"car4"});
  EXPECT_EQ(text("CarName"), CarCatalogue()[3].name);
  EXPECT_FALSE(shown("Locked") || shown("BuyButton")) << "an owned car";
  EXPECT_TRUE(shown("Buton1") && shown("Buton4"));
  EXPECT_EQ(text("Balance/coinText"), "2,500");
}

// Return is also the key that buys, so one press could close the notice and press BUY behind it at
// once. Each round opens the notice again and closes it another way.
TEST_F(GarageSceneTest, TheNoticeClosesWithEnterOrTheControllersAAsWithThePointerAndBuysNothing) {
  Returning(0);
  Open();
  Tap("Next");
  for (const Way way : {Way::Pointer, Way::Key, Way::Controller}) {
    SCOPED_TRACE(Name(way));
    Tap("BuyButton");
    ASSERT_TRUE(shown("NotEnough"));
    // Counted after the refusal that opened the notice has sounded; if the closing press reached
    // BUY, the count would be one higher.
    const std::size_t refused = Played("time_up");
    if (way == Way::Pointer) Tap("NotEnough/Window/Close");
    if (way == Way::Key) PressKey("Return");
    if (way == Way::Controller) PressButton(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(shown("NotEnough"));
    EXPECT_EQ(Played("time_up"), refused)
        << "BUY, behind the notice, did not answer the same press";
    EXPECT_TRUE(shown("BuyButton"));
  }
  Tap("Next");
  // Car3 follows car2, so none of the closing presses moved the showroom either.
  EXPECT_EQ(ActiveCars(), std::vector<std::string>{"car3"}) << "the garage answers again";
}

TEST_F(GarageSceneTest, ExitAsksBeforeItQuitsAndTheQuestionAnswersEveryWay) {
  Open();
  struct Answer {
    Way way;
    bool quit;
  };
  // The round that quits comes last, since each round first checks that no quit has been requested
  // yet.
  for (const Answer a : {Answer{Way::Pointer, false}, Answer{Way::Key, false},
                         Answer{Way::Controller, false}, Answer{Way::Key, true}}) {
    SCOPED_TRACE(std::string(Name(a.way)) + (a.quit ? " quit" : " stay"));
    if (a.way == Way::Key)
      PressKey("Escape");
    else if (a.way == Way::Controller)
      PressButton(SDL_CONTROLLER_BUTTON_START);
    else
      Tap("ExitGame");
    ASSERT_TRUE(shown("QuitQuestion")) << "EXIT asks first";
    EXPECT_FALSE(engine.quitRequested());
    if (!a.quit) {
      // The same input that opened the question closes it again; only the pointer needs a button
      // of its own, Stay.
      if (a.way == Way::Key)
        PressKey("Escape");
      else if (a.way == Way::Controller)
        PressButton(SDL_CONTROLLER_BUTTON_START);
      else
        Tap("QuitQuestion/Window/Stay");
      EXPECT_FALSE(shown("QuitQuestion"));
      EXPECT_FALSE(engine.quitRequested());
    } else {
      PressKey("Return");
      EXPECT_TRUE(engine.quitRequested());
    }
  }
  // Reads as 0 both for a key never written and for a stored 0.
  EXPECT_EQ(store.GetInt(keys::kStartGO, 0), 0) << "no key of the question started a mode";
}

TEST_F(GarageSceneTest, TheQuitQuestionKeepsTheModeKeysAndButtonsBehindItQuiet) {
  Open();
  Tap("ExitGame");
  ASSERT_TRUE(shown("QuitQuestion"));
  // One press for each kind of input, none of which may get past the question. A comes after them,
  // as it answers the question and quits.
  PressKey("1");
  PressButton(SDL_CONTROLLER_BUTTON_B);
  Tap("Missions");
  EXPECT_FALSE(store.HasKey(keys::kStartGO));
  EXPECT_FALSE(shown("loading"));
  PressButton(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(engine.quitRequested()) << "A answers the question";
}

TEST_F(GarageSceneTest, TheExtrasPanelListsWhatThePatrolCarOffersToday) {
  Open();
  const std::string list = text("eklentiler/List");
  for (const char* works : {"WATER", "SPRAY", "RADIO", "GET OUT"})
    EXPECT_NE(list.find(works), std::string::npos) << works;
  // Nothing that the game does not have yet.
  for (const char* missing : {"Siren", "siren", "Light bar", "Headlights", "indicators", "Music",
                              "traffic", "weather", "Turkish", "motorbike", "upgrade", "equipment"})
    EXPECT_EQ(list.find(missing), std::string::npos) << missing;
}

TEST_F(GarageSceneTest, TheExtrasButtonHidesAndShowsTheExtrasPanel) {
  Open();
  // One button does both, so the second tap has to bring back what the first one hid.
  Tap("Buton4");
  EXPECT_FALSE(shown("eklentiler"));
  Tap("Buton4");
  EXPECT_TRUE(shown("eklentiler"));
}

// One mode button and the value it must store. The button's name serves both as its path under
// GarageCanvas and as the name of the test.
struct ModeCase {
  const char* button;
  int startGO;
};

// Takes the whole fixture from GarageSceneTest and adds only the parameter, so the other garage
// tests are not repeated for each mode.
struct GarageModeTest : GarageSceneTest, ::testing::WithParamInterface<ModeCase> {};

TEST_F(GarageSceneTest, TheOpenCreditsTakeTheKeysUntilClosed) {
  Returning(0);
  Open();
  auto press = [&](const char* key) {
    input->KeyDown(key);
    Frames(1);
    input->KeyUp(key);
    Frames(1);
  };
  Tap("Credits");
  ASSERT_TRUE(shown("CreditsPanel"));
  // Without the panel, the first key would start a mode and the second would move on to car2.
  press("1");
  press("Right");
  EXPECT_FALSE(store.HasKey(keys::kStartGO)) << "a mode key behind the open credits starts nothing";
  EXPECT_FALSE(shown("loading"));
  EXPECT_EQ(ActiveCars(), std::vector<std::string>{"car1"});
  press("Escape");
  EXPECT_FALSE(shown("CreditsPanel"));
  // The same key that did nothing a moment ago works now, so it was the open panel that held it
  // back.
  press("1");
  EXPECT_EQ(store.GetInt(keys::kStartGO), keys::kModeOpenWorld);
}

TEST_P(GarageModeTest, AModeButtonStoresTheModeAndLoadsTheGameBehindTheLoadingScreen) {
  Returning(0);
  Open();
  Tap(GetParam().button);
  // The mode is stored at the tap, while the garage is still the active scene.
  EXPECT_EQ(store.GetInt(keys::kStartGO), GetParam().startGO);
  EXPECT_TRUE(shown("loading"));
  EXPECT_EQ(text("loading/Text"), "LOADING...");
  EXPECT_EQ(engine.activeSceneName(), "Garage");
  // The loading screen lies over the buttons: a second mode cannot start meanwhile.
  Tap(std::string(GetParam().button) == "Missions" ? "Parking" : "Missions");
  EXPECT_EQ(store.GetInt(keys::kStartGO), GetParam().startGO);
  // A second of the loading screen, then the background load and its 0.2 s hold.
  Frames(90);
  // 90 frames are 1.5 seconds. The loading screen takes 1 and the hold 0.2, which leaves about 0.3
  // seconds for the load itself.
  EXPECT_EQ(engine.activeSceneName(), "Oyun");
  EXPECT_NE(engine.Find("GameplayStandIn"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, GarageModeTest,
                         ::testing::Values(ModeCase{"FreeDrive", keys::kModeOpenWorld},
                                           ModeCase{"Missions", keys::kModeCheckpoint},
                                           ModeCase{"Parking", keys::kModeParking}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(GarageSceneTest, EveryParkingMissionDoneBlocksTheParkingButton) {
  // 31 blocks the button and 30, tried below, does not, so the two visits mark both sides of the
  // limit.
  store.SetInt(keys::kLevelsPark, 31);
  Open();
  EXPECT_TRUE(shown("blockPark"));
  Tap("Parking");
  EXPECT_FALSE(store.HasKey(keys::kStartGO));
  EXPECT_FALSE(shown("loading"));

  // The lower count is shown on a new visit, with the scene loaded again.
  store.SetInt(keys::kLevelsPark, 30);
  engine.LoadScene("Garage");
  Frames(2);
  EXPECT_FALSE(shown("blockPark"));
}

TEST_F(GarageSceneTest, TheTurntableTurnsSlowlyWithGameTime) {
  Open();
  const Quat before = At("Showroom3D/Turntable").rotation();
  // One second of game time, in which the turntable is to turn by 12, give or take 0.5.
  Frames(60);
  EXPECT_NEAR(Angle(before, At("Showroom3D/Turntable").rotation()), 12.f, 0.5f);
}

// On desktop-, phone- and tablet-shaped screens, with an owned car (with and without the
// extras panel) and with a car for sale: everything drawn lies on the screen, no two widgets
// overlap, and the car on show is seen between the top row and the buttons below it.
struct GarageLayoutTest : GarageSceneTest, ::testing::WithParamInterface<Vec2> {};

TEST_P(GarageLayoutTest, EverythingDrawnStaysOnScreenApartAndClearOfTheCar) {
  screen.size = GetParam();
  Returning(0);
  Open();
  // The states build on one another: the extras are hidden by the second, and Next then leaves the
  // owned car for one that a balance of 0 has not bought.
  for (const char* state : {"owned", "owned without extras", "for sale"}) {
    SCOPED_TRACE(state);
    if (std::string(state) == "owned without extras") Tap("Buton4");
    if (std::string(state) == "for sale") Tap("Next");
    std::vector<test::Drawn> drawn;
    test::CollectDrawn(At("GarageCanvas"), drawn);
    // A floor for the number of drawn widgets, so that the checks below cannot pass on an empty or
    // half-empty list.
    ASSERT_GE(drawn.size(), 12u);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_TRUE(test::Inside(drawn[i].box, screen.size)) << drawn[i].path;
      // Starts after i, so each pair is compared once and no widget with itself.
      for (std::size_t j = i + 1; j < drawn.size(); ++j)
        EXPECT_TRUE(test::Apart(drawn[i].box, drawn[j].box))
            << drawn[i].path << " overlaps " << drawn[j].path;
    }

    const Camera& camera = *At("ShowroomCamera").Get<Camera>();
    for (const std::string& name : ActiveCars()) {
      SceneObject& model = At("Showroom3D/Turntable/Cars/" + name);
      // A point 0.7 above the model's own origin stands for the car. It goes through the model's
      // transform, so it follows the turntable.
      const auto seen =
          camera.WorldToScreenPoint(model.TransformPoint(Vec3(0.f, 0.7f, 0.f)), screen.size);
      // The projection may give no point at all, and the lines below read through the result.
      ASSERT_TRUE(seen.has_value());
      // Screen y grows downwards, so a larger y lies lower. Locked is measured even while it is
      // hidden for an owned car, since ui finds inactive widgets too.
      EXPECT_GT(seen->y, ui("Locked").Get<UiRect>()->ScreenBox().max.y)
          << "below the name and price";
      EXPECT_LT(seen->y, ui("BuyButton").Get<UiRect>()->ScreenBox().min.y) << "above the buy row";
      EXPECT_GT(seen->x, ui("Back").Get<UiRect>()->ScreenBox().max.x);
      EXPECT_LT(seen->x, ui("Next").Get<UiRect>()->ScreenBox().min.x);
    }
  }
}

// The dialogs, each over the whole screen: what they draw lies on the screen and apart.
TEST_P(GarageLayoutTest, TheNoticeAndTheQuitQuestionFitTheScreen) {
  screen.size = GetParam();
  Returning(0);
  Open();
  for (const char* dialog : {"NotEnough", "QuitQuestion"}) {
    SCOPED_TRACE(dialog);
    // Opened directly, without the presses that lead to it, as only the layout matters here.
    ui(dialog).SetActive(true);
    std::vector<test::Drawn> drawn;
    // Measured from Window down, because the dialog around it spans the whole screen.
    test::CollectDrawn(ui(std::string(dialog) + "/Window"), drawn);
    ASSERT_GE(drawn.size(), 3u);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_TRUE(test::Inside(drawn[i].box, screen.size)) << drawn[i].path;
      for (std::size_t j = i + 1; j < drawn.size(); ++j)
        EXPECT_TRUE(test::Apart(drawn[i].box, drawn[j].box))
            << drawn[i].path << " overlaps " << drawn[j].path;
    }
    // Closed again, so that the two dialogs are not open together.
    ui(dialog).SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, GarageLayoutTest,
                         ::testing::Values(Vec2(1920.f, 1080.f), Vec2(2340.f, 1080.f),
                                           Vec2(1280.f, 960.f), Vec2(1280.f, 720.f),
                                           Vec2(2400.f, 1080.f)),
                         [](const auto& info) {
                           // Whole numbers joined by an x, as in 1280x960, since a test name may
                           // not contain a decimal point.
                           return std::to_string(int(info.param.x)) + "x" +
                                  std::to_string(int(info.param.y));
                         });

}  // namespace
}  // namespace pc
