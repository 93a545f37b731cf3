// The parking mission with a real car body, real "ParkingZone" trigger volumes and a
// real store.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/SqliteStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/gameplay/missions/ParkingMission.hpp"
#include "tests/game/gameplay/missions/MissionsTestSupport.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

using test::kDt;
using test::kMphPerMetrePerSecond;

constexpr const char* kLogLine = "Park Görevi Tamamlandı!";

// The bay is centred on the origin. The car (2 m x 4 m) parked there has a corner in each
// of the four corner zones; a fifth zone may sit under its middle.
const Vec3 kZoneSize(1.2f, 1.f, 1.2f);
// Zones takes these from the front, so a count may not exceed five, and indices 2 and 3 are the
// rear corners that tests move about. Each zone reaches 0.6 m inside the car's edge, which is how
// far the car may drift before it loses one.
const Vec3 kZoneSpots[] = {
    {-1.f, 0.5f, 2.f}, {1.f, 0.5f, 2.f}, {-1.f, 0.5f, -2.f}, {1.f, 0.5f, -2.f}, {0.f, 0.5f, 0.f}};

// The pointers stay null until Build has run, so Zones may come before it but ParkAt may not.
struct ParkingTest : test::MissionFixture {
  SceneObject* car = nullptr;
  ParkingMission* pm = nullptr;
  test::GenelStandIn* genel = nullptr;
  std::vector<SceneObject*> zones;

  // The chosen car "Cars/test/PoliceCar1" 15 m short of the bay, carrying the mission.
  void Build() {
    auto& cars = engine.CreateObject("Cars");
    auto& testGroup = engine.CreateObject("test", &cars);
    car = &Car("PoliceCar1", {0.f, 0.5f, -15.f}, &testGroup);
    genel = &engine.CreateObject("Genel").Add<test::GenelStandIn>();
    genel->carRB = car->Get<Rigidbody>();
    pm = &car->Add<ParkingMission>();
    pm->missionClock = &genel->clock;
    // The mission starts in this frame and takes its level, reward and car from the store. Widgets
    // that a test attaches afterwards are filled in at completion.
    Step();
  }
  void Zones(int count) {
    for (int i = 0; i < count; ++i)
      zones.push_back(&Volume("Zone" + std::to_string(i), kZoneSpots[i], kZoneSize, "ParkingZone"));
  }
  // Drives in at 5 m/s (about 11 mph, too fast to count) and leaves the car moving at
  // `mph` once it is in the bay.
  void ParkAt(float mph) {
    // At 0.1 m a frame the 15 m take about 150 frames, well under the limit of 500. The car
    // touches all the corner zones before it is slowed, so they are counted while it is still too
    // fast to complete.
    DriveUntil(*car, {0.f, 0.f, 5.f}, 2, 0.f);
    // The remaining speed goes sideways. DriveUntil returns with the car still rolling, so without
    // this line it would run on through the bay.
    car->Get<Rigidbody>()->SetVelocity({mph / kMphPerMetrePerSecond, 0.f, 0.f});
  }
};

class ZoneCountTest : public ParkingTest, public ::testing::WithParamInterface<int> {};

// With three real zones the untagged volume is a fourth one under the car, so a mission that
// ignored tags would complete here. The five-zone case needs all five counted before the car
// stops, because completion freezes the set.
TEST_P(ZoneCountTest, CompletesOnlyWithMoreThanThreeZonesTouched) {
  const int count = GetParam();
  Build();
  // A zone with another tag under the car never counts.
  Volume("Decoration", {0.f, 0.5f, 1.f}, kZoneSize, "Untagged");
  Zones(count);
  LogCapture logs;
  ParkAt(0.f);
  Step(100);
  EXPECT_EQ(pm->zonesInside(), static_cast<std::size_t>(count));
  EXPECT_EQ(pm->isMissionCompleted(), count > 3);
  EXPECT_EQ(logs.Count(kLogLine), count > 3 ? 1u : 0u);
  // The level counter is created as 1 when the store has none, so a win leaves 2 and no win leaves
  // 1.
  EXPECT_EQ(store.GetInt(keys::kLevelsPark), count > 3 ? 2 : 1);
}

// Three is the last count that fails and four the first that completes.
INSTANTIATE_TEST_SUITE_P(Zones, ZoneCountTest, ::testing::Values(2, 3, 4, 5));

