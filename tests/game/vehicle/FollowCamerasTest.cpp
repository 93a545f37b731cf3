// The follow camera in a real Bullet world, the touch orbit camera through the real input
// and event systems, and the stick walking camera beside the walking rig.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "engine/character/WalkCamera.hpp"
#include "engine/character/WalkingCharacter.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/store/SqliteStore.hpp"
#include "engine/ui/HeldButton.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/ModalPanel.hpp"
#include "game/core/Keys.hpp"
#include "game/vehicle/CameraTouchControl.hpp"
#include "game/vehicle/SmoothFollow.hpp"
#include "game/vehicle/ThirdPersonInput.hpp"
#include "tests/engine/ui/UiTestScene.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;
// Turns miles per hour into the metres per second a body takes: 60 * kMph is about 26.8.
constexpr float kMph = 1.f / 2.23694f;  // m/s per mile per hour

// A save database in a folder of its own. The folder is emptied before opening, so settings left
// by an earlier run cannot reach the test.
struct StoreDir {
  std::filesystem::path dir;
  std::unique_ptr<SqliteStore> store;
  explicit StoreDir(const std::string& name) {
    dir = pc::test::TempRoot() / ("pc-follow-" + name);
    std::filesystem::remove_all(dir);
    store = SqliteStore::Open(dir / "save.db");
  }
  ~StoreDir() {
    // The database must be closed before its folder goes, since some platforms refuse to delete an
    // open file.
    store.reset();
    std::filesystem::remove_all(dir);
  }
};

// Thirteen cars under "Cars/test", the chosen one active, each a body floating without
// gravity so that it keeps the speed it is given; the follow camera stands apart.
struct RoadWorld {
  // Declared first and so destroyed last: the engine holds a plain pointer to this store.
  StoreDir saved;
  Engine engine;
  PhysicsWorld world;
  SceneObject* cars[13] = {};
  SceneObject* cam = nullptr;
  SmoothFollow* follow = nullptr;

  // The suffix keeps folders apart when one test makes several worlds; the fixture's own world
  // uses the bare test name.
  explicit RoadWorld(const std::string& suffix = {})
      : saved(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
              suffix) {
    engine.SetStore(saved.store.get());
    world.Install(engine);
  }
  void Build(int whichCar, bool storeIt = true) {
    if (storeIt) saved.store->SetInt(keys::kWhichCar, whichCar);
    SceneObject& root = engine.CreateObject("Cars");
    SceneObject& test = engine.CreateObject("test", &root);
    for (int i = 0; i < 13; ++i) {
      SceneObject& car = engine.CreateObject("PoliceCar" + std::to_string(i + 1), &test);
      // The cars stand 4 m apart and are 1.8 m wide, so they do not touch each other.
      car.SetPosition({4.f * static_cast<float>(i), 1.f, 0.f});
      car.Add<BoxCollider>(Vec3(1.8f, 1.f, 4.f));
      car.Add<Rigidbody>(1400.f).SetUseGravity(false);
      // An index outside 0 to 12 chooses no car, and then all thirteen are active.
      car.SetActive(i == whichCar || whichCar < 0 || whichCar > 12);
      cars[i] = &car;
    }
    cam = &engine.CreateObject("CarCamera");
    cam->SetPosition({0.f, 6.f, -10.f});
    cam->Add<Camera>();
    follow = &cam->Add<SmoothFollow>();
    // Set before the first frame, so the stored index can replace it when the camera starts.
    follow->target = cars[0];  // the scene's own choice
    engine.RunFrames(2, kDt);
  }
  void Drive(SceneObject& car, float metresPerSecond) {
    car.Get<Rigidbody>()->SetVelocity(car.forward() * metresPerSecond);
  }
};
struct Road : ::testing::Test, RoadWorld {};

