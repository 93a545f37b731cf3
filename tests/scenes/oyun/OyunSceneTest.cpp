// The gameplay scene as its components find it, in each mode: what is switched on, what the
// manager and the missions are wired to, and the objects looked up by name, path and tag.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Platform.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/particles/ParticleSystemsUpdate.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/HeldButton.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/core/Keys.hpp"
#include "game/dispatch/calls/Soygun.hpp"
#include "game/gameplay/action/KarakterTrigger.hpp"
#include "game/gameplay/flow/FinishNew.hpp"
#include "game/gameplay/flow/Genel.hpp"
#include "game/gameplay/missions/ParkingMission.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "game/gameplay/action/SuAtCamera.hpp"
#include "scenes/oyun/OyunProps.hpp"
#include "scenes/oyun/OyunScene.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

struct Screen final : ScreenInfo {
  Vec2 size{1920.f, 1080.f};
  Vec2 ScreenSize() const override { return size; }
};

struct OyunTest : ::testing::Test {
  Screen screen;
  MemoryStore store;
  Engine engine{EngineConfig{.seed = 5}};
  PhysicsWorld physics;
  NavMesh nav;
  std::unique_ptr<InputSystem> input;
  std::unique_ptr<EventSystem> events;
  std::unique_ptr<AnimationSystem> animation;
  std::unique_ptr<ParticleSystemsUpdate> particles;
  std::unique_ptr<AudioSystem> audio;

  OyunTest() {
    log::SetEchoToStderr(false);
    engine.SetService<ScreenInfo>(&screen);
    engine.SetStore(&store);
    physics.Install(engine);
    input = InputSystem::Install(engine);
    events = EventSystem::Install(engine);
    animation = AnimationSystem::Install(engine);
    particles = ParticleSystemsUpdate::Install(engine);
    nav.Install(engine);
    audio = AudioSystem::Install(engine, AudioBackend::Capture);
    engine.RegisterScene("Oyun", BuildOyunScene);
  }
  ~OyunTest() override {
    audio.reset();
    particles.reset();
    animation.reset();
    events.reset();
    input.reset();
  }
  void Start(int mode, int car = 0, int level = 1) {
    store.SetInt(keys::kStartGO, mode);
    store.SetInt(keys::kWhichCar, car);
    store.SetInt(keys::kLevels, level);
    engine.LoadScene("Oyun");
    engine.RunFrames(3, kDt);
  }
  Genel& genel() { return *engine.FindFirst<Genel>(); }
  bool Active(const std::string& path) { return engine.Find(path) != nullptr; }
  // Switched on in itself (the fly-in hides the whole interface for its first ten seconds).
  bool On(const std::string& path) {
    SceneObject* o = engine.FindByPathIncludingInactive(path);
    return o && o->activeSelf();
  }
};

TEST_F(OyunTest, OpenWorldStartsOnFootWithCallsAndNoMission) {
  Start(keys::kModeOpenWorld, 4);
  for (int i = 1; i <= 13; ++i)
    EXPECT_EQ(Active("Cars/test/PoliceCar" + std::to_string(i)), i == 5) << "only the chosen car, " << i;
  EXPECT_TRUE(engine.FindFirst<Soygun>()->enabled()) << "the dispatch generator runs";
  EXPECT_FALSE(Active("Levels")) << "no numbered mission, no countdown";
  EXPECT_FALSE(Active("ParkCity"));
  EXPECT_TRUE(Active("Karakter")) << "on foot";
  EXPECT_FALSE(On("Canvas1/Driving"));
  EXPECT_TRUE(Active("TelsizGarage"));
  EXPECT_NE(engine.FindWithTag("Teleport"), nullptr);
  EXPECT_EQ(genel().carRB.get(), engine.Find("Cars/test/PoliceCar5")->Get<Rigidbody>());
  // Exactly one view draws the city, the officer's; the fly-in camera rises above it.
  SceneObject* main = engine.FindWithTag("MainCamera");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->root().name(), "KarakterCamera");
}