TEST_F(ParkingTest, WaitsUntilTheCarSlowsToOneMilePerHour) {
  Build();
  Zones(4);
  ParkAt(1.5f);
  // At 1.5 mph, about 0.67 m/s, 20 frames move the car some 0.27 m, less than the 0.6 m that would
  // take it out of the zones on one side.
  Step(20);
  EXPECT_EQ(pm->zonesInside(), 4u) << "still inside the bay, drifting sideways";
  EXPECT_FALSE(pm->isMissionCompleted());
  // Exactly 1 mph as the scene manager reckons it.
  float v = 1.f / kMphPerMetrePerSecond;
  while (v * kMphPerMetrePerSecond > 1.f) v = std::nextafter(v, 0.f);
  // Dividing and multiplying back can land a hair above 1, so the loop above steps v down until it
  // does not. The limit is inclusive: this speed has to complete the mission.
  car->Get<Rigidbody>()->SetVelocity({v, 0.f, 0.f});
  Step(2);
  EXPECT_TRUE(pm->isMissionCompleted());
  EXPECT_TRUE(car->Get<Rigidbody>()->isKinematic()) << "frozen in the bay";
}

TEST_F(ParkingTest, EachZoneCountsOnceLeavingRemovesItAndReenteringCountsItAgain) {
  Build();
  // A second collider of the car (its cabin) also reaches into the rear zones.
  auto& cabin = engine.CreateObject("Cabin", car);
  cabin.SetLocalPosition({0.f, 0.8f, -0.5f});
  cabin.Add<BoxCollider>(Vec3(1.8f, 0.6f, 2.f));
  Zones(3);
  ParkAt(0.f);
  Step(5);
  EXPECT_EQ(pm->zonesInside(), 3u);

  // Moving the volume away stands in for the car leaving it. The count goes from 3 to 2 and back,
  // never reaching the four that would complete the mission and freeze the set.
  zones[2]->SetPosition({40.f, 0.5f, 0.f});
  Step(2);
  EXPECT_EQ(pm->zonesInside(), 2u);
  zones[2]->SetPosition(kZoneSpots[2]);
  Step(2);
  EXPECT_EQ(pm->zonesInside(), 3u);
  EXPECT_FALSE(pm->isMissionCompleted());

  // The fourth zone is created far off, so that its arrival under the car, not its existence,
  // completes the mission.
  auto& fourth = Volume("Zone3", {40.f, 0.5f, 0.f}, kZoneSize, "ParkingZone");
  Step(2);
  EXPECT_FALSE(pm->isMissionCompleted());
  fourth.SetPosition(kZoneSpots[3]);
  Step(2);
  EXPECT_TRUE(pm->isMissionCompleted());

  // Completed: the zone set is frozen.
  fourth.SetPosition({40.f, 0.5f, 0.f});
  Step(2);
  EXPECT_EQ(pm->zonesInside(), 4u);
}

