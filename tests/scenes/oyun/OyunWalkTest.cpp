// The officer on foot as a touch player works him: the walking interface's left stick
// walks him, the right stick turns the view round him, JUMP lifts him, a finger dragged on
// the open screen orbits the view round him, and exactly one rig places the main camera in
// every frame, on foot, at the wheel and on foot again.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/character/WalkCamera.hpp"
#include "engine/character/WalkingCharacter.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Tags.hpp"
#include "game/gameplay/action/KarakterTrigger.hpp"
#include "game/gameplay/flow/Genel.hpp"
#include "game/vehicle/CameraTouchControl.hpp"
#include "game/vehicle/SmoothFollow.hpp"
#include "game/vehicle/ThirdPersonInput.hpp"
#include "tests/scenes/oyun/OyunWorld.hpp"

namespace pc::test {
namespace {

struct OyunWalk : OyunWorld {
  static constexpr int kFinger = 0;

  void StartOnFoot() {
    screen.size = {2340.f, 1080.f};  // a phone held sideways
    Start(keys::kModeOpenWorld);
    Seconds(10.5f);  // the fly-in hides the interface for its first ten seconds
  }
  SceneObject& Officer() { return *engine.FindByPathIncludingInactive("Karakter"); }
  ThirdPersonInput& Sticks() { return *Officer().Get<ThirdPersonInput>(); }
  WalkCamera& Rig() {
    return *engine.FindByPathIncludingInactive("KarakterCamera")->Get<WalkCamera>();
  }
  Vec2 Centre(const char* path) {
    return engine.FindByPathIncludingInactive(path)->Get<UiRect>()->ScreenBox().center();
  }
  // A finger down at `from`, then moved by `by` (pixels, y down), held for `frames`.
  void Drag(Vec2 from, Vec2 by, int frames) {
    input->PointerDown(kFinger, from);
    Step(1);
    input->PointerMove(kFinger, from + by);
    Step(frames);
  }
  void Lift(Vec2 at) {
    input->PointerUp(kFinger, at);
    Step(1);
  }
  CameraTouchControl& Orbit() { return *Officer().Get<CameraTouchControl>(); }
  // The rigs that place the walking view now: the officer's follow rig, the sticks and the
  // orbit of a finger on the open screen.
  int WalkingViewWriters() {
    int n = 0;
    if (Rig().isActiveAndEnabled()) ++n;
    const ThirdPersonInput* sticks = Officer().Get<ThirdPersonInput>();
    if (sticks && sticks->isActiveAndEnabled() && sticks->engaged()) ++n;
    const CameraTouchControl* orbit = Officer().Get<CameraTouchControl>();
    if (orbit && orbit->isActiveAndEnabled() && orbit->engaged()) ++n;
    return n;
  }
  // Those and the car's follow camera: every writer of a main camera.
  int CameraWriters() {
    const SmoothFollow* car = engine.FindFirst<SmoothFollow>();
    return WalkingViewWriters() + (car && car->isActiveAndEnabled() ? 1 : 0);
  }
  // A spot of the screen with no control on it, between the walking controls.
  Vec2 OpenScreen() const { return {1170.f, 560.f}; }
  float ViewHeading() { return Heading(MainCamera()->forward()); }
  Vec3 SticksEye() {
    return Officer().position() + AngleAxis(Sticks().CameraAngle, Up()) * Vec3(0.f, 3.5f, 5.1f);
  }
  SceneObject* MainCamera() { return engine.FindWithTag(tags::kMainCamera); }
};

Vec2 Flat(const Vec3& v) {
  return {v.x, v.z};
}

// The keys walk him and the follow rig places the camera exactly as they did before the
// sticks took part: the same feet and the same view, frame for frame. The figures were
// recorded from the scene without the touch path, on the same seed and frame time.
TEST_F(OyunWalk, KeyboardWalkingAndItsViewAreThoseOfTheFollowRig) {
  StartOnFoot();
  struct Phase {
    const char* keys[2];
    int frames;
    Vec3 feet, eye;  // where he stands and where the camera is, at the phase's end
  };
  const Phase phases[] = {
      {{"W", nullptr}, 50, {17.90004f, 0.00248f, 6.70000f}, {12.62004f, 3.50275f, 6.70000f}},
      {{"D", "Left Shift"}, 50, {17.75710f, 0.00242f, 1.92188f}, {12.70514f, 3.50235f, 2.41454f}},
      {{"S", "Space"}, 30, {17.16065f, 0.90587f, -0.29571f}, {12.17627f, 4.45739f, -0.06307f}},
      {{nullptr, nullptr}, 40, {16.83720f, 0.00362f, -0.80355f}, {11.73723f, 3.50370f, -0.80350f}},
  };
  for (const Phase& p : phases) {
    SCOPED_TRACE(p.keys[0] ? p.keys[0] : "let go");
    for (const char* k : p.keys)
      if (k) input->KeyDown(k);
    for (int i = 0; i < p.frames; ++i) {
      Step(1);
      ASSERT_EQ(WalkingViewWriters(), 1) << "frame " << i;
      ASSERT_TRUE(Rig().isActiveAndEnabled()) << "the follow rig places the camera";
    }
    for (const char* k : p.keys)
      if (k) input->KeyUp(k);
    const Vec3 feet = Officer().position();
    const Vec3 eye = MainCamera()->position();
    EXPECT_LT(glm::length(feet - p.feet), 1e-3f);
    EXPECT_LT(glm::length(eye - p.eye), 1e-3f);
  }
}

TEST_F(OyunWalk, TheLeftStickWalksTheOfficerAwayFromTheCameraAndTheCameraFollows) {
  StartOnFoot();
  const Vec3 start = Officer().position();
  SceneObject* cam = MainCamera();
  ASSERT_NE(cam, nullptr);
  ASSERT_EQ(cam->root().name(), "KarakterCamera");
  const Vec2 ahead = glm::normalize(Flat(cam->forward()));
  const Vec2 stick = Centre("Canvas1/Walking/Joystick");

  Drag(stick, {0.f, -110.f}, kOyunFramesPerSecond * 2);  // pushed fully up for 2 s
  const Vec2 walked = Flat(Officer().position() - start);
  EXPECT_GT(glm::length(walked), 3.f) << "about a walking pace for 2 s";
  EXPECT_GT(glm::dot(glm::normalize(walked), ahead), 0.9f) << "up on the stick is into the view";
  EXPECT_LT(glm::length(cam->position() - SticksEye()), 1e-3f) << "the camera came with him";
  EXPECT_EQ(WalkingViewWriters(), 1);
  EXPECT_FALSE(Rig().enabled()) << "the sticks place the camera, not the follow rig";

  // Let go: the follow rig has the view again, in the same frame and where the finger
  // left it, not swung back behind his back.
  const Vec3 eye = cam->position();
  const float angle = Sticks().CameraAngle;
  Lift(stick + Vec2(0.f, -110.f));
  EXPECT_FALSE(Sticks().engaged());
  EXPECT_TRUE(Rig().enabled());
  EXPECT_EQ(WalkingViewWriters(), 1);
  EXPECT_NEAR(DeltaAngle(Rig().yaw + 180.f, angle), 0.f, 1e-3f);
  EXPECT_LT(glm::length(cam->position() - eye), 0.3f) << "no jump at the hand-back";
  Seconds(0.5f);
  const Vec3 stopped = Officer().position();
  Seconds(0.5f);
  EXPECT_LT(glm::length(Flat(Officer().position() - stopped)), 0.05f) << "he stops when let go";
}

TEST_F(OyunWalk, TheRightStickTurnsTheViewRoundHimAndAFingerFromAButtonTurnsNothing) {
  StartOnFoot();
  const Vec2 look = Centre("Canvas1/Walking/LookStick");
  struct Case {
    const char* name;
    Vec2 from;      // where the finger comes down
    Vec2 by;        // how far it then moves: past the knob's travel, full deflection
    float degrees;  // the view's turn over the hold, at 2 degrees a frame at full deflection
  };
  const Vec2 jump = Centre("Canvas1/Walking/JumpButton");
  const Case cases[] = {
      {"right on the look stick", look, {200.f, 0.f}, 2.f * 50.f},
      {"left on the look stick", look, {-200.f, 0.f}, -2.f * 50.f},
      {"down on JUMP, slid onto the look stick", jump, look - jump + Vec2(200.f, 0.f), 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float before = Sticks().CameraAngle;
    const Vec3 feet = Officer().position();
    Drag(c.from, c.by, 50);
    EXPECT_NEAR(Sticks().CameraAngle - before, c.degrees, 2.5f);  // a frame either side
    EXPECT_LT(glm::length(Flat(Officer().position() - feet)), 0.3f) << "turning does not walk";
    EXPECT_LT(glm::length(MainCamera()->position() - SticksEye()), 1e-3f);
    Lift(c.from + c.by);
    Seconds(1.f);  // a jump lands
  }
}

TEST_F(OyunWalk, JumpLiftsHimOffTheGround) {
  StartOnFoot();
  const float ground = Officer().position().y;
  const Vec2 jump = Centre("Canvas1/Walking/JumpButton");
  input->PointerDown(kFinger, jump);
  float top = ground;
  for (int i = 0; i < 25; ++i) {
    Step(1);
    top = std::max(top, Officer().position().y);
  }
  Lift(jump);
  EXPECT_GT(top - ground, 0.3f);
  Seconds(1.5f);
  EXPECT_NEAR(Officer().position().y, ground, 0.1f) << "and he lands";
}

TEST_F(OyunWalk, BoardingAndLeavingKeepOneWriterOfTheMainCameraAndTwoFingerDriving) {
  StartOnFoot();
  EXPECT_EQ(WalkingViewWriters(), 1);
  Genel& genel = *engine.FindFirst<Genel>();
  genel.DurumDegistirGenel();  // at the wheel
  Step(2);
  EXPECT_EQ(WalkingViewWriters(), 0) << "the car's camera alone";
  EXPECT_EQ(MainCamera()->root().name(), "Cars");
  EXPECT_TRUE(events->multiTouch()) << "steering and a pedal at once";
  const Vec2 stick = Centre("Canvas1/Walking/Joystick");
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    genel.ArabadanInGenel();  // on foot again: the follow rig has the view
    Step(2);
    ASSERT_TRUE(Officer().activeInHierarchy());
    EXPECT_EQ(WalkingViewWriters(), 1);
    EXPECT_TRUE(Rig().isActiveAndEnabled());
    EXPECT_EQ(MainCamera()->root().name(), "KarakterCamera");
    Drag(stick, {0.f, -110.f}, 10);  // the sticks take it over while held
    EXPECT_EQ(WalkingViewWriters(), 1);
    EXPECT_FALSE(Rig().enabled());
    EXPECT_LT(glm::length(MainCamera()->position() - SticksEye()), 1e-3f);
    Lift(stick + Vec2(0.f, -110.f));
    EXPECT_EQ(WalkingViewWriters(), 1);
    EXPECT_TRUE(Rig().isActiveAndEnabled());
    Drag(OpenScreen(), {150.f, 0.f}, 10);  // and the orbit of a finger on the open screen
    EXPECT_TRUE(Orbit().engaged());
    EXPECT_EQ(WalkingViewWriters(), 1);
    EXPECT_FALSE(Rig().enabled());
    Lift(OpenScreen() + Vec2(150.f, 0.f));
    EXPECT_EQ(WalkingViewWriters(), 1);
    EXPECT_TRUE(Rig().isActiveAndEnabled());
    genel.DurumDegistirGenel();
    Step(2);
    EXPECT_EQ(WalkingViewWriters(), 0);
    EXPECT_TRUE(events->multiTouch());
  }
}

// A finger boards with the stick still held: the sticks stop with him, and when he comes
// back the follow rig has the view and the keys walk him.
TEST_F(OyunWalk, BoardingWithAFingerOnTheStickLeavesTheKeysInChargeOnReturn) {
  StartOnFoot();
  Genel& genel = *engine.FindFirst<Genel>();
  const Vec2 stick = Centre("Canvas1/Walking/Joystick");
  Drag(stick, {0.f, -110.f}, 5);
  ASSERT_TRUE(Sticks().engaged());
  genel.DurumDegistirGenel();
  Step(2);
  Lift(stick + Vec2(0.f, -110.f));
  genel.ArabadanInGenel();
  Step(2);
  EXPECT_FALSE(Sticks().engaged());
  EXPECT_TRUE(Rig().isActiveAndEnabled());
  const Vec3 start = Officer().position();
  input->KeyDown("W");
  Seconds(1.f);
  input->KeyUp("W");
  EXPECT_GT(glm::length(Flat(Officer().position() - start)), 1.5f) << "W walks him, at a walk";
}

// A finger that lands on the open screen and moves 200 pixels to the right and 60 up turns
// the view 100 degrees round him and looks 30 degrees less steeply down on him (half a
// degree a pixel), from where the follow rig had it and at the rig's distance; lifted, the
// rig has the view again without a jump, looking where the finger left it, climbs back to
// its own height, and the keys walk him along the turned view.
TEST_F(OyunWalk, ADragOnTheOpenScreenOrbitsTheViewRoundHim) {
  StartOnFoot();
  SceneObject& cam = *MainCamera();
  const float heading = ViewHeading();
  const Vec3 offset = cam.position() - Officer().position();
  const float range = glm::length(offset);
  const float pitch = std::asin(offset.y / range) * kRad2Deg;
  ASSERT_TRUE(Orbit().PanelOnlyTouch(OpenScreen()));

  input->PointerDown(kFinger, OpenScreen());
  const Vec3 before = cam.position();
  Step(1);
  ASSERT_TRUE(Orbit().engaged());
  EXPECT_EQ(WalkingViewWriters(), 1);
  EXPECT_FALSE(Rig().enabled()) << "the orbit places the camera, not the follow rig";
  EXPECT_LT(glm::length(cam.position() - before), 1e-3f) << "taking over moves nothing";
  for (int i = 1; i <= 10; ++i) {
    input->PointerMove(kFinger, OpenScreen() + Vec2(20.f, -6.f) * static_cast<float>(i));
    Step(1);
    ASSERT_EQ(WalkingViewWriters(), 1);
  }
  Seconds(1.f);  // held still: the view eases to the finger's turn
  EXPECT_NEAR(DeltaAngle(heading, ViewHeading()), 100.f, 0.5f);
  EXPECT_NEAR(glm::length(cam.position() - Officer().position()), range, 1e-3f);
  EXPECT_NEAR(cam.position().y - Officer().position().y,
              range * std::sin((pitch - 30.f) * kDeg2Rad), 0.05f);
  const Vec3 look =
      glm::normalize(Officer().position() + Vec3(0.f, Rig().lookHeight, 0.f) - cam.position());
  EXPECT_GT(glm::dot(cam.forward(), look), 0.9999f) << "looking at him";

  const Vec3 eye = cam.position();
  Lift(OpenScreen() + Vec2(200.f, -60.f));
  EXPECT_FALSE(Orbit().engaged());
  EXPECT_TRUE(Rig().isActiveAndEnabled());
  EXPECT_EQ(WalkingViewWriters(), 1);
  EXPECT_NEAR(DeltaAngle(Rig().yaw, heading + 100.f), 0.f, 0.5f);
  EXPECT_LT(glm::length(cam.position() - eye), 0.3f) << "no jump at the hand-back";
  Seconds(1.f);
  EXPECT_NEAR(DeltaAngle(heading + 100.f, ViewHeading()), 0.f, 0.5f) << "the rig keeps the turn";
  EXPECT_NEAR(cam.position().y - Officer().position().y, offset.y, 0.05f) << "at its own height";

  const Vec3 start = Officer().position();
  input->KeyDown("W");
  Seconds(1.f);
  input->KeyUp("W");
  const Vec2 walked = Flat(Officer().position() - start);
  ASSERT_GT(glm::length(walked), 1.5f);
  EXPECT_NEAR(DeltaAngle(heading + 100.f, Heading(Vec3(walked.x, 0.f, walked.y))), 0.f, 5.f)
      << "W walks him away from the camera, along the turned view";
}

// A drag that begins on a control over the open screen works that control and never the
// orbit, wherever the finger then moves.
TEST_F(OyunWalk, ADragThatBeginsOnAStickOrAButtonDoesNotOrbit) {
  StartOnFoot();
  struct Case {
    const char* path;
    Vec2 by;  // onto the open screen and across it
  };
  const Case cases[] = {
      {"Canvas1/Walking/Joystick", {500.f, -300.f}},
      {"Canvas1/Walking/LookStick", {-700.f, -300.f}},
      {"Canvas1/Walking/JumpButton", {600.f, -400.f}},
      {"Canvas1/TelsizButton", {-800.f, 450.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Vec2 from = Centre(c.path);
    EXPECT_FALSE(Orbit().PanelOnlyTouch(from));
    input->PointerDown(kFinger, from);
    for (int i = 1; i <= 20; ++i) {
      Step(1);
      ASSERT_FALSE(Orbit().isDragging);
      ASSERT_FALSE(Orbit().engaged());
      ASSERT_EQ(WalkingViewWriters(), 1);
      input->PointerMove(kFinger, from + c.by * (static_cast<float>(i) / 20.f));
    }
    Lift(from + c.by);
    Seconds(1.f);  // a jump lands
  }
}

// On foot the interface takes one finger at a time (the orbit would otherwise lose its
// drag to a second finger pressing a control); at the wheel and on the motorbike two
// thumbs steer and work a pedal at once.
TEST_F(OyunWalk, MultiTouchIsOffOnlyOnFoot) {
  StartOnFoot();
  Genel& genel = *engine.FindFirst<Genel>();
  KarakterTrigger& bike = *Officer().FindChild("BoardZone")->Get<KarakterTrigger>();
  EXPECT_FALSE(events->multiTouch()) << "on foot";
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    genel.DurumDegistirGenel();
    Step(2);
    EXPECT_TRUE(events->multiTouch()) << "at the wheel";
    genel.ArabadanInGenel();
    Step(2);
    EXPECT_FALSE(events->multiTouch()) << "out of the car";
    bike.DurumDegistir();
    Step(2);
    EXPECT_TRUE(events->multiTouch()) << "on the motorbike";
    bike.ArabadanIn();
    Step(2);
    EXPECT_FALSE(events->multiTouch()) << "off the motorbike";
  }
}

// Frame by frame through walking with the keys, an orbit, boarding in the middle of a drag,
// driving and leaving again: one writer of the main camera in each.
TEST_F(OyunWalk, OneWriterOfTheMainCameraInEveryFrameThroughWalkOrbitBoardAndLeave) {
  StartOnFoot();
  Genel& genel = *engine.FindFirst<Genel>();
  int frame = 0;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i, ++frame) {
      Step(1);
      ASSERT_EQ(CameraWriters(), 1) << "frame " << frame;
    }
  };
  input->KeyDown("W");
  run(20);
  input->PointerDown(kFinger, OpenScreen());  // orbiting while he walks
  run(1);
  ASSERT_TRUE(Orbit().engaged());
  for (int i = 1; i <= 10; ++i) {
    input->PointerMove(kFinger, OpenScreen() + Vec2(-15.f * static_cast<float>(i), 0.f));
    run(1);
  }
  input->KeyUp("W");
  genel.DurumDegistirGenel();  // boards with the finger still down
  run(20);
  EXPECT_EQ(WalkingViewWriters(), 0);
  input->PointerUp(kFinger, OpenScreen());
  run(5);
  genel.ArabadanInGenel();
  run(20);
  EXPECT_TRUE(Rig().isActiveAndEnabled()) << "the follow rig has the view on his return";
  EXPECT_FALSE(Orbit().engaged());
  input->PointerDown(kFinger, OpenScreen());
  run(1);
  EXPECT_TRUE(Orbit().engaged()) << "and a new drag orbits again";
  input->PointerMove(kFinger, OpenScreen() + Vec2(100.f, 100.f));
  run(10);
  input->PointerUp(kFinger, OpenScreen() + Vec2(100.f, 100.f));
  run(20);
}

}  // namespace
}  // namespace pc::test
