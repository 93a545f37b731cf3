/*
 * Feeds key presses, on-screen values and activation changes to a car in a test scene, then reads
 * the controls held by its controller and, where motion matters, its speed. Each test builds its
 * own world and lets it run before acting on it. Keys and screen values are followed by simulated
 * time before the controls are read, while switching the driver object off is checked at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/vehicle/CarController.hpp"
#include "game/vehicle/PlayerCarInput.hpp"
#include "tests/scenes/cars/CarsFixture.hpp"

namespace pc {
namespace {

using test::CarsWorld;
using test::kFrame;

TEST(PlayerCarInputTest, EachDrivingKeyReachesTheCarsControls) {
  struct Case {
    const char* key;
    CarControls expected;
  };
  const Case cases[] = {
      {"Up", {0.f, 1.f, 0.f, false}},    {"W", {0.f, 1.f, 0.f, false}},
      {"Left", {-1.f, 0.f, 0.f, false}}, {"A", {-1.f, 0.f, 0.f, false}},
      {"Right", {1.f, 0.f, 0.f, false}}, {"D", {1.f, 0.f, 0.f, false}},
      {"Down", {0.f, 0.f, 1.f, false}},  {"S", {0.f, 0.f, 1.f, false}},
      {"Space", {0.f, 0.f, 1.f, false}}, {"Left Shift", {0.f, 0.f, 0.f, true}},
  };
  CarsWorld w(0, {.input = true});
  w.Run(0.1);
  // A reference, so each pass of the loop reads the controls as they are at that moment.
  const CarControls& got = w.cars.controller->controls;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    w.input->KeyDown(c.key);
    w.Run(0.05);
    EXPECT_EQ(got.steer, c.expected.steer);
    EXPECT_EQ(got.throttle, c.expected.throttle);
    EXPECT_EQ(got.brake, c.expected.brake);
    EXPECT_EQ(got.handbrake, c.expected.handbrake);
    w.input->KeyUp(c.key);
    w.Run(0.05);
    EXPECT_EQ(got.steer, 0.f);
    EXPECT_EQ(got.throttle, 0.f);
    EXPECT_FALSE(got.handbrake);
  }
  // Left and right together cancel.
  w.input->KeyDown("Left");
  // Left is still held here, so -1 and +1 add up to 0.
  w.input->KeyDown("Right");
  w.Run(0.05);
  EXPECT_EQ(got.steer, 0.f);
}

TEST(PlayerCarInputTest, AKeyPressedMovesTheCarAtMostOnePhysicsStepLater) {
  CarsWorld w(0, {.input = true});
  w.Run(1.0);
  w.input->KeyDown("Up");
  w.engine.Frame(0.041);  // two physics steps
  EXPECT_EQ(w.cars.controller->controls.throttle, 1.f);
  EXPECT_GT(w.cars.controller->forwardSpeed(), 0.02f) << "the car moved in the second step";
}

TEST(PlayerCarInputTest, OnScreenPedalsAndWheelDriveTheSameControls) {
  CarsWorld w(0, {.input = true});
  w.Run(0.1);
  ControlMap& map = w.input->controls();
  // 0.5 and -0.25 have exact binary forms, so the exact comparisons below hold as long as the
  // values pass through unscaled.
  map.AddScreenValue(map.Find("throttle"), 0.5f);
  map.AddScreenValue(map.Find("steer"), -0.25f);
  w.Run(0.05);
  EXPECT_EQ(w.cars.controller->controls.throttle, 0.5f);
  EXPECT_EQ(w.cars.controller->controls.steer, -0.25f);
}

TEST(PlayerCarInputTest, SwitchedOffItLetsGoAndParksTheCar) {
  CarsWorld w(0, {.input = true});
  w.Run(0.5);
  w.input->KeyDown("Up");
  w.input->KeyDown("Right");
  w.Run(2.0);
  // Without real speed here, the standstill checked further down would prove nothing.
  ASSERT_GT(w.cars.controller->speedKmh(), 10.f);
  w.cars.driver->SetActive(false);  // the officer gets out
  // No time runs between the switch-off and these checks, so the release has to happen inside
  // SetActive itself.
  const CarControls& c = w.cars.controller->controls;
  EXPECT_EQ(c.throttle, 0.f);
  EXPECT_EQ(c.steer, 0.f);
  EXPECT_EQ(c.brake, 0.f);
  EXPECT_TRUE(c.handbrake);
  w.Run(6.0);
  EXPECT_NEAR(w.cars.controller->speedKmh(), 0.f, 0.5f) << "keys still held, the car stands";
  w.cars.driver->SetActive(true);  // and back in
  // No new KeyDown is sent: the keys held since before the switch-off must take effect again.
  w.Run(1.0);
  EXPECT_GT(w.cars.controller->speedKmh(), 3.f);
}

TEST(PlayerCarInputTest, WithoutInputItLeavesTheControlsToOthers) {
  CarsWorld w(0);
  w.Run(0.1);
  EXPECT_FALSE(w.cars.input->hasControls());
  w.cars.controller->controls.throttle = 1.f;
  w.Run(1.0);
  EXPECT_EQ(w.cars.controller->controls.throttle, 1.f);
  // Unlike the test above, switching off must not clear the throttle, because this driver never
  // had the controls.
  w.cars.driver->SetActive(false);
  EXPECT_EQ(w.cars.controller->controls.throttle, 1.f);
  EXPECT_GT(w.cars.controller->speedKmh(), 3.f);
}

}  // namespace
}  // namespace pc