// Follows one win from the stored values to the screen: level 5 becomes 6, and 100 coins plus the
// reward of 480 become 580 in the store at once, while the coin text only catches up later.
TEST_F(ParkingTest, CompletionBooksTheWinAtOnceThenRevealsAndCountsUpTheReward) {
  store.SetInt(keys::kLevelsPark, 5);
  store.SetInt(keys::kSavedRewardPark, 480);
  store.SetInt(keys::kCoin, 100);
  Build();
  EXPECT_EQ(pm->VerilecekCoin, 480) << "the stored reward is used";
  auto& finishScreen = Hidden("FinishScreen");
  auto& elapsed1 = Hidden("Elapsed1");
  auto& elapsed2 = Hidden("Elapsed2");
  auto& elapsedText = engine.CreateObject("ElapsedText").Add<Text>();
  auto& coinText = engine.CreateObject("CoinText").Add<Text>();
  auto& missionText = engine.CreateObject("MissionText").Add<Text>();
  auto& ses = engine.CreateObject("Fanfare").Add<AudioSource>();
  // With play on awake off, a playing source further down can only have been started by the
  // mission.
  ses.playOnAwake = false;
  ses.SetClip(ClipLibrary::Get("mission_complete"));
  pm->finishScreen = &finishScreen;
  pm->Elapsed1 = &elapsed1;
  pm->Elapsed2 = &elapsed2;
  pm->ElapsedText = &elapsedText;
  pm->coinText = &coinText;
  pm->missionText = &missionText;
  pm->ses = &ses;
  // The drive adds about 3 s to these 62, so the clock stops at 1 minute and a few seconds.
  genel->clock.elapsedTime = 62.f;  // the clock has been running a while
  Zones(4);
  // Taken after Build, so that saves made while the mission starts are not mistaken for the one at
  // completion.
  const int saves = store.saveCount();
  LogCapture logs;

  ParkAt(0.f);
  // Stops on the very frame of completion, because the delays checked below are counted from it. A
  // fixed number of steps would shift them.
  for (int i = 0; i < 10 && !pm->isMissionCompleted(); ++i) Step();
  ASSERT_TRUE(pm->isMissionCompleted());
  EXPECT_EQ(store.GetInt(keys::kLevelsPark), 6);
  EXPECT_EQ(store.GetInt(keys::kCoin), 580) << "credited before the count-up starts";
  EXPECT_FALSE(store.HasKey(keys::kSavedRewardPark));
  EXPECT_GT(store.saveCount(), saves);
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(missionText.text(), "MISSION 5") << "the label keeps the mission just completed";
  EXPECT_TRUE(finishScreen.activeSelf());
  EXPECT_TRUE(ses.isPlaying());
  EXPECT_FALSE(genel->clock.baslat) << "the mission clock is stopped";
  EXPECT_EQ(genel->clock.minutes, 1);
  EXPECT_EQ(elapsedText.text(),
            TwoDigits(genel->clock.minutes) + ":" + TwoDigits(genel->clock.seconds));
  EXPECT_TRUE(elapsed1.activeSelf());
  EXPECT_FALSE(elapsed2.activeSelf());
  EXPECT_EQ(coinText.text(), "0");
  EXPECT_EQ(logs.Count(kLogLine), 1u);

  Step(45);  // 0.9 s
  EXPECT_FALSE(elapsed2.activeSelf());
  EXPECT_EQ(coinText.text(), "0");
  // 45 + 6 frames make 1.02 s, just past the one-second delay.
  Step(6);
  EXPECT_TRUE(elapsed2.activeSelf()) << "one second after completion";
  Step(5);  // 480 coins at 10000 per second take under 0.05 s
  EXPECT_EQ(coinText.text(), "480");
  EXPECT_EQ(pm->Coin(), 480.f);
  // Two more seconds show that the count stops at the reward and that nothing is booked a second
  // time.
  Step(100);
  EXPECT_EQ(coinText.text(), "480");
  EXPECT_EQ(store.GetInt(keys::kLevelsPark), 6) << "booked once";
  EXPECT_EQ(store.GetInt(keys::kCoin), 580);
  EXPECT_EQ(logs.Count(kLogLine), 1u);
}

// The mission must stop the clock behind its handle and not search the scene for a manager, which
// could find the wrong one.
TEST_F(ParkingTest, StopsTheClockItHoldsAndLeavesAnotherRunning) {
  Build();
  // A second manager's clock (the next scene's, say) is not the mission's to stop.
  auto& other = engine.CreateObject("OtherGenel").Add<test::GenelStandIn>();
  Zones(4);
  ParkAt(0.f);
  Step(5);
  ASSERT_TRUE(pm->isMissionCompleted());
  EXPECT_FALSE(genel->clock.baslat);
  EXPECT_TRUE(other.clock.baslat);
}

TEST_F(ParkingTest, WithTheClocksOwnerGoneTheMissionWaitsAndNothingIsBooked) {
  Build();
  Zones(4);
  // The clock is a member of this component and goes with it, so genel must not be used after
  // this.
  engine.Destroy(&genel->object());
  Step();
  EXPECT_FALSE(pm->missionClock) << "the handle reads empty with its owner gone";
  // Four zones and a standing car would complete the mission if a missing clock were read as speed
  // zero.
  ParkAt(0.f);
  Step(50);
  EXPECT_EQ(pm->zonesInside(), 4u);
  EXPECT_FALSE(pm->isMissionCompleted()) << "the car's speed is unknown";
  EXPECT_EQ(store.GetInt(keys::kLevelsPark), 1);
}

// The parameter says whether the car is parked first. Alone, the mission is completed 15 m short
// of the bay with no zones at all.
class ContractCompletionTest : public ParkingTest, public ::testing::WithParamInterface<bool> {};

