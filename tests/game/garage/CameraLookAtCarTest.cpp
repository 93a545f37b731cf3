// The showroom camera from the player's fingers, mouse, keys and stick, on real input and
// widget events, stepped at a fixed frame time.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/ui/ModalPanel.hpp"
#include "game/garage/CameraLookAtCar.hpp"
#include "game/garage/GarageTarget.hpp"
#include "game/garage/Turntable.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

constexpr Vec2 kOpenFloor(960.f, 700.f);  // canvas point on the panel with nothing over it
constexpr Vec2 kOnButton(960.f, 150.f);   // canvas point on the button laid over the panel

struct CameraLookAtCarTest : test::UiTest {
  SceneObject* panel = nullptr;
  Button* button = nullptr;
  SceneObject* target = nullptr;
  Turntable* turntable = nullptr;
  CameraLookAtCar* camera = nullptr;
  int clicks = 0;

  CameraLookAtCarTest() {
    panel = &Box("StopPanel", Vec2(960.f, 540.f), Vec2(1920.f, 1080.f));
    panel->Get<UiImage>()->SetColor(Color{0.f, 0.f, 0.f, 0.f});
    button = &MakeButton("Buy", kOnButton, Vec2(400.f, 120.f));
    button->onClick.AddListener([this] { ++clicks; });
    target = &engine.CreateObject("Car");
    target->SetPosition(Vec3(2.f, 0.5f, -1.f));
    turntable = &engine.CreateObject("Turntable").Add<Turntable>();
    SceneObject& cam = engine.CreateObject("ShowroomCamera");
    camera = &cam.Add<CameraLookAtCar>();
    camera->targetCar = target;
    camera->stopPanel = panel;
    camera->turntable = turntable;
    Frame();  // the camera's start
  }

  float Target() const { return camera->targetRotation(); }
  // A finger (or the mouse) lands: one frame.
  void Press(Vec2 canvasPoint, int finger = 0, double dt = test::kFrame) {
    input->PointerDown(finger, Screen(canvasPoint));
    engine.RunFrames(1, dt);
  }
  // The finger that is down moves `pixels` to the right (screen pixels) in `frames` equal
  // frames.
  void MoveBy(float pixels, int frames = 1, int finger = 0, double dt = test::kFrame) {
    Vec2 at = input->pointer(finger)->position;
    for (int i = 0; i < frames; ++i) {
      at.x += pixels / static_cast<float>(frames);
      input->PointerMove(finger, at);
      engine.RunFrames(1, dt);
    }
  }
  void Lift(int finger = 0) {
    input->PointerUp(finger, input->pointer(finger)->position);
    Frame();
  }
  void Controller(uint32_t type, int code, int value = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) {
      e.caxis.axis = static_cast<uint8_t>(code);
      e.caxis.value = static_cast<int16_t>(value);
    } else {
      e.cdevice.which = code;
    }
    input->HandleSdlEvent(e);
  }
};

TEST_F(CameraLookAtCarTest, UntouchedItTurnsFiveDegreesASecondAndCirclesIn72Seconds) {
  const float start = Target();
  Frame(18 * 60);
  EXPECT_NEAR(Target() - start, 90.f, 0.01f);
  Frame(54 * 60);
  EXPECT_NEAR(Target() - start, 360.f, 0.02f);
  EXPECT_FALSE(turntable->stopped()) << "the platform turns all along";
}

// θ puts the camera at target - distance·(sin θ, 0, cos θ), cameraHeight above the target,
// looking at the point lookHeightOffset above it.
TEST_F(CameraLookAtCarTest, ItStandsOnItsCircleAndLooksAtTheCar) {
  camera->distance = 8.f;
  camera->cameraHeight = 2.f;
  camera->lookHeightOffset = 0.5f;
  for (int quarter = 0; quarter < 4; ++quarter) {
    Frame(quarter == 0 ? 1 : 18 * 60);
    const float theta = glm::radians(camera->currentRotation());
    const Vec3 eye = camera->object().position();
    EXPECT_NEAR(eye.x, 2.f - 8.f * std::sin(theta), 1e-3f);
    EXPECT_NEAR(eye.y, 0.5f + 2.f, 1e-3f);
    EXPECT_NEAR(eye.z, -1.f - 8.f * std::cos(theta), 1e-3f);
    const Vec3 forward = camera->object().rotation() * Forward();
    const Vec3 wanted = glm::normalize(Vec3(2.f, 1.f, -1.f) - eye);
    EXPECT_GT(glm::dot(forward, wanted), 0.99999f);
  }
  EXPECT_NEAR(camera->currentRotation(), 270.f, 1.f);
}