TEST_F(Road, FollowsTheCarThePlayerDrivesWhicheverOfTheThirteenItIs) {
  // Both ends of the range, 0 and 12, and three cars between them.
  for (int n : {0, 2, 3, 7, 12}) {
    SCOPED_TRACE(n);
    RoadWorld road("-" + std::to_string(n));
    road.Build(n);
    EXPECT_EQ(road.follow->target.get(), road.cars[n]);
    EXPECT_EQ(road.follow->carRigidBody.get(), road.cars[n]->Get<Rigidbody>());
    road.engine.RunFrames(25, kDt);
    const Vec3 behind = road.cars[n]->position() - road.cam->position();
    // Measured on the ground plane only, as the camera's height is a separate setting.
    EXPECT_NEAR(std::hypot(behind.x, behind.z), road.follow->distance, 0.01f)
        << "placed off that car";
  }
}

TEST_F(Road, AnUnknownCarIndexKeepsTheSceneTarget) {
  // 40 is past the last car, so the target must still be the one Build assigned.
  Build(40);
  EXPECT_EQ(follow->target.get(), cars[0]);
}

TEST_F(Road, TheFieldOfViewSettlesWithSpeed) {
  Build(0);
  struct Case {
    float mph, fov;
  };
  // 60 + mph / 15, within 60 .. 74.
  const Case cases[] = {{60.f, 64.f}, {210.f, 74.f}, {300.f, 74.f}, {0.f, 60.f}, {150.f, 70.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mph);
    for (int i = 0; i < 60; ++i) {  // hold the speed for 1.2 s against the drift
      Drive(*cars[0], c.mph * kMph);
      engine.RunFrames(1, kDt);
    }
    // The component reports miles per hour although the body's velocity is in metres per second.
    EXPECT_NEAR(follow->speed, c.mph, 0.05f);
    EXPECT_NEAR(cam->Get<Camera>()->fieldOfView, c.fov, 0.05f);
    EXPECT_FLOAT_EQ(follow->SettledFov(c.mph), c.fov);
  }
}

TEST_F(Road, AStandingCarTurnsUnderAStillCameraAndAMovingOneIsSwungBehind) {
  Build(0);
  engine.RunFrames(10, kDt);
  const float before = Yaw(cam->forward());
  // Only the rotation changes and the velocity stays zero, so a swing of the camera could come
  // only from the car's heading.
  cars[0]->SetRotation(AngleAxis(90.f, Up()));  // turned on the spot
  engine.RunFrames(50, kDt);
  EXPECT_NEAR(DeltaAngle(before, Yaw(cam->forward())), 0.f, 0.01f) << "no swing at a standstill";
  EXPECT_FLOAT_EQ(follow->rotationDamping, 0.f);

  // Three seconds at 14 m/s, about 31 mph, give the camera time to swing through the 90 degrees.
  for (int i = 0; i < 150; ++i) {
    Drive(*cars[0], 14.f);
    engine.RunFrames(1, kDt);
  }
  EXPECT_FLOAT_EQ(follow->rotationDamping, 3.f);
  EXPECT_NEAR(DeltaAngle(Yaw(cam->forward()), 90.f), 0.f, 1.f) << "behind the car";
}

TEST_F(Road, ThePlayersViewSettingsAreClampedStoredAndTakenAtTheNextStart) {
  Build(0);
  struct Case {
    const char* handler;
    float value, kept;
    const char* key;
  };
  // Each pair has one value within the range and one beyond a limit: 500 is cut to 20, -3 is
  // raised to 0 and 10 is raised to 40. The order matters, because the last height and field of
  // view stored, 3 and 40, are what the second camera loads below.
  const Case cases[] = {
      {"SetDistance", 8.f, 8.f, keys::kFollowDistance},
      {"SetDistance", 500.f, 20.f, keys::kFollowDistance},
      {"SetHeight", -3.f, 0.f, keys::kFollowHeight},
      {"SetHeight", 3.f, 3.f, keys::kFollowHeight},
      {"SetFov", 70.f, 70.f, keys::kFollowFov},
      {"SetFov", 10.f, 40.f, keys::kFollowFov},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " " + std::to_string(c.value));
    ASSERT_TRUE(engine.CallHandler(*cam, c.handler, c.value));
    EXPECT_FLOAT_EQ(saved.store->GetFloat(c.key), c.kept);
  }
  engine.CallHandler(*cam, "SetFov", std::string("wide"));  // not a number: nothing changes
  EXPECT_FLOAT_EQ(follow->minFov, 40.f);
  // The upper limit moves with the lower one and stays 14 degrees above it: 40 gives 54, as 60
  // gives 74.
  EXPECT_FLOAT_EQ(follow->maxFov, 54.f);

  // Overwrites the 20 stored above. The new camera must fall back to its built-in distance for
  // this key and still take the other two from the store.
  saved.store->SetFloat(keys::kFollowDistance, std::numeric_limits<float>::quiet_NaN());
  SceneObject& next = engine.CreateObject("NextCamera");
  next.Add<Camera>();
  SmoothFollow& again = next.Add<SmoothFollow>();
  again.target = cars[0];
  engine.RunFrames(1, kDt);
  EXPECT_FLOAT_EQ(again.distance, SmoothFollow().distance) << "a damaged value is not taken";
  EXPECT_FLOAT_EQ(again.height, 3.f);
  EXPECT_FLOAT_EQ(again.minFov, 40.f);
  EXPECT_FLOAT_EQ(again.maxFov, 54.f);
}