// GorevBitti of its MissionFinish contract, alone or after the car was parked: one win.
TEST_P(ContractCompletionTest, CompletedThroughItsContractItIsWonAndPaidOnce) {
  const bool parkedFirst = GetParam();
  store.SetInt(keys::kSavedRewardPark, 450);
  Build();
  // Capturing starts before the parking, so the single log line expected below covers both ways of
  // completing together.
  LogCapture logs;
  if (parkedFirst) {
    Zones(4);
    ParkAt(0.f);
    Step(5);
    ASSERT_TRUE(pm->isMissionCompleted());
  }
  // The calls go through the base type, as a caller that knows only the contract would make them.
  // The second call must change nothing.
  MissionFinish& finish = *pm;
  finish.GorevBitti();
  finish.GorevBitti();
  Step(20);
  EXPECT_TRUE(pm->isMissionCompleted());
  EXPECT_TRUE(car->Get<Rigidbody>()->isKinematic()) << "frozen where it stands";
  EXPECT_FALSE(genel->clock.baslat);
  EXPECT_EQ(store.GetInt(keys::kLevelsPark), 2);
  EXPECT_EQ(store.GetInt(keys::kCoin), 450);
  EXPECT_FALSE(store.HasKey(keys::kSavedRewardPark));
  EXPECT_EQ(logs.Count(kLogLine), 1u);
}

INSTANTIATE_TEST_SUITE_P(Paths, ContractCompletionTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterParking" : "Alone"; });

TEST_F(ParkingTest, LargeRewardsCountUpWithGroupedDigits) {
  store.SetInt(keys::kSavedRewardPark, 12500);
  Build();
  auto& coinText = engine.CreateObject("CoinText").Add<Text>();
  pm->coinText = &coinText;
  Zones(4);
  ParkAt(0.f);
  // The count-up starts after 1 s and needs 12500 / 10000 = 1.25 s. After 60 frames (1.2 s) it is
  // under way, and after 120 (2.4 s) it is done.
  Step(60);
  EXPECT_NE(coinText.text(), "0");
  EXPECT_NE(coinText.text(), FormatGrouped(12500));
  Step(60);
  EXPECT_EQ(coinText.text(), FormatGrouped(12500));
}

struct LabelCase {
  int language;
  const char* label;
};

class MissionLabelTest : public ParkingTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(MissionLabelTest, ShowsTheParkingMissionNumberInTheStoredLanguage) {
  store.SetInt(keys::kLevelsPark, 3);
  store.SetInt(keys::kLevels, 7);  // the numbered missions' counter plays no part
  store.SetInt(keys::kLanguage, GetParam().language);
  auto& missionText = engine.CreateObject("MissionText").Add<Text>("scene text");
  auto& finishText = engine.CreateObject("FinishMissionText").Add<Text>("scene text");
  // This mission sits on a bare object with no car and no clock: the labels must not depend on
  // either.
  auto& host = engine.CreateObject("Host").Add<ParkingMission>();
  host.missionText = &missionText;
  host.finishMissionText = &finishText;
  Step();
  EXPECT_EQ(missionText.text(), GetParam().label);
  EXPECT_EQ(finishText.text(), GetParam().label) << "the finish screen names the same mission";
}

// Languages 0 and 1 have a label; for the other two values the text already in the scene must
// stay.
INSTANTIATE_TEST_SUITE_P(Languages, MissionLabelTest,
                         ::testing::Values(LabelCase{0, "MISSION 3"}, LabelCase{1, "BÖLÜM 3"},
                                           LabelCase{2, "scene text"},
                                           LabelCase{-1, "scene text"}));

struct CarCase {
  int whichCar;
  const char* car;  // the object the mission takes as the car
};

class ChosenCarTest : public ParkingTest, public ::testing::WithParamInterface<CarCase> {};

// The stored index counts from 0 and the names from 1, so 12 selects "PoliceCar13". The scene's
// own car is assigned before the first frame, since that is when the mission replaces it or keeps
// it.
TEST_P(ChosenCarTest, TakesTheChosenCarByNameOrKeepsTheScenesOwn) {
  auto& cars = engine.CreateObject("Cars");
  auto& testGroup = engine.CreateObject("test", &cars);
  for (const char* name : {"PoliceCar1", "PoliceCar2", "PoliceCar13"})
    Car(name, {0.f, 0.f, 0.f}, &testGroup);
  auto& sceneCar = Car("SceneCar", {10.f, 0.f, 0.f});
  store.SetInt(keys::kWhichCar, GetParam().whichCar);
  auto& host = engine.CreateObject("Host").Add<ParkingMission>();
  host.car = &sceneCar;
  Step();
  ASSERT_TRUE(host.car);
  EXPECT_EQ(host.car->name(), GetParam().car);
  EXPECT_EQ(host.rb.get(), host.car->Get<Rigidbody>());
}

// Index 5 would be "PoliceCar6", which this scene lacks, so a missing object falls back to the
// scene's car just as -1 does.
INSTANTIATE_TEST_SUITE_P(Cars, ChosenCarTest,
                         ::testing::Values(CarCase{0, "PoliceCar1"}, CarCase{1, "PoliceCar2"},
                                           CarCase{12, "PoliceCar13"}, CarCase{13, "SceneCar"},
                                           CarCase{-1, "SceneCar"}, CarCase{5, "SceneCar"}));

struct RangeCase {
  int levelsPark;
  int min;
  int max;
};

class ParkingRewardTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ParkingRewardTest, RangeFollowsTheMissionNumber) {
  const RewardRange r = ParkingRewardRange(GetParam().levelsPark);
  EXPECT_EQ(r.min, GetParam().min);
  EXPECT_EQ(r.max, GetParam().max);
}