// 100 pixels in one frame of 1/60 s turn the wanted angle by 16.7 degrees; the same drag
// turns it as far at 30 frames a second, and spread over several frames.
TEST_F(CameraLookAtCarTest, ADragOnThePanelTurnsTheViewAsFarAtAnyFrameRate) {
  struct Case {
    double dt;
    int frames;
  };
  for (const Case& c : {Case{1.0 / 60.0, 1}, Case{1.0 / 30.0, 1}, Case{1.0 / 60.0, 10},
                        Case{1.0 / 30.0, 4}, Case{0.02, 5}}) {
    SCOPED_TRACE(c.dt);
    SCOPED_TRACE(c.frames);
    Press(kOpenFloor, 0, c.dt);
    EXPECT_TRUE(camera->isUserInteracting());
    const float before = Target();
    MoveBy(100.f, c.frames, 0, c.dt);
    EXPECT_NEAR(Target() - before, 100.f * 10.f / 60.f, 1e-3f) << "no automatic turn meanwhile";
    Lift();
  }
  Press(kOpenFloor);
  const float before = Target();
  MoveBy(-60.f, 3);
  EXPECT_NEAR(Target() - before, -10.f, 1e-3f) << "to the left, the other way";
  Lift();
}

TEST_F(CameraLookAtCarTest, TheTurntableStandsStillWhileTheFingerSteersAndGoesOnWhenItLifts) {
  SceneObject& platform = turntable->object();
  Press(kOpenFloor);
  MoveBy(50.f, 2);
  EXPECT_TRUE(turntable->stopped());
  EXPECT_TRUE(camera->turnedByHand());
  const Quat held = platform.rotation();
  const float steered = Target();
  Frame(30);  // the finger rests on the screen
  EXPECT_TRUE(platform.rotation() == held) << "the car does not turn twice";
  EXPECT_EQ(Target(), steered) << "nor does the view turn by itself";
  Lift();
  EXPECT_FALSE(turntable->stopped());
  EXPECT_FALSE(camera->isUserInteracting());
  Frame(60);
  EXPECT_NEAR(Angle(held, platform.rotation()), 12.f, 0.5f) << "turning again at once";
  EXPECT_NEAR(Target() - steered, 5.f, 0.1f) << "and so does the view";
}

TEST_F(CameraLookAtCarTest, ADragThatBeginsOnAButtonTurnsNothingAndTheButtonStillWorks) {
  const float before = Target();
  Press(kOnButton);
  MoveBy(150.f);
  MoveBy(-150.f);
  EXPECT_FALSE(camera->isUserInteracting());
  EXPECT_FALSE(turntable->stopped());
  EXPECT_NEAR(Target() - before, 3.f * 5.f / 60.f, 1e-3f) << "only the automatic turn";
  Lift();
  EXPECT_EQ(clicks, 1);
  // The mouse likewise: pressed on the button, dragged off it onto the open floor.
  Press(kOnButton, kMousePointerId);
  input->PointerMove(kMousePointerId, Screen(kOpenFloor));
  Frame();
  Lift(kMousePointerId);
  EXPECT_FALSE(camera->isUserInteracting());
  EXPECT_NEAR(Target() - before, 7.f * 5.f / 60.f, 1e-3f);
}

TEST_F(CameraLookAtCarTest, TheMouseDragsTheViewAsAFingerDoes) {
  Press(kOpenFloor, kMousePointerId);
  const float before = Target();
  MoveBy(120.f, 3, kMousePointerId);
  EXPECT_NEAR(Target() - before, 20.f, 1e-3f);
  Lift(kMousePointerId);
  // A mouse that only moves, its button up, steers nothing.
  const float after = Target();
  input->PointerMove(kMousePointerId, Screen(kOpenFloor + Vec2(300.f, 0.f)));
  Frame();
  EXPECT_NEAR(Target() - after, 5.f / 60.f, 1e-4f);
}

TEST_F(CameraLookAtCarTest, TwoFingersFreezeTheSteeringAndTheFingerLeftOverGoesOnWithoutAJump) {
  Press(kOpenFloor);
  MoveBy(60.f, 2);
  const float steered = Target();
  Press(Vec2(300.f, 700.f), 1);
  MoveBy(200.f, 10, 0);
  EXPECT_EQ(Target(), steered) << "no turn by hand, and no automatic turn mid-drag";
  EXPECT_TRUE(turntable->stopped());
  Lift(1);
  Frame();
  EXPECT_EQ(Target(), steered) << "alone again, the finger's unseen 200 pixels turn nothing";
  MoveBy(30.f, 1, 0);
  EXPECT_NEAR(Target() - steered, 5.f, 1e-3f) << "30 pixels from where the finger stands now";
  Lift(0);

  // Two fingers while no drag steers: the automatic turn goes on.
  input->PointerDown(0, Screen(kOnButton));
  input->PointerDown(1, Screen(kOpenFloor));
  Frame();
  const float idle = Target();
  Frame(60);
  EXPECT_NEAR(Target() - idle, 5.f, 0.01f);
  EXPECT_FALSE(turntable->stopped());
}