TEST_F(OyunTest, NumberedMissionEnablesItsLevelAFireAndStartsTheCarAtTheLevel) {
  Start(keys::kModeCheckpoint, 0, 2);
  EXPECT_FALSE(engine.FindFirst<Soygun>()->enabled());
  EXPECT_TRUE(Active("Levels/Level2"));
  EXPECT_FALSE(Active("Levels/Level1"));
  EXPECT_TRUE(Active("FireNew")) << "one fire at one of the places";
  EXPECT_EQ(engine.FindAllWithTag("NewFireGenel").size(), 1u);
  SceneObject* target = engine.FindWithTag("Target");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->Path(), "Levels/Level2/Finish");
  EXPECT_EQ(genel().checkpointObj.get(), target);
  FinishNew* finish = target->Get<FinishNew>();
  ASSERT_NE(finish, nullptr);
  EXPECT_TRUE(store.HasKey(keys::kSavedReward)) << "the reward is drawn at creation";
  EXPECT_FALSE(Active("Levels/Level2/Finish/FinishCollider")) << "a fire mission opens its finish when the fire is out";
  EXPECT_GE(finish->remainingTime(), 20.f);
}

TEST_F(OyunTest, ParkingStartsAtTheWheelInTheCarPark) {
  Start(keys::kModeParking, 2);
  SceneObject* car = engine.Find("Cars/test/PoliceCar3");
  ASSERT_NE(car, nullptr);
  EXPECT_NE(car->Get<ParkingMission>(), nullptr) << "the parking mission rides on the car's body";
  EXPECT_EQ(genel().mainCar.get(), car);
  EXPECT_TRUE(Active("ParkCity")) << "the manager opens the course";
  EXPECT_EQ(engine.FindAllWithTag("ParkingZone").size(), 4u);
  EXPECT_FALSE(Active("Karakter"));
  EXPECT_TRUE(On("Canvas1/Driving"));
  EXPECT_FALSE(Active("Levels"));
  engine.RunFrames(2, kDt);  // the manager's switches come just after the start
  EXPECT_FALSE(On("Canvas1/Driving/WaterCannon")) << "no water cannon on the parking course";
  EXPECT_FALSE(On("Canvas1")) << "hidden during the fly-in";
  engine.RunFrames(550, kDt);
  EXPECT_TRUE(On("Canvas1")) << "back after it";
}

TEST_F(OyunTest, BoardingAndLeavingSwitchTheViewsAndTheControls) {
  Start(keys::kModeOpenWorld);
  genel().DurumDegistirGenel();
  engine.RunFrames(2, kDt);
  EXPECT_FALSE(Active("Karakter"));
  EXPECT_TRUE(On("Canvas1/Driving"));
  EXPECT_FALSE(On("Canvas1/Walking"));
  EXPECT_EQ(engine.FindWithTag("MainCamera")->root().name(), "Cars") << "the car's chase camera";
  genel().ArabadanInGenel();
  engine.RunFrames(2, kDt);
  EXPECT_TRUE(Active("Karakter"));
  EXPECT_TRUE(On("Canvas1/Walking"));
  EXPECT_FALSE(On("Canvas1/Driving"));
}

TEST_F(OyunTest, TheWaterCannonTakesTheCarsInputWhileItsViewIsOpenAndSpraysWhileHeld) {
  Start(keys::kModeCheckpoint, 0, 2);
  genel().DurumDegistirGenel();
  engine.RunFrames(2, kDt);
  SceneObject* driver = engine.FindByPathIncludingInactive("Cars/test/PoliceCar1/Driver");
  ParticleSystem* jet = engine.FindByPathIncludingInactive("Cars/test/PoliceCar1/SuAt/Jet")->Get<ParticleSystem>();
  WaterCannon* cannon = engine.FindFirst<WaterCannon>();
  ASSERT_TRUE(driver && jet && cannon);
  ASSERT_TRUE(driver->activeSelf());
  auto press = [&](const char* handler) {
    ASSERT_TRUE(engine.FindFirst<SuAtCamera>()->Invoke(handler));
    engine.RunFrames(2, kDt);
  };
  press("WaterCamYes");
  EXPECT_FALSE(driver->activeSelf()) << "the steering turns the turret now, not the car";
  EXPECT_EQ(jet->emissionRate(), 0.f);
  input->KeyDown("F");
  input->KeyDown("Right");
  engine.RunFrames(10, kDt);
  EXPECT_GT(jet->emissionRate(), 0.f) << "held, it sprays";
  EXPECT_GT(cannon->yaw, 0.f) << "and turns right";
  input->KeyUp("F");
  input->KeyUp("Right");
  engine.RunFrames(2, kDt);
  EXPECT_EQ(jet->emissionRate(), 0.f);
  press("WaterCamNo");
  EXPECT_TRUE(driver->activeSelf()) << "the car drives again";
}