// The low rows climb by two per mission, so 10 gives 400 + 2 * 9 = 418, with the maximum 99 above.
// From 200 on the range is fixed at 600 to 799, and 0 counts as mission 1.
INSTANTIATE_TEST_SUITE_P(Levels, ParkingRewardTest,
                         ::testing::Values(RangeCase{1, 400, 499}, RangeCase{2, 402, 501},
                                           RangeCase{10, 418, 517}, RangeCase{30, 458, 557},
                                           RangeCase{199, 799, 898}, RangeCase{200, 600, 799},
                                           RangeCase{5000, 600, 799}, RangeCase{0, 400, 499}));

// The gameplay scene as a parking run needs it: the scene manager, the chosen car carrying
// the mission, and the loading overlay. Each app run has its own engine and opens the
// same save file.
struct AppRun {
  // Declared before the engine so that it is destroyed after it; the engine holds a plain pointer
  // to it.
  std::unique_ptr<SqliteStore> store;
  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
  PhysicsWorld& world = *systems.physics;
  int builds = 0;

  AppRun(const std::filesystem::path& file, uint64_t seed)
      : store(SqliteStore::Open(file)), engine(EngineConfig{seed, 0.02f}) {
    engine.SetStore(store.get());
    // Runs again on each load, building new objects and a new clock, and builds counts the runs.
    // It captures this, so an AppRun must stay where it was constructed.
    engine.RegisterScene("Oyun", [this](Scene& s) {
      ++builds;
      auto& genelObject = s.CreateObject("Genel");
      auto& genel = genelObject.Add<test::GenelStandIn>();
      auto& cars = s.CreateObject("Cars");
      auto& group = s.CreateObject("test", &cars);
      auto& car = s.CreateObject("PoliceCar1", &group);
      car.SetTag("Player");
      car.SetPosition({0.f, 0.5f, 0.f});
      car.Add<Rigidbody>(1200.f).SetUseGravity(false);
      car.Add<BoxCollider>(Vec3(2.f, 1.f, 4.f));
      auto& loading = s.CreateObject("Loading");
      loading.SetActive(false);
      auto& pm = car.Add<ParkingMission>();
      pm.missionClock = &genel.clock;
      pm.loading = &loading;
      genel.carRB = car.Get<Rigidbody>();
    });
  }
  ~AppRun() { world.Uninstall(); }
  // Looks the mission up afresh, because a reload replaces the object: a pointer taken before
  // Continue must not be used after it.
  ParkingMission* Mission() {
    return static_cast<ParkingMission*>(engine.FindFirstByTypeName("ParkingMission"));
  }
  void Load() {
    engine.LoadScene("Oyun");
    engine.RunFrames(2, kDt);
  }
  // Presses the next-mission button and runs frames until the new scene is there.
  void Continue() {
    // The load happens while frames run, not inside Invoke, so the change in builds is what tells
    // that the new scene is there. The extra frames let its mission start.
    const int before = builds;
    ASSERT_TRUE(Mission()->Invoke("Continue"));
    for (int i = 0; i < 20 && builds == before; ++i) engine.RunFrames(1, kDt);
    engine.RunFrames(3, kDt);
  }
};