TEST(SmoothFollowTest, TheTurnTakesTheShorterWayRound) {
  struct Case {
    float current, wanted, turn;
  };
  // From 10 to 350 the plain difference is 340, so going back 20 is shorter. From -30 to 300 it is
  // 330, which becomes -30, so angles need not lie within 0 to 360. A half turn is a tie and comes
  // out positive.
  const Case cases[] = {{10.f, 350.f, -20.f},
                        {350.f, 10.f, 20.f},
                        {0.f, 180.f, 180.f},
                        {90.f, 90.f, 0.f},
                        {-30.f, 300.f, -30.f}};
  for (const Case& c : cases)
    EXPECT_NEAR(ShortestTurn(c.current, c.wanted), c.turn, 1e-4f) << c.current;
}

TEST_F(Road, TheLookAtModeOnlyTurnsTheCamera) {
  Build(0);
  SceneObject& spot = engine.CreateObject("BurayaBak");
  spot.SetPosition({30.f, 0.f, 30.f});
  // Switched on after Build, so the camera has already started as an ordinary follower.
  follow->ok = true;
  follow->BurayaBak = &spot;
  const Vec3 at = cam->position();
  const float fov = cam->Get<Camera>()->fieldOfView;
  for (int i = 0; i < 30; ++i) {
    Drive(*cars[0], 30.f);
    engine.RunFrames(1, kDt);
  }
  // Compared exactly: the car drives off at 30 m/s, and the slightest following would change the
  // position.
  EXPECT_EQ(cam->position(), at);
  EXPECT_EQ(cam->Get<Camera>()->fieldOfView, fov);
  // 0.9999 allows an error of about 0.8 degrees.
  EXPECT_GT(glm::dot(cam->forward(), glm::normalize(spot.position() - at)), 0.9999f);
}

// --- The touch orbit camera -------------------------------------------------------------

struct Orbit : test::UiTest {
  SceneObject* panel = nullptr;
  SceneObject* target = nullptr;
  SceneObject* cameraObject = nullptr;
  CameraTouchControl* orbit = nullptr;

  Orbit() {
    // Covers the whole 1920 by 1080 canvas. Its alpha is 0, so it is invisible yet still takes
    // fingers.
    panel = &Box("TouchPanel", {960.f, 540.f}, {1920.f, 1080.f}, nullptr, {1.f, 1.f, 1.f, 0.f});
    // Made after the panel and lying over it, so a finger that lands here belongs to the button.
    MakeButton("Gas", {1700.f, 200.f}, {200.f, 200.f});
    target = &engine.CreateObject("Target");
    cameraObject = &engine.CreateObject("OrbitCamera");
    cameraObject->Add<Camera>();
    SceneObject& o = engine.CreateObject("Orbit");
    orbit = &o.Add<CameraTouchControl>();
    orbit->cameraTarget = target;
    orbit->cameraTransform = cameraObject;
    orbit->touchPanel = panel;
    Frame();
  }
  // A finger's drag in canvas units (y up) from `from` by `by`, in ten moves.
  void Drag(Vec2 from, Vec2 by, int finger = 0) {
    // A frame runs after the press, after each move and after the lift, so the input system sees
    // them as separate steps.
    Down(from, finger);
    Frame();
    for (int i = 1; i <= 10; ++i) {
      Move(from + by * (static_cast<float>(i) / 10.f), finger);
      Frame();
    }
    Up(from + by, finger);
    Frame();
  }
};

