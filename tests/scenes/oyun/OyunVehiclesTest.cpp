// Every vehicle of the gameplay scene appears on its wheels on the road: the patrol car in
// each mode, and each suspect car and truck a dispatch call can copy (the fleeing one once
// the police come near).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/CarController.hpp"
#include "game/dispatch/calls/Soygun.hpp"
#include "game/dispatch/vehicles/CriminalCarAI.hpp"
#include "game/gameplay/flow/Genel.hpp"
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
    // The body the wheels carry: the copy itself, or for a fleeing driver (which pitches
    // its own object) the upright chassis under it.
    const BoxCollider* box = v.GetInChildren<BoxCollider>();
    ASSERT_NE(box, nullptr);
    const SceneObject& body = box->object();
    const float half = box->size().y * 0.5f;
    // A fleeing driver waits until the police come near: the patrol car stops 20 m behind it.
    if (v.Get<CriminalCarAI>()) {
      SceneObject& police = *engine.Find("Cars/test/PoliceCar1");
      police.SetPosition(body.position() - body.forward() * 20.f + Vec3(0.f, 0.5f, 0.f));
    }
    float lowest = 1e9f, highest = -1e9f, leastUpright = 1.f;
    for (int f = 0; f < 3 * test::kOyunFramesPerSecond; ++f) {
      const float bottom = body.position().y - half;  // the wheels' underside and the body's
      lowest = std::min(lowest, bottom);
      highest = std::max(highest, bottom);
      leastUpright = std::min(leastUpright, glm::dot(body.up(), Up()));
      Step();
    }
    EXPECT_GT(lowest, -0.03f) << "m: not sunk into the road";
    EXPECT_LT(highest, 0.03f) << "m: not floating over it";
    EXPECT_GT(leastUpright, 0.99f);
    EXPECT_GT(
        glm::length(Vec2(v.position().x, v.position().z) - Vec2(t->position.x, t->position.z)),
        10.f)
        << "it drives off";
    engine.Destroy(&v);
    Step();
  }
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

TEST_F(OyunWorld, AtTheWheelTheResetKeyPutsAStuckCarBackOnItsWheelsOnTheRoad) {
  Start(keys::kModeOpenWorld);
  Seconds(10.5f);  // past the fly-in, which hides the interface
  SceneObject& car = *engine.Find("Cars/test/PoliceCar1");
  Rigidbody& body = *car.Get<Rigidbody>();
  auto pressT = [&] {
    input->KeyDown("T");
    Step();
    input->KeyUp("T");
    Step();
  };
  // On foot the driving controls are away: the key does nothing.
  car.SetPositionAndRotation(car.position() + Vec3(0.f, 0.4f, 9.f), Euler(0.f, 20.f, 90.f));
  Step(5);
  const Vec3 tipped = car.position();
  pressT();
  EXPECT_LT(glm::length(car.position() - tipped), 0.5f);

  engine.FindFirst<Genel>()->DurumDegistirGenel();  // at the wheel, the car on its side
  Seconds(1.f);
  ASSERT_LT(glm::dot(car.up(), Up()), 0.5f) << "it lies on its side on the sidewalk";
  pressT();
  EXPECT_GT(glm::dot(car.up(), Up()), 0.999f) << "upright";
  const float heading = Yaw(car.forward());
  const float offAxis = std::fmod(heading + 45.f, 90.f) - 45.f;
  EXPECT_NEAR(offAxis, 0.f, 1.f) << "facing along a lane of the grid, " << heading;
  EXPECT_LT(glm::length(Vec2(car.position().x, car.position().z) - Vec2(tipped.x, tipped.z)), 12.f)
      << "nearby";
  Seconds(1.f);
  EXPECT_EQ(car.Get<CarController>()->wheelsOnGround(), 4);
  EXPECT_LT(glm::length(body.velocity()), 0.2f) << "at rest";
  EXPECT_NE(engine.Find("Canvas1/Driving/ResetButton"), nullptr) << "and the screen has its button";
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

TEST_F(OyunWorld, TheMotorbikeStandsOnItsWheelsOnTheRoadNotOnAKerb) {
  for (const int level : {1, 5, 8}) {
    SCOPED_TRACE("mission " + std::to_string(level));
    Start(keys::kModeCheckpoint, 0, level, 2);
    const SceneObject& bike = *engine.Find("motor");
    // Its origin is on the ground between its wheels; the blocks' sidewalks are 0.1 m up.
    EXPECT_NEAR(bike.position().y, 0.f, 0.01f);
    for (const auto& block : engine.Find("City")->children()) {
      if (block->name().rfind("Block_", 0) != 0) continue;
      const Vec3 d = bike.position() - block->position();
      EXPECT_FALSE(std::fabs(d.x) < 32.5f && std::fabs(d.z) < 32.5f)
          << "on the sidewalk of " << block->name();
    }
  }
}

}  // namespace
}  // namespace pc
