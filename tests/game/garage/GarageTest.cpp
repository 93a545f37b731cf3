/*
 * Opens a garage scene in a real engine and checks buying, choosing and leaving by what ends up in
 * the store, the overlays and the active scene. A builder wires up one Garage and one Showroom,
 * and the fixture lends the engine an in-memory store and a fake link opener. Tests usually write
 * save keys, open the scene over two frames, call a handler by name and read the results. The
 * pointers to the components are filled during a load, so they have no use before it. One test
 * swaps in an SQLite file to follow a purchase across a restart.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/device/LinkOpener.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/store/SqliteStore.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/core/Keys.hpp"
#include "game/garage/Garage.hpp"
#include "game/garage/Showroom.hpp"

namespace pc {
namespace {

// Fifty frames make one second of game time; the frame counts in the loading screen tests are
// worked out from this step.
constexpr double kDt = 0.02;

// A garage scene as the game builds it, small: the component, its sounds and overlays, the
// thirteen models and the showroom.
struct GarageScene {
  Garage* garage = nullptr;
  Showroom* showroom = nullptr;

  // Runs again at each load of the scene and overwrites both pointers, so a test that reopens the
  // garage reaches the new objects through the same names.
  void Build(Scene& s) {
    auto& root = s.CreateObject("Garage");
    garage = &root.Add<Garage>();
    auto sound = [&](const char* name) {
      auto& o = s.CreateObject(name, &root);
      auto& a = o.Add<AudioSource>(ClipLibrary::Get("ui_click"));
      // With this off, a sound that is found playing was started by a handler and not by the
      // scene's opening.
      a.playOnAwake = false;
      return Ref<AudioSource>(&a);
    };
    garage->click = sound("Click");
    garage->BuySound = sound("BuySound");
    garage->BadClick = sound("BadClick");
    garage->coinText = &s.CreateObject("Coins", &root).Add<Text>();
    auto overlay = [&](const char* name, bool on) {
      auto& o = s.CreateObject(name, &root);
      o.SetActive(on);
      return Ref<SceneObject>(&o);
    };
    // Locked and BuyButton start on while Buton1 and the extras start off, the opposite of how an
    // owned car looks. The purchase test can therefore tell that all four were really switched.
    garage->Locked = overlay("Locked", true);
    garage->BuyButton = overlay("BuyButton", true);
    garage->Buton1 = overlay("Buton1", false);
    garage->Buton4 = overlay("Buton4", false);
    garage->eklentiler = overlay("Extras", false);
    garage->blockPark = overlay("BlockPark", false);
    garage->loading = overlay("Loading", false);
    garage->NotEnough = overlay("NotEnough", false);
    auto& cars = s.CreateObject("Cars", &root);
    // Slot i holds the object named car(i + 1), so slot 3 is "car4". Indices elsewhere in these
    // tests count from 0.
    for (int i = 0; i < 13; ++i)
      garage->cars[static_cast<std::size_t>(i)] =
          &s.CreateObject("car" + std::to_string(i + 1), &cars);
    showroom = &s.CreateObject("Showroom", &root).Add<Showroom>();
    showroom->garage = garage;
    showroom->cars = garage->cars;
  }
};

struct GarageTest : ::testing::Test {
  // The engine is given the addresses of the store and the link opener. Members are destroyed in
  // reverse order, so declaring these two first keeps them alive until the engine is gone.
  MemoryStore store;
  FakeLinkOpener links;
  Engine engine;
  GarageScene scene;
  bool oyunShown = false;

  GarageTest() {
    engine.SetStore(&store);
    engine.SetService<LinkOpener>(&links);
    engine.RegisterScene("Garage", [this](Scene& s) { scene.Build(s); });
    engine.RegisterScene("Oyun", [this](Scene&) { oyunShown = true; });
  }
  // The scene switches at the end of the first frame and starts in the second.
  void Open() {
    engine.LoadScene("Garage");
    engine.RunFrames(2, kDt);
  }
  // A handler is looked up by its name at run time, so a misspelt one fails here. The fatal
  // assertion leaves this helper, not the test that called it.
  void Call(const char* handler) { ASSERT_TRUE(scene.garage->Invoke(handler)); }
  // Steps forward and relies on the wrap from 12 to 0 to reach a lower index. The index must lie
  // in 0 to 12, or the loop has no end.
  void ShowCar(int index) {
    while (scene.showroom->index() != index) scene.showroom->Next();
  }
  bool Playing(const Ref<AudioSource>& a) const { return a->isPlaying(); }
};

TEST_F(GarageTest, FirstRunSetsTheBalanceAndLevelDefaultsLaterVisitsKeepTheBalance) {
  Open();
  EXPECT_EQ(store.GetInt(keys::kCoin, -1), 0);
  EXPECT_EQ(store.GetInt(keys::kIlkDefaCoin, 0), 1);
  EXPECT_EQ(store.GetInt(keys::kLevels, 0), 1);
  EXPECT_EQ(store.GetInt(keys::kLevelsPark, 0), 1);
  // The first opening has set the first-run flag, so the second one must load this balance instead
  // of putting it back to 0.
  store.SetInt(keys::kCoin, 12500);
  Open();
  EXPECT_EQ(scene.garage->coinScore, 12500);
  EXPECT_EQ(scene.garage->coinText->text(), "12,500");
}

TEST_F(GarageTest, TheParkingBlockerShowsOnlyAboveThirtyParkingMissions) {
  for (auto [park, blocked] : {std::pair{30, false}, std::pair{31, true}}) {
    // The count is written before the scene opens, and each case opens it afresh: 30 leaves the
    // blocker hidden, 31 shows it.
    store.SetInt(keys::kLevelsPark, park);
    Open();
    EXPECT_EQ(scene.garage->blockPark->activeSelf(), blocked) << park;
  }
}

TEST_F(GarageTest, AnExactBalanceBuysTheCarOnShowAndOneCoinLessDoesNot) {
  Open();
  ShowCar(3);
  // Taken from the catalogue, so the test still holds when prices change.
  const int price = CarCatalogue()[3].price;
  ASSERT_EQ(scene.garage->fiyat, price);
  EXPECT_TRUE(scene.garage->Locked->activeSelf());

  // No frame runs between this write and the call, so Buy has to work from the stored balance and
  // not from one read when the scene opened.
  store.SetInt(keys::kCoin, price - 1);
  Call("Buy");
  EXPECT_TRUE(Playing(scene.garage->BadClick));
  EXPECT_TRUE(scene.garage->NotEnough->activeSelf());
  EXPECT_EQ(store.GetInt(keys::kCoin, 0), price - 1);
  EXPECT_FALSE(store.HasKey(keys::CarBought(3)));
  scene.showroom->Refresh();
  EXPECT_TRUE(scene.garage->NotEnough->activeSelf()) << "the notice stays until another car shows";

  store.SetInt(keys::kCoin, price);
  Call("Buy");
  scene.showroom->Refresh();
  // The balance falls from price to 0. The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(store.GetInt(keys::kCoin, -1), 0);
  EXPECT_EQ(store.GetInt(keys::CarBought(3), 0), 1) << "car4 is recorded under car3";
  EXPECT_TRUE(Playing(scene.garage->BuySound));
  EXPECT_FALSE(scene.garage->Locked->activeSelf());
  EXPECT_FALSE(scene.garage->BuyButton->activeSelf());
  EXPECT_TRUE(scene.garage->Buton1->activeSelf());
  EXPECT_TRUE(scene.garage->eklentiler->activeSelf());
  EXPECT_EQ(scene.garage->coinText->text(), "0");
  EXPECT_EQ(store.GetInt(keys::kWhichCar, -1), 3) << "the bought car becomes the chosen car";
}

TEST_F(GarageTest, BuyWithTheFreeCarOnShowDoesNothing) {
  // Marks the first run as done, so that opening the garage leaves the 100000 below alone.
  store.SetInt(keys::kIlkDefaCoin, 1);
  store.SetInt(keys::kCoin, 100000);
  Open();
  ASSERT_EQ(scene.showroom->index(), 0);
  Call("Buy");
  EXPECT_EQ(store.GetInt(keys::kCoin, 0), 100000);
  EXPECT_FALSE(Playing(scene.garage->BuySound));
  EXPECT_FALSE(Playing(scene.garage->BadClick));
}

TEST_F(GarageTest, OnlyOneModelIsOnShowAndTheShowroomWrapsRound) {
  Open();
  // Gives -1 both when no model is active and when several are, so one comparison checks the count
  // and the index together.
  auto shown = [&] {
    int n = 0, which = -1;
    for (int i = 0; i < 13; ++i)
      if (scene.garage->cars[static_cast<std::size_t>(i)]->activeSelf()) ++n, which = i;
    return n == 1 ? which : -1;
  };
  EXPECT_EQ(shown(), 0);
  // From 0, Back wraps to 12; the first Next wraps to 0 and the second reaches 1.
  scene.showroom->Back();
  EXPECT_EQ(shown(), 12);
  scene.showroom->Next();
  scene.showroom->Next();
  EXPECT_EQ(shown(), 1);
  // The garage's own counter is not bounded; nothing depends on it.
  for (int i = 0; i < 3; ++i) Call("Back");
  EXPECT_EQ(scene.garage->selectCar, -3);
}

TEST_F(GarageTest, ALockedCarOnShowLeavesTheLastOwnedChoice) {
  store.SetInt(keys::CarBought(2), 1);
  Open();
  ShowCar(2);
  EXPECT_EQ(store.GetInt(keys::kWhichCar, -1), 2);
  // Walks over 3, 4 and 5, none of them owned, so the stored choice must survive each step.
  ShowCar(5);
  EXPECT_TRUE(scene.garage->Locked->activeSelf());
  EXPECT_EQ(store.GetInt(keys::kWhichCar, -1), 2);
}

TEST_F(GarageTest, ModeButtonsStoreTheModeAtOnceAndShowTheGameAfterTheLoadingScreen) {
  for (int mode : {1, 2, 3}) {
    Open();
    Call(mode == 1 ? "StartFreeDrive" : mode == 2 ? "StartCheckpoint" : "StartPark");
    EXPECT_EQ(store.GetInt(keys::kStartGO, 0), mode);
    EXPECT_TRUE(scene.garage->loading->activeSelf());
    // 49 frames of 0.02 s are 0.98 s, just short of the loading screen's first second.
    engine.RunFrames(49, kDt);
    EXPECT_EQ(engine.activeSceneName(), "Garage") << "one second of loading screen first";
    int frames = 0;
    // The cap of 200 frames, 4 s, turns a load that never finishes into a failure instead of a
    // hang.
    while (engine.activeSceneName() != "Oyun" && frames < 200) {
      engine.Frame(kDt);
      ++frames;
    }
    EXPECT_EQ(engine.activeSceneName(), "Oyun") << mode;
    // Needs at least 10 frames, as 10 × 0.02 is 0.2; the small tolerance absorbs floating-point
    // rounding.
    EXPECT_GE(frames * kDt, 0.2 - 1e-9) << "shown no sooner than 0.2 s after 90 %";
  }
}

TEST_F(GarageTest, ASecondModePressOnTheLoadingScreenDoesNothing) {
  int builds = 0;
  // Takes the place of the fixture's builder for this name, so a second load of the game would
  // show up as a second build.
  engine.RegisterScene("Oyun", [&](Scene&) { ++builds; });
  auto runUntilOyun = [&] {
    for (int i = 0; i < 200 && engine.activeSceneName() != "Oyun"; ++i) engine.Frame(kDt);
    return engine.activeSceneName() == "Oyun";
  };
  // During the loading screen's first second, and during the hold at 90 %.
  for (const int framesBefore : {5, 53}) {
    SCOPED_TRACE(framesBefore);
    builds = 0;
    Open();
    Call("StartFreeDrive");
    // 5 frames are 0.1 s, inside the first second; 53 are 1.06 s, past it but before the 0.2 s
    // hold ends.
    engine.RunFrames(framesBefore, kDt);
    ASSERT_EQ(engine.activeSceneName(), "Garage");
    Call("StartCheckpoint");
    Call("BaslatOyunu");
    EXPECT_EQ(store.GetInt(keys::kStartGO, 0), keys::kModeOpenWorld)
        << "the first mode pressed stays";
    ASSERT_TRUE(runUntilOyun());
    // Two more seconds give a load left waiting by the extra presses time to show itself.
    engine.RunFrames(100, kDt);
    EXPECT_EQ(builds, 1) << "one load";
    // Back in the garage, the next mode button still reaches the game.
    Open();
    Call("StartPark");
    EXPECT_TRUE(runUntilOyun()) << "later scene changes complete";
    EXPECT_EQ(builds, 2);
  }
}

TEST_F(GarageTest, BaslatOyunuLoadsTheGameInTheLastMode) {
  store.SetInt(keys::kStartGO, 3);
  Open();
  Call("BaslatOyunu");
  // Three frames are far less than the mode buttons' loading screen takes, so this handler is
  // expected to go to the game without that wait.
  engine.RunFrames(3, kDt);
  EXPECT_TRUE(oyunShown);
  EXPECT_EQ(store.GetInt(keys::kStartGO, 0), 3);
}

TEST_F(GarageTest, LinksComeFromSettingsAndExitQuits) {
  Open();
  Call("RateGame");
  Call("PolicyPrivacy");
  ASSERT_EQ(links.requests().size(), 2u);
  EXPECT_TRUE(links.requests()[0].accepted && links.requests()[1].accepted);
  EXPECT_NE(links.requests()[0].url, links.requests()[1].url);
  Call("ExitGame");
  EXPECT_TRUE(engine.quitRequested());
}

TEST(GarageRestartTest, BoughtCarsStayUnlockedAfterARestart) {
  // The process id keeps test processes running side by side from sharing one save file.
  const auto dir =
      std::filesystem::temp_directory_path() / ("pc_garage_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const int price = CarCatalogue()[1].price;
  for (int visit = 0; visit < 2; ++visit) {
    // Declared before the engine, so it outlives it. Both go at the end of each pass, and the
    // second visit reads what reached the file.
    auto store = SqliteStore::Open(dir / "save.db");
    Engine engine;
    engine.SetStore(store.get());
    GarageScene scene;
    engine.RegisterScene("Garage", [&](Scene& s) { scene.Build(s); });
    engine.LoadScene("Garage");
    engine.RunFrames(2, kDt);
    if (visit == 0) {
      // The 10 coins over the price are what the second visit must find, which shows that the
      // payment was saved along with the car.
      store->SetInt(keys::kCoin, price + 10);
      scene.showroom->Next();
      scene.garage->Buy();
      scene.showroom->Refresh();
      store->Save();
    } else {
      EXPECT_EQ(scene.showroom->index(), 1) << "the garage opens on the chosen car";
      EXPECT_TRUE(scene.showroom->Owned(1));
      EXPECT_FALSE(scene.garage->Locked->activeSelf());
      EXPECT_EQ(store->GetInt(keys::kCoin, 0), 10);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(CarCatalogueTest, ThirteenCarsTheFirstFreeTheRestForSaleWithTheirOwnHandling) {
  const auto& cars = CarCatalogue();
  ASSERT_EQ(cars.size(), 13u);
  EXPECT_EQ(cars[0].price, 0);
  // Starts at 1 because car 0 is the free one, checked above.
  for (std::size_t i = 1; i < cars.size(); ++i) {
    EXPECT_GT(cars[i].price, 0) << cars[i].name;
    EXPECT_FALSE(cars[i].name.empty());
  }
  EXPECT_NE(cars[0].settings.engineForce, cars[12].settings.engineForce);
}

}  // namespace
}  // namespace pc