TEST_F(Orbit, OnlyADragThatBeginsOnThePanelAloneTurnsTheView) {
  struct Case {
    const char* what;
    Vec2 from, by;
    float yaw, pitch;
  };
  // The view turns half a degree per canvas unit: 100 to the right gives a yaw of 50. Dragging 200
  // up would take the pitch from 20 to -80, so it stops at -10. The last drag crosses 600 units of
  // the panel and still turns nothing, because it began on the button.
  const Case cases[] = {
      {"100 px right on the panel", {900.f, 500.f}, {100.f, 0.f}, 50.f, 20.f},
      {"200 px up on the panel: the pitch stops at its floor",
       {900.f, 400.f},
       {0.f, 200.f},
       0.f,
       -10.f},
      {"begun on a button over the panel", {1700.f, 200.f}, {-600.f, 0.f}, 0.f, 20.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one camera, so the yaw (x) and pitch (y) go back to their starting values.
    orbit->targetRotation = {0.f, 20.f};
    Drag(c.from, c.by);
    EXPECT_NEAR(orbit->targetRotation.x, c.yaw, 1e-3f);
    EXPECT_NEAR(orbit->targetRotation.y, c.pitch, 1e-3f);
    EXPECT_FALSE(orbit->isDragging) << "lifting ends the drag";
  }
}

// The controls a finger works besides buttons and sliders: a stick and a held button (the
// walking stick, JUMP, the pedals) keep their fingers too, and behind a modal panel (the
// pause screen) nothing of the interface takes a finger at all.
TEST_F(Orbit, NoDragBeginsOnAStickOrAHeldButtonNorBehindAModalPanel) {
  Box("Stick", {300.f, 300.f}, {300.f, 300.f}).Add<Joystick>();
  Box("Jump", {700.f, 200.f}, {180.f, 140.f}).Add<HeldButton>().SetControl("jump");
  Frame();
  // Both drags leave their control and end over the bare panel, at (700, 600) and (1100, 500), so
  // it is the starting point that rules them out.
  for (Vec2 from : {Vec2(300.f, 300.f), Vec2(700.f, 200.f)}) {
    Drag(from, {400.f, 300.f});
    EXPECT_FLOAT_EQ(orbit->targetRotation.x, 0.f);
    EXPECT_FLOAT_EQ(orbit->targetRotation.y, 20.f);
  }
  // This box covers only y 800 to 1000, while the drag below runs at y = 500. The modal panel must
  // therefore block fingers outside its own area too.
  SceneObject& pause = Box("Pause", {960.f, 900.f}, {400.f, 200.f});
  pause.Add<ModalPanel>();
  Frame();
  Drag({900.f, 500.f}, {100.f, 0.f});
  EXPECT_FLOAT_EQ(orbit->targetRotation.x, 0.f) << "paused";
  pause.SetActive(false);
  Frame();
  // The same drag as before, so only the hidden modal panel can explain the different result.
  Drag({900.f, 500.f}, {100.f, 0.f});
  EXPECT_NEAR(orbit->targetRotation.x, 50.f, 1e-3f) << "and the panel alone again";
}

TEST_F(Orbit, AFingerFromOutsideThePanelNeverTurnsTheView) {
  panel->Get<UiRect>()->Place(Vec2(0.f), {480.f, 540.f}, {960.f, 1080.f});  // the left half
  Frame();
  // The finger goes from x = 1500 to 600 and crosses the panel's edge at 960 on the way.
  Drag({1500.f, 500.f}, {-900.f, 0.f});  // lands on the right, moves over the panel
  EXPECT_FLOAT_EQ(orbit->targetRotation.x, 0.f);
}

TEST_F(Orbit, ASecondFingerEndsTheDragAndLiftingItDoesNotResumeIt) {
  Down({900.f, 500.f}, 0);
  Frame();
  Move({950.f, 500.f}, 0);
  Frame();
  EXPECT_TRUE(orbit->isDragging);
  Down({300.f, 300.f}, 1);
  Frame();
  EXPECT_FALSE(orbit->isDragging);
  // The first finger is still down here, which is the moment a drag could wrongly start again.
  Up({300.f, 300.f}, 1);
  Frame();
  const float yaw = orbit->targetRotation.x;
  // Another 150 units, which would add 75 degrees of yaw if the drag had resumed.
  Move({1100.f, 500.f}, 0);
  Frame();
  EXPECT_FALSE(orbit->isDragging);
  EXPECT_FLOAT_EQ(orbit->targetRotation.x, yaw);
}

TEST_F(Orbit, TheCameraEasesToTheTargetWithoutOvershootAndLooksAboveIt) {
  Drag({900.f, 500.f}, {100.f, 0.f});
  // A drag changes targetRotation at once, while rotation, which places the camera, catches up
  // over the following frames.
  float last = orbit->rotation.x;
  for (int i = 0; i < 120; ++i) {
    Frame();
    // With the check below this keeps the yaw climbing towards 50 without passing it or turning
    // back.
    EXPECT_LE(orbit->rotation.x, 50.f + 1e-3f);
    EXPECT_GE(orbit->rotation.x, last - 1e-4f) << "never swings back";
    last = orbit->rotation.x;
  }
  EXPECT_NEAR(orbit->rotation.x, 50.f, 1e-3f);
  EXPECT_NEAR(glm::length(cameraObject->position() - target->position()), orbit->currentDistance,
              1e-3f);
  // The camera looks at a point 1.5 m above the target, although its distance is measured to the
  // target itself.
  const Vec3 look =
      glm::normalize(target->position() + Vec3(0.f, 1.5f, 0.f) - cameraObject->position());
  EXPECT_GT(glm::dot(cameraObject->forward(), look), 0.9999f);
}

// The orbit camera must give the interface's multi-touch back: two thumbs drive the car.
TEST_F(Orbit, MultiTouchIsOffOnlyWhileTheOrbitCameraRuns) {
  EXPECT_FALSE(events->multiTouch());
  orbit->SetEnabled(false);
  EXPECT_TRUE(events->multiTouch());
  orbit->SetEnabled(true);
  EXPECT_FALSE(events->multiTouch());
  engine.Destroy(&orbit->object());
  // The setting is checked after a frame, so that the destruction has been carried out.
  Frame();
  EXPECT_TRUE(events->multiTouch()) << "destroyed with its scene: the setting goes back";

  // Two fingers hold two buttons again.
  Button& left = MakeButton("Left", {200.f, 200.f});
  Button& right = MakeButton("Right", {1000.f, 200.f});
  (void)left;
  (void)right;
  Frame();
  Down({200.f, 200.f}, 0);
  Down({1000.f, 200.f}, 1);
  Frame();
  EXPECT_TRUE(events->PointerOverUi(0));
  EXPECT_TRUE(events->PointerOverUi(1)) << "the second finger is a pointer of its own";
}

TEST_F(Orbit, AnInterfaceThatHadMultiTouchOffKeepsItOff) {
  // Disabling gives multi-touch back as on, then the interface turns it off itself. Enabling must
  // remember that off state, so the last disabling restores off instead of simply switching it on.
  orbit->SetEnabled(false);
  events->SetMultiTouch(false);
  orbit->SetEnabled(true);
  orbit->SetEnabled(false);
  EXPECT_FALSE(events->multiTouch());
}

// --- Walking with the sticks --------------------------------------------------------------

struct WalkWorld {
  Engine engine;
  PhysicsWorld world;
  SceneObject* officer = nullptr;
  SceneObject* rig = nullptr;
  WalkCamera* walkCam = nullptr;
  ThirdPersonInput* sticks = nullptr;

  WalkWorld() {
    world.Install(engine);
    SceneObject& ground = engine.CreateObject("Ground");
    ground.SetPosition({0.f, -0.5f, 0.f});
    ground.Add<BoxCollider>(Vec3(100.f, 1.f, 100.f));
    officer = &engine.CreateObject("Karakter");
    WalkingCharacter::AddTo(*officer);
  }
  // Separate from AddSticks, so a test can choose which of the two cameras is created first.
  void MakeRig() {
    rig = &engine.CreateObject("KarakterCamera");
    rig->SetTag("MainCamera");
    rig->Add<Camera>();
    walkCam = &rig->Add<WalkCamera>();
    walkCam->target = officer;
    officer->Get<WalkingCharacter>()->view = rig;
  }
  void AddSticks() {
    sticks = &officer->Add<ThirdPersonInput>();
    sticks->CameraAngle = 90.f;  // beside him, where the walking rig never stands
  }
  // Where the stick camera should stand: the offset of 3.5 m up and 5.1 m along +Z, turned about
  // the vertical. At 90 degrees that is 5.1 m along +X, at 180 degrees 5.1 m along -Z.
  Vec3 SticksEye(float angle) const {
    return officer->position() + AngleAxis(angle, Up()) * Vec3(0.f, 3.5f, 5.1f);
  }
};

// Whichever of the two runs later in the after-frame step, only the stick camera places
// the main camera while it runs.
TEST(Walk, OneRigPlacesTheMainCameraInAFrameAndTheWalkingRigComesBackAfterwards) {
  for (bool rigFirst : {true, false}) {
    SCOPED_TRACE(rigFirst ? "the walking rig made first" : "the stick camera made first");
    WalkWorld w;
    if (rigFirst) {
      w.MakeRig();
      w.engine.RunFrames(5, kDt);
      w.AddSticks();
    } else {
      w.AddSticks();
      // For these frames there is no main camera at all; the sticks have to pick up the one made
      // afterwards.
      w.engine.RunFrames(5, kDt);
      w.MakeRig();
    }
    // One frame for the component added last to start, before the position is checked strictly.
    w.engine.RunFrames(1, kDt);
    for (int i = 0; i < 20; ++i) {
      w.engine.RunFrames(1, kDt);
      ASSERT_LT(glm::length(w.rig->position() - w.SticksEye(w.sticks->CameraAngle)), 1e-4f)
          << "frame " << i;
    }
    EXPECT_FALSE(w.walkCam->enabled());
    // Someone switches the walking rig back on: the sticks switch it off before it moves
    // the camera in that frame.
    w.walkCam->SetEnabled(true);
    w.engine.RunFrames(1, kDt);
    EXPECT_FALSE(w.walkCam->enabled());
    EXPECT_LT(glm::length(w.rig->position() - w.SticksEye(w.sticks->CameraAngle)), 1e-4f);

    w.sticks->SetEnabled(false);
    // Checked without running a frame: disabling the sticks must hand the camera back at once.
    EXPECT_TRUE(w.walkCam->enabled()) << "the walking rig has the camera again";
    // The walking rig gets 0.6 s to move to its own place, which must be more than half a metre
    // from the sticks' one.
    w.engine.RunFrames(30, kDt);
    EXPECT_GT(glm::length(w.rig->position() - w.SticksEye(w.sticks->CameraAngle)), 0.5f)
        << "its own place behind him";
  }
}

TEST(Walk, TheDefaultOffsetSitsBehindAndAboveLookingAtHisHead) {
  WalkWorld w;
  w.MakeRig();
  w.AddSticks();
  w.sticks->CameraAngle = 180.f;
  w.engine.RunFrames(2, kDt);
  const Vec3 d = w.rig->position() - w.officer->position();
  EXPECT_NEAR(d.y, 3.5f, 1e-3f);
  EXPECT_NEAR(d.z, -5.1f, 1e-3f) << "on the side of the world's -Z";
  // The view is aimed 2 m above the officer's origin, so it tilts down from the camera's 3.5 m.
  const Vec3 look = glm::normalize(w.officer->position() + Vec3(0.f, 2.f, 0.f) - w.rig->position());
  EXPECT_GT(glm::dot(w.rig->forward(), look), 0.9999f);
}

}  // namespace
}  // namespace pc
