// The car's view modes and the water cannon's aiming view, on a real SQLite store.
#include "game/vehicle/CameraChange.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/store/SqliteStore.hpp"
#include "game/core/Keys.hpp"
#include "game/vehicle/KameraDondur.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

std::filesystem::path FreshDir(const std::string& name) {
  const auto dir =
      pc::test::TempRoot() / ("pc-cameras-" + name + "-" +
                              std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A car's camera objects as the gameplay scene has them: the follow camera (which is also
// the outside camera), the five interior cameras by tag, the dashboard block, and the seat
// that is active while the player is at the wheel.
struct CarViews : ::testing::Test {
  std::filesystem::path dir =
      FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<SqliteStore> store = SqliteStore::Open(dir / "save.db");
  Engine engine;
  SceneObject* follow = nullptr;
  SceneObject* interior[5] = {};
  SceneObject* block = nullptr;
  SceneObject* seat = nullptr;
  CameraChange* views = nullptr;

  CarViews() {
    engine.SetStore(store.get());
    follow = &engine.CreateObject("CarCamera");
    follow->Add<Camera>();
    const char* tags[] = {"IcCamera", "IcCamera2", "IcCamera3", "IcCamera4", "IcCamera5"};
    for (int i = 0; i < 5; ++i) {
      interior[i] = &engine.CreateObject(tags[i]);
      interior[i]->SetTag(tags[i]);
      interior[i]->Add<Camera>();
    }
    block = &engine.CreateObject("BlockIcCamera");
    block->SetTag("BlockIcCamera");
  }
  ~CarViews() override {
    store.reset();
    std::filesystem::remove_all(dir);
  }

  // `withSeat`: the switcher knows where the player is; `atWheel` is where he starts.
  void Build(bool withSeat = false, bool atWheel = true) {
    SceneObject& sw = engine.CreateObject("CameraSwitch");
    views = &sw.Add<CameraChange>();
    views->rccCamera = follow;
    views->Camera1 = follow;
    if (withSeat) {
      seat = &engine.CreateObject("AtWheel", &sw);
      seat->Add<CameraSeat>().owner = views;
      seat->SetActive(atWheel);
      views->seat = seat;
    }
    engine.RunFrames(1, kDt);
  }
  int Stored() const { return store->GetInt(keys::kIcCamera, -1); }
  bool InteriorOn() const { return interior[0]->activeSelf(); }
  bool OtherInteriorsOff() const {
    for (int i = 1; i < 5; ++i)
      if (interior[i]->activeSelf()) return false;
    return true;
  }
};

TEST_F(CarViews, TheStartAppliesTheStoredViewAndAnUnknownOneLeavesEveryCameraOff) {
  struct Case {
    const char* what;
    int stored;  // -1: nothing stored
    int startGO;
    int sayi;
    bool followOn, interiorOn, blockShown;
    int storedAfter;  // -1: still nothing
  };
  const Case cases[] = {
      {"nothing stored", -1, keys::kModeOpenWorld, 0, true, false, false, 0},
      {"outside view 1", 1, keys::kModeCheckpoint, 1, true, false, false, 1},
      {"interior, parking", 2, keys::kModeParking, 2, false, true, true, 2},
      {"interior, not parking", 2, keys::kModeOpenWorld, 2, false, false, true, 2},
      {"a foreign value", 7, keys::kModeOpenWorld, 0, false, false, false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store->DeleteKey(keys::kIcCamera);
    if (c.stored >= 0) store->SetInt(keys::kIcCamera, c.stored);
    store->SetInt(keys::kStartGO, c.startGO);
    for (SceneObject* o :
         {follow, interior[0], interior[1], interior[2], interior[3], interior[4], block})
      o->SetActive(true);
    if (views) engine.Destroy(&views->object());
    Build();
    EXPECT_EQ(views->sayi, c.sayi);
    EXPECT_EQ(follow->activeSelf(), c.followOn);
    EXPECT_EQ(InteriorOn(), c.interiorOn);
    EXPECT_TRUE(OtherInteriorsOff()) << "only the driver's eye is ever switched on";
    EXPECT_EQ(block->activeSelf(), c.blockShown);
    EXPECT_EQ(Stored(), c.storedAfter);
  }
}

TEST_F(CarViews, TheViewButtonCyclesThreeModesStoringEachAndTheSaveKeepsTheLast) {
  Build();
  ASSERT_EQ(views->sayi, 0);
  struct Step {
    int sayi, stored;
    bool followOn, interiorOn, blockShown;
    const char* indicator;
  };
  const Step steps[] = {
      {1, 1, true, false, false, "CarCamera"},
      {2, 2, false, true, true, "IcCamera"},
      {0, 0, true, false, false, "CarCamera"},
  };
  for (const Step& s : steps) {
    engine.CallHandler(views->object(), "CameraDegis");
    engine.RunFrames(1, kDt);
    SCOPED_TRACE(s.sayi);
    EXPECT_EQ(views->sayi, s.sayi);
    EXPECT_EQ(Stored(), s.stored);
    EXPECT_EQ(follow->activeSelf(), s.followOn);
    EXPECT_EQ(InteriorOn(), s.interiorOn);
    EXPECT_EQ(block->activeSelf(), s.blockShown);
    ASSERT_TRUE(views->script);
    EXPECT_EQ(views->script->object().name(), s.indicator);
  }
  engine.CallHandler(views->object(), "CameraDegis");  // to the interior view, and save
  ASSERT_TRUE(store->Save());
  store.reset();
  store = SqliteStore::Open(dir / "save.db");
  EXPECT_EQ(store->GetInt(keys::kIcCamera, -1), 1) << "the next session starts in the view left";
  engine.SetStore(store.get());
}

TEST_F(CarViews, AnInteriorParkingStartSwitchesTheFollowCameraOffAgainALittleLater) {
  store->SetInt(keys::kIcCamera, 2);
  store->SetInt(keys::kStartGO, keys::kModeParking);
  Build();
  follow->SetActive(true);  // something else switches it on in the first moments
  engine.RunFrames(2, kDt);
  EXPECT_FALSE(follow->activeSelf());
  EXPECT_TRUE(InteriorOn());
}

// Stored interior view, a mode that starts on foot: the dashboard block must not stand in
// the street while the officer walks, and boarding must seat him behind the wheel, not
// behind the car. Without the seat the switcher left the interior camera off at boarding
// and the boarding's follow camera ran instead.
TEST_F(CarViews, BoardingBringsTheStoredViewBackAndLeavingHidesTheDashboardBlock) {
  struct Case {
    int stored;
    bool followAtWheel, interiorAtWheel, blockAtWheel;
  };
  const Case cases[] = {{2, false, true, true}, {0, true, false, false}, {1, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store->SetInt(keys::kIcCamera, c.stored);
    store->SetInt(keys::kStartGO, keys::kModeOpenWorld);
    for (SceneObject* o : {follow, interior[0], block}) o->SetActive(true);
    if (views) engine.Destroy(&views->object());
    Build(/*withSeat=*/true, /*atWheel=*/false);
    EXPECT_FALSE(follow->activeSelf()) << "on foot";
    EXPECT_FALSE(InteriorOn()) << "on foot";
    EXPECT_FALSE(block->activeSelf()) << "on foot, the dashboard block is hidden";

    // Boarding switches the car's follow camera on first (the in-car list), then the seat.
    follow->SetActive(true);
    seat->SetActive(true);
    engine.RunFrames(2, kDt);
    EXPECT_EQ(follow->activeSelf(), c.followAtWheel);
    EXPECT_EQ(InteriorOn(), c.interiorAtWheel);
    EXPECT_EQ(block->activeSelf(), c.blockAtWheel);
    EXPECT_EQ(Stored(), c.stored);

    follow->SetActive(false);
    seat->SetActive(false);
    engine.RunFrames(1, kDt);
    EXPECT_FALSE(InteriorOn());
    EXPECT_FALSE(block->activeSelf()) << "out of the car, the dashboard block is hidden again";
    EXPECT_EQ(Stored(), c.stored) << "leaving keeps the chosen view";
  }
}

TEST_F(CarViews, TheWaterViewHandsTheScreenOverAndBackKeepingTheInteriorChoice) {
  store->SetInt(keys::kIcCamera, 2);
  store->SetInt(keys::kStartGO, keys::kModeParking);
  SceneObject& driving = engine.CreateObject("Driving");
  SceneObject& waterPanel = engine.CreateObject("WaterAim");
  waterPanel.SetActive(false);
  Build();
  SceneObject& turret = engine.CreateObject("SuAt");
  KameraDondur& water = turret.Add<KameraDondur>();
  water.canvas1 = &driving;
  water.MainCam = follow;
  water.canvas3 = &waterPanel;
  water.cameraChangeScript = views;
  engine.RunFrames(1, kDt);

  water.WaterActive();
  EXPECT_FALSE(driving.activeSelf());
  EXPECT_TRUE(waterPanel.activeSelf());
  EXPECT_FALSE(InteriorOn());
  EXPECT_FALSE(follow->activeSelf());

  water.WaterActiveTers();
  EXPECT_TRUE(driving.activeSelf());
  EXPECT_FALSE(waterPanel.activeSelf());
  EXPECT_TRUE(block->activeSelf());
  EXPECT_EQ(Stored(), 2);
  EXPECT_FALSE(InteriorOn()) << "the bookkeeping only";
  views->CameraCheck2();
  EXPECT_TRUE(InteriorOn());
}

TEST_F(CarViews, HandlersWithoutTheirObjectsDoNothingRatherThanFail) {
  SceneObject& bare = engine.CreateObject("Bare");
  CameraChange& c = bare.Add<CameraChange>();
  KameraDondur& k = bare.Add<KameraDondur>();
  engine.RunFrames(1, kDt);
  for (int i = 0; i < 4; ++i) c.CameraDegis();
  c.CameraCheck();
  c.CameraCheck2();
  k.WaterActive();
  k.WaterActiveTers();
  EXPECT_EQ(c.sayi, 1);
}

// The water cannon's arrows turn the turret in its own space, 30 degrees a second each.
TEST(KameraDondurTest, HeldArrowsTurnTheTurretAndTheRollStaysLevel) {
  struct Case {
    const char* what;
    bool right, left, up, down;
    float yaw, pitchUp;  // degrees after one second
  };
  const Case cases[] = {
      {"right and up", true, false, true, false, 30.f, 30.f},
      {"left", false, true, false, false, -30.f, 0.f},
      {"down", false, false, false, true, 0.f, -30.f},
      {"opposites cancel", true, true, true, true, 0.f, 0.f},
      {"nothing held", false, false, false, false, 0.f, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    SceneObject& turret = engine.CreateObject("SuAt");
    KameraDondur& k = turret.Add<KameraDondur>();
    engine.RunFrames(1, kDt);
    const Quat before = turret.localRotation();
    k.okRight = c.right;
    k.okLeft = c.left;
    k.okUp = c.up;
    k.okDown = c.down;
    engine.RunFrames(50, kDt);  // 1 s
    // A frame's turn about the turret's own up axis while it is tilted leaves a trace of
    // roll, which the next frame clears.
    EXPECT_LT(std::fabs((turret.localRotation() * Right()).y),
              std::sin(KameraDondur::kTurnSpeed * kDt * kDeg2Rad));
    k.okRight = k.okLeft = k.okUp = k.okDown = false;
    engine.RunFrames(1, kDt);
    const Vec3 f = turret.localRotation() * Forward();
    const float yaw = DeltaAngle(0.f, Yaw(f));
    const float pitchUp = std::asin(Clamp(f.y, -1.f, 1.f)) / kDeg2Rad;
    // Turning about its own up axis while tilted 30 degrees turns the heading a little
    // faster than 30 degrees a second.
    EXPECT_NEAR(yaw, c.yaw, 2.f);
    EXPECT_NEAR(pitchUp, c.pitchUp, 1.5f);
    // No roll: the turret's right stays level.
    EXPECT_NEAR((turret.localRotation() * Right()).y, 0.f, 1e-3f);
    if (!c.right && !c.left && !c.up && !c.down) {
      EXPECT_LT(Angle(before, turret.localRotation()), 1e-3f)
          << "nothing held: the turret holds still";
    }
  }
}

}  // namespace
}  // namespace pc
