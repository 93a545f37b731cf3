// Wheel models spun about their own axle, whatever pose their parent car has.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/core/WheelSpin.hpp"

namespace pc {
namespace {

// Angle() reads a float quaternion to about a tenth of a degree.
constexpr float kDeg = 0.2f;

TEST(WheelSpinTest, TurnsEachWheelAboutItsOwnAxleAndSkipsMissingOnes) {
  Engine engine;
  SceneObject& car = engine.CreateObject("Car");
  car.SetRotation(AngleAxis(90.f, Up()));  // heading east
  SceneObject& front = engine.CreateObject("Front", &car);
  SceneObject& side = engine.CreateObject("Side", &car);
  side.SetLocalRotation(AngleAxis(90.f, Forward()));  // a wheel model lying on its side
  SceneObject& gone = engine.CreateObject("Gone", &car);
  Ref<SceneObject> f = &front, s = &side, g = &gone, none;
  engine.Destroy(&gone);
  engine.Frame(0.02);
  ASSERT_FALSE(g);

  const Quat sideBefore = side.localRotation();
  // 25 steps of 0.02 s at one turn a second.
  for (int i = 0; i < 25; ++i) SpinWheels({&f, &s, &g, &none, nullptr}, 360.f * 0.02f);
  EXPECT_LT(Angle(front.localRotation(), AngleAxis(180.f, Right())), kDeg) << "half a turn";
  EXPECT_LT(Angle(side.localRotation(), sideBefore * AngleAxis(180.f, Right())), kDeg)
      << "about the wheel's own axle, after its own pose";
  // The axle in world space is the car's right: it rolls the wheel along the heading.
  EXPECT_LT(glm::distance(front.rotation() * Right(), car.rotation() * Right()), 1e-5f);

  SpinWheels({&f}, 90.f, Up());
  EXPECT_LT(Angle(front.localRotation(), AngleAxis(180.f, Right()) * AngleAxis(90.f, Up())), kDeg);
}

}  // namespace
}  // namespace pc