// Each test has a folder under its own name, cleared beforehand as well, since a save left by an
// interrupted run would already hold a reward.
struct RewardKeepingTest : ::testing::Test {
  std::filesystem::path dir =
      pc::test::TempRoot() /
      ("pc-parking-" +
       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::filesystem::path file = dir / "save.db";
  RewardKeepingTest() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~RewardKeepingTest() override { std::filesystem::remove_all(dir); }
};

TEST_F(RewardKeepingTest, RewardIsKeptAcrossRetriesAndRestartsAndDrawnAnewAfterCompletion) {
  int32_t first = 0;
  {
    // The run lives in its own block so that its store is closed before the next run opens the
    // same file.
    AppRun run(file, 1);
    run.Load();
    EXPECT_EQ(run.store->GetInt(keys::kLevelsPark), 1) << "created when absent";
    first = run.Mission()->VerilecekCoin;
    EXPECT_GE(first, 400);
    EXPECT_LE(first, 499);
    EXPECT_EQ(run.store->GetInt(keys::kSavedRewardPark), first);
    run.Continue();  // a retry of the same mission
    EXPECT_EQ(run.builds, 2);
    EXPECT_EQ(run.Mission()->VerilecekCoin, first);
  }
  // The other seed makes a fresh draw unlikely to repeat the first, so an equal reward points to
  // the saved value.
  AppRun run(file, 987654321);  // the app was restarted
  run.Load();
  ParkingMission* pm = run.Mission();
  EXPECT_EQ(pm->VerilecekCoin, first);
  EXPECT_EQ(run.store->GetInt(keys::kCoin), 0);

  // The car already stands still at the origin, so the zones are brought to it, and four of them
  // complete the mission within a few frames.
  for (const Vec3& spot : {kZoneSpots[0], kZoneSpots[1], kZoneSpots[2], kZoneSpots[3]}) {
    auto& zone = run.engine.CreateObject("Zone");
    zone.SetTag("ParkingZone");
    zone.SetPosition(spot);
    zone.Add<BoxCollider>(kZoneSize).SetTrigger(true);
  }
  run.engine.RunFrames(3, kDt);
  ASSERT_TRUE(pm->isMissionCompleted());
  EXPECT_EQ(run.store->GetInt(keys::kCoin), first);
  EXPECT_FALSE(run.store->HasKey(keys::kSavedRewardPark));

  run.Continue();
  EXPECT_EQ(run.store->GetInt(keys::kLevelsPark), 2);
  ASSERT_TRUE(run.store->HasKey(keys::kSavedRewardPark)) << "the next mission draws its own";
  const int32_t next = run.Mission()->VerilecekCoin;
  // 402 to 501 is the range of mission 2: the new scene draws for the level just reached.
  EXPECT_GE(next, 402);
  EXPECT_LE(next, 501);
  EXPECT_EQ(run.store->GetInt(keys::kSavedRewardPark), next);
}

TEST_F(RewardKeepingTest, ContinueShowsTheOverlayAndLoadsOyunOnceWhenPressedTwice) {
  AppRun run(file, 1);
  run.Load();
  ParkingMission* pm = run.Mission();
  // The overlay starts inactive, so it takes the lookup that includes inactive objects.
  SceneObject* overlay = run.engine.FindByPathIncludingInactive("Loading");
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(pm->Invoke("Continue"));
  EXPECT_TRUE(overlay->activeSelf());
  // No frame has run since the first press, so the old mission still exists and its load is still
  // pending.
  EXPECT_TRUE(pm->Invoke("Continue"));
  for (int i = 0; i < 20 && run.builds == 1; ++i) run.engine.RunFrames(1, kDt);
  // A second load queued by the second press would have time to run here and raise builds to 3.
  run.engine.RunFrames(10, kDt);
  EXPECT_EQ(run.builds, 2);
  // Nothing is left waiting in the queue: the next scene's load goes through.
  run.Continue();
  EXPECT_EQ(run.builds, 3);
  EXPECT_EQ(run.engine.activeSceneName(), "Oyun");
}

}  // namespace
}  // namespace pc
