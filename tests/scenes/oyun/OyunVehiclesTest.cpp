// Every vehicle of the gameplay scene appears on its wheels on the road: the patrol car in
// each mode, and each suspect car and truck a dispatch call can copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/CarController.hpp"
#include "game/dispatch/calls/Soygun.hpp"
#include "tests/scenes/oyun/OyunWorld.hpp"

namespace pc {
namespace {

using test::OyunWorld;

TEST_F(OyunWorld, ThePatrolCarAppearsAtRestOnItsWheelsInEveryMode) {
  struct Case {
    int mode, car, level;
  };
  for (const Case c : {Case{keys::kModeOpenWorld, 0, 1}, Case{keys::kModeCheckpoint, 7, 2},
                       Case{keys::kModeCheckpoint, 11, 5}, Case{keys::kModeParking, 4, 1}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", car " + std::to_string(c.car));
    Start(c.mode, c.car, c.level, 1);
    SceneObject* car = engine.Find("Cars/test/PoliceCar" + std::to_string(c.car + 1));
    ASSERT_NE(car, nullptr);
    const CarController& ctl = *car->Get<CarController>();
    const float first = car->position().y;
    float lowest = first, highest = first;
    for (int f = 0; f < test::kOyunFramesPerSecond; ++f) {
      Step();
      lowest = std::min(lowest, car->position().y);
      highest = std::max(highest, car->position().y);
      ASSERT_EQ(ctl.wheelsOnGround(), 4) << "frame " << f;
    }
    EXPECT_LT(highest - lowest, 0.025f) << "m: it neither drops onto its wheels nor bounces up";
  }
}

TEST_F(OyunWorld, EverySuspectVehicleAppearsOnItsWheelsOnTheRoadAndStaysThere) {
  Start(keys::kModeOpenWorld);
  const Soygun& soygun = *engine.FindFirst<Soygun>();
  std::vector<const SuspectTemplate*> vehicles;
  for (const SuspectTemplate& t : soygun.rastgeleKamyonlar) vehicles.push_back(&t);
  for (const SuspectTemplate& t : soygun.rastgeleArabalar) vehicles.push_back(&t);
  ASSERT_EQ(vehicles.size(), 5u) << "two trucks and three cars";
  for (const SuspectTemplate* t : vehicles) {
    SCOPED_TRACE(t->object.name);
    // Copied as the dispatch copies it: at the template's own place.
    SceneObject& v = engine.Instantiate(t->object, t->position, t->rotation);
    v.SetActive(true);
    const float half = v.Get<BoxCollider>()->size().y * 0.5f;
    float lowest = 1e9f, highest = -1e9f, leastUpright = 1.f;
    for (int f = 0; f < 3 * test::kOyunFramesPerSecond; ++f) {
      const float bottom = v.position().y - half;  // the wheels' underside and the body's
      lowest = std::min(lowest, bottom);
      highest = std::max(highest, bottom);
      leastUpright = std::min(leastUpright, glm::dot(v.up(), Up()));
      Step();
    }
    EXPECT_GT(lowest, -0.03f) << "m: not sunk into the road";
    EXPECT_LT(highest, 0.03f) << "m: not floating over it";
    EXPECT_GT(leastUpright, 0.99f);
    EXPECT_GT(glm::length(Vec2(v.position().x, v.position().z) - Vec2(t->position.x, t->position.z)), 10.f)
        << "it drives off";
    engine.Destroy(&v);
    Step();
  }
}

}  // namespace
}  // namespace pc
