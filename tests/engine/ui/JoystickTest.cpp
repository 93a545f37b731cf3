/*
 * Drives an on-screen stick with fingers and keys and compares its value, the knob's offset and
 * the controls it feeds. A finger sets the value, which moves the knob and the controls; with no
 * finger down, the controls move the knob instead. Input is queued first and takes effect in the
 * following Frame, so checks come after one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Joystick.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

using test::UiTest;

struct JoystickTest : UiTest {
  Joystick* stick = nullptr;
  UiRect* knob = nullptr;
  const Vec2 centre{300.f, 300.f};
  JoystickTest() {
    SceneObject& base = Box("Stick", centre, Vec2(300.f, 300.f));
    stick = &base.Add<Joystick>();
    // With a radius of 100 and no dead zone, the value is the finger's offset divided by 100, so
    // 50 units read 0.5.
    stick->radius = 100.f;
    stick->deadZone = 0.f;
    stick->xControl = "steer";
    // The vertical axis is split over two controls that both read positive: a y of -0.8 gives
    // brake 0.8.
    stick->yUpControl = "throttle";
    stick->yDownControl = "brake";
    SceneObject& k = BoxIn(base, "Knob", Vec2(150.f, 150.f), Vec2(80.f, 80.f));
    // The knob lies over the middle of the base and would otherwise be hit in its place.
    k.Get<UiImage>()->raycastTarget = false;
    knob = k.Get<UiRect>();
    // Anchored at the base's centre, so anchoredPosition is the offset from it.
    knob->Place(Vec2(0.5f), Vec2(0.f), Vec2(80.f, 80.f));
    stick->knob = Ref<UiRect>(knob);
  }
};

TEST_F(JoystickTest, TheKnobFollowsTheFingerWithinItsRadius) {
  Down(centre + Vec2(50.f, 0.f), 0);
  Frame();
  EXPECT_NEAR(stick->value().x, 0.5f, 1e-4f);
  EXPECT_NEAR(stick->value().y, 0.f, 1e-4f);
  EXPECT_NEAR(knob->anchoredPosition.x, 50.f, 1e-3f);
  Move(centre + Vec2(0.f, 60.f), 0);  // canvas y up: forward
  Frame();
  EXPECT_NEAR(stick->value().y, 0.6f, 1e-4f);
  EXPECT_NEAR(input->controls().Value("throttle"), 0.6f, 1e-4f);
  EXPECT_EQ(input->controls().Value("brake"), 0.f);
  // The offset is 500 long and shrinks to 100 in the same direction, (-60, -80), which gives the
  // value (-0.6, -0.8).
  Move(centre + Vec2(-300.f, -400.f), 0);  // far outside: clamped to the rim
  Frame();
  EXPECT_NEAR(std::hypot(stick->value().x, stick->value().y), 1.f, 1e-4f);
  EXPECT_NEAR(stick->value().x, -0.6f, 1e-4f);
  EXPECT_NEAR(input->controls().Value("steer"), -0.6f, 1e-4f);
  EXPECT_NEAR(input->controls().Value("brake"), 0.8f, 1e-4f);
}

TEST_F(JoystickTest, ReleasingReturnsItToTheCentre) {
  Down(centre + Vec2(80.f, 0.f), 0);
  Frame();
  Up(centre + Vec2(80.f, 0.f), 0);
  Frame();
  EXPECT_EQ(stick->value(), Vec2(0.f));
  EXPECT_EQ(knob->anchoredPosition, Vec2(0.f));
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(input->controls().Value("steer"), 0.f);
}

TEST_F(JoystickTest, ASecondFingerOnTheStickIsIgnored) {
  Down(centre + Vec2(50.f, 0.f), 0);
  Down(centre + Vec2(-50.f, 0.f), 1);
  Frame();
  EXPECT_NEAR(stick->value().x, 0.5f, 1e-4f);
  Up(centre, 1);
  Frame();
  EXPECT_TRUE(stick->held()) << "the second finger's lift does not release it";
}

TEST_F(JoystickTest, TheDeadZoneSwallowsSmallMovesAndFullTravelStillReadsOne) {
  stick->deadZone = 0.2f;
  Down(centre + Vec2(15.f, 0.f), 0);
  Frame();
  EXPECT_EQ(stick->value(), Vec2(0.f));
  Move(centre + Vec2(100.f, 0.f), 0);
  Frame();
  EXPECT_NEAR(stick->value().x, 1.f, 1e-4f);
  // Travel beyond the dead zone is stretched back to 0..1: (0.6 - 0.2) / 0.8 = 0.5, and the full
  // radius gives (1 - 0.2) / 0.8 = 1.
  Move(centre + Vec2(60.f, 0.f), 0);
  Frame();
  EXPECT_NEAR(stick->value().x, 0.5f, 1e-4f);
}

TEST_F(JoystickTest, TheKeyboardMovesTheKnobWhenNoFingerHoldsIt) {
  input->KeyDown("Left");
  Frame();
  // The key sets steer to -1, and the knob shows that as -1 times the radius.
  EXPECT_NEAR(knob->anchoredPosition.x, -100.f, 1e-3f);
  EXPECT_EQ(input->controls().Value("steer"), -1.f);
  input->KeyUp("Left");
  Frame();
  EXPECT_EQ(knob->anchoredPosition, Vec2(0.f));
}

}  // namespace
}  // namespace pc