// The keys as a player presses them: the first E boards the car, and while the game is
// paused Enter and E reach nothing behind the pause screen.
TEST_F(OyunTest, TheFirstEBoardsAndThePauseScreenTakesTheKeysWhileShown) {
  Start(keys::kModeOpenWorld);
  engine.RunFrames(550, kDt);  // the fly-in hides the interface for its first ten seconds
  auto press = [&](const char* key) {
    input->KeyDown(key);
    engine.Frame(kDt);
    input->KeyUp(key);
    engine.RunFrames(2, kDt);
  };
  engine.FindByPathIncludingInactive("Canvas1/BoardButton")->SetActive(true);  // at the car's door
  press("E");
  EXPECT_FALSE(Active("Karakter")) << "one press boards, and the same press does not leave";
  EXPECT_TRUE(On("Canvas1/Driving"));

  SceneObject* prompt = engine.FindByPathIncludingInactive("DispatchCanvas/CallPrompt");
  prompt->SetActive(true);  // a call comes in
  press("Escape");
  ASSERT_EQ(engine.time().timeScale, 0.f);
  ASSERT_TRUE(On("Screens/PauseScreen"));
  press("Return");
  press("E");
  EXPECT_TRUE(prompt->activeSelf()) << "the call waits";
  EXPECT_FALSE(Active("Karakter")) << "still at the wheel";
  press("Escape");
  EXPECT_EQ(engine.time().timeScale, 1.f);
  EXPECT_FALSE(On("Screens/PauseScreen"));
  press("E");
  EXPECT_TRUE(Active("Karakter")) << "the game takes the keys again";
}

TEST_F(OyunTest, OnlyTheGameManagersOwnObjectGoesOnToTheGarage) {
  engine.RegisterScene("Garage", [](Scene& s) { s.CreateObject("GarageRoot"); });
  Start(keys::kModeCheckpoint);
  genel().Invoke("Garage");
  for (int i = 0; i < 50 && engine.activeSceneName() != "Garage"; ++i) engine.Frame(kDt);
  ASSERT_EQ(engine.activeSceneName(), "Garage");
  engine.RunFrames(5, kDt);
  EXPECT_EQ(engine.FindFirst<Genel>(), nullptr) << "no manager and no mission clock in the garage";
  ASSERT_EQ(engine.persistentScene().roots().size(), 1u);
  EXPECT_EQ(engine.persistentScene().roots()[0]->name(), "GameManager");
}

// Every control of the driving interface on screen and clear of the others, on a desktop,
// a phone-shaped and a nearly square window.
TEST_F(OyunTest, TheDrivingControlsStayOnScreenAndApartOnEveryShape) {
  Start(keys::kModeOpenWorld);
  genel().DurumDegistirGenel();
  engine.RunFrames(2, kDt);
  SceneObject* canvas = engine.FindByPathIncludingInactive("Canvas1");
  ASSERT_NE(canvas, nullptr);
  std::vector<UiRect*> controls;
  std::vector<SceneObject*> stack{canvas};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o != canvas && !o->activeSelf()) continue;
    if ((o->Get<Button>() || o->Get<HeldButton>()) && o->Get<UiRect>()) controls.push_back(o->Get<UiRect>());
    for (const auto& c : o->children()) stack.push_back(c.get());
  }
  ASSERT_GE(controls.size(), 10u);
  for (const Vec2 size : {Vec2(1920.f, 1080.f), Vec2(2340.f, 1080.f), Vec2(1280.f, 960.f)}) {
    screen.size = size;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const UiBox a = controls[i]->ScreenBox();
      SCOPED_TRACE(controls[i]->object().name() + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
      EXPECT_GE(a.min.x, 0.f);
      EXPECT_GE(a.min.y, 0.f);
      EXPECT_LE(a.max.x, size.x);
      EXPECT_LE(a.max.y, size.y);
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        const UiBox b = controls[j]->ScreenBox();
        const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
        // The board and leave buttons share a place: only one of them shows at a time.
        const bool pair = (controls[i]->object().name() == "BoardButton") != (controls[j]->object().name() == "BoardButton") &&
                          (controls[i]->object().name() == "LeaveButton" || controls[j]->object().name() == "LeaveButton");
        EXPECT_TRUE(apart || pair) << "overlaps " << controls[j]->object().name();
      }
    }
  }
}

}  // namespace
}  // namespace pc