TEST_F(CameraLookAtCarTest, TouchesNeverSteerWhileThePanelIsHiddenOrAModalWindowCoversIt) {
  panel->SetActive(false);
  Press(kOpenFloor);
  const float before = Target();
  MoveBy(300.f, 3);
  EXPECT_FALSE(camera->isUserInteracting());
  EXPECT_NEAR(Target() - before, 3.f * 5.f / 60.f, 1e-3f);
  Lift();
  panel->SetActive(true);

  SceneObject& window = Box("Notice", Vec2(960.f, 540.f), Vec2(1920.f, 1080.f));
  window.Add<ModalPanel>();
  Frame();
  Press(kOpenFloor);
  MoveBy(300.f, 3);
  EXPECT_FALSE(camera->isUserInteracting());
  Lift();
  input->KeyDown("E");
  Frame(10);
  EXPECT_FALSE(camera->turnedByHand()) << "nor keys";
  input->KeyUp("E");
  Frame();
}

// A touch cancelled (the window lost the focus mid-drag) ends the drag: nobody is left to
// lift the finger, and the view and the platform would otherwise stand still until the
// next touch.
TEST_F(CameraLookAtCarTest, ACancelledTouchEndsTheDrag) {
  Press(kOpenFloor);
  MoveBy(60.f, 2);
  ASSERT_TRUE(turntable->stopped());
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input->HandleSdlEvent(e);
  Frame();
  EXPECT_FALSE(camera->isUserInteracting());
  EXPECT_FALSE(turntable->stopped());
  const float before = Target();
  Frame(60);
  EXPECT_NEAR(Target() - before, 5.f, 0.01f);
}

TEST_F(CameraLookAtCarTest, KeysAndTheStickTurnTheViewAndHoldTheTurntable) {
  const float before = Target();
  input->KeyDown("E");
  Frame(60);
  EXPECT_NEAR(Target() - before, 90.f, 0.01f) << "90 degrees a second, no automatic turn";
  EXPECT_TRUE(turntable->stopped());
  input->KeyUp("E");
  input->KeyDown("Q");
  Frame(30);
  EXPECT_NEAR(Target() - before, 45.f, 0.01f) << "Q the other way";
  input->KeyUp("Q");
  Frame();
  EXPECT_FALSE(turntable->stopped()) << "let go, the platform turns again";

  Controller(SDL_CONTROLLERDEVICEADDED, 0);
  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  Frame();
  const float stick = Target();
  Frame(60);
  EXPECT_NEAR(Target() - stick, 90.f, 0.01f) << "the right stick, pushed all the way";
  EXPECT_TRUE(turntable->stopped());
  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_RIGHTX, 2000);  // at rest
  Frame();
  EXPECT_FALSE(turntable->stopped()) << "a stick resting a little off centre is let go";
}

TEST_F(CameraLookAtCarTest, TheSmoothedAngleFollowsTheWantedOneAndNeverOvershoots) {
  camera->autoRotateSpeed = 0.f;
  Press(kOpenFloor);
  MoveBy(300.f);  // 50 degrees at once
  Lift();
  float last = camera->currentRotation();
  for (int i = 0; i < 120; ++i) {
    Frame();
    EXPECT_GE(camera->currentRotation(), last - 1e-5f);
    EXPECT_LE(camera->currentRotation(), Target() + 1e-5f);
    last = camera->currentRotation();
  }
  EXPECT_NEAR(camera->currentRotation(), Target(), 0.01f);
}

TEST_F(CameraLookAtCarTest, DisabledMidDragItLeavesThePlatformTurning) {
  Press(kOpenFloor);
  MoveBy(60.f, 2);
  ASSERT_TRUE(turntable->stopped());
  camera->SetEnabled(false);
  EXPECT_FALSE(turntable->stopped());
}

TEST(GarageTargetTest, ItSlidesAlongItsOwnXAxisAtOneMetreASecond) {
  Engine engine;
  SceneObject& o = engine.CreateObject("GarageTarget");
  o.SetPosition(Vec3(1.f, 2.f, 3.f));
  o.SetRotation(AngleAxis(90.f, Up()));
  o.Add<GarageTarget>();
  engine.RunFrames(1, 0.02);  // its start
  const Vec3 start = o.position();
  engine.RunFrames(100, 0.02);
  const Vec3 moved = o.position() - start;
  const Vec3 ownX = o.rotation() * Vec3(1.f, 0.f, 0.f);
  EXPECT_NEAR(glm::length(moved), 2.f, 1e-3f);
  EXPECT_GT(glm::dot(glm::normalize(moved), ownX), 0.9999f);
}

}  // namespace
}  // namespace pc
