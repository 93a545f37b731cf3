// Brake and reversing lamps on a real raycast car in a real Bullet world.
#include "game/vehicle/FrenSystem.hpp"

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/CarController.hpp"

namespace pc {
namespace {

// Puts a car with a raycast controller on a ground box, gives it four tagged lamps and checks
// which lamps are active. The fixture's constructor builds the scene; each test then writes the
// car's controls or calls a FrenSystem method, steps fixed frames and reads the lamps' own active
// flags. Changes made through the controls need frames before the check, while the release and off
// methods are read with no frame between.
constexpr double kDt = 0.02;

struct Car : ::testing::Test {
  Engine engine;
  PhysicsWorld world;
  CarController* ctl = nullptr;
  FrenSystem* fren = nullptr;
  SceneObject *solFren = nullptr, *sagFren = nullptr, *solRev = nullptr, *sagRev = nullptr;

  Car() {
    world.Install(engine);
    SceneObject& ground = engine.CreateObject("Ground");
    ground.SetPosition({0.f, -0.5f, 0.f});
    ground.Add<BoxCollider>(Vec3(400.f, 1.f, 400.f));
    SceneObject& car = engine.CreateObject("Car");
    car.SetPosition({0.f, 0.6f, 0.f});
    car.Add<BoxCollider>(Vec3(1.8f, 0.8f, 4.2f), Vec3(0.f, 0.3f, 0.f));
    car.Add<Rigidbody>(1400.f);
    ctl = &car.Add<CarController>();
    SceneObject& rear = engine.CreateObject("Rear", &car);
    auto lamp = [&](const char* tag) {
      SceneObject& o = engine.CreateObject(tag, &rear);
      o.SetTag(tag);
      return &o;
    };
    solFren = lamp("SolFren");
    sagFren = lamp("SagFren");
    solRev = lamp("SolReverse");
    sagRev = lamp("SagReverse");
    // The system is handed the car but no lamps, so it has to find those by the tags set above.
    fren = &engine.CreateObject("Lamps").Add<FrenSystem>();
    fren->car = ctl;
    // 25 frames for the car, created at a height of 0.6, to come to rest on its wheels before a
    // test drives it.
    Seconds(0.5f);
  }
  // Adding 0.5 before the cast rounds to the nearest frame: 0.1 s gives 5.5, cut to 5.
  void Seconds(float s) { engine.RunFrames(static_cast<int>(s / kDt + 0.5), kDt); }
  // Lit and dark each demand both lamps, so a pair with one lamp on fails either check.
  bool BrakeLit() const { return solFren->activeSelf() && sagFren->activeSelf(); }
  bool BrakeDark() const { return !solFren->activeSelf() && !sagFren->activeSelf(); }
  bool ReverseLit() const { return solRev->activeSelf() && sagRev->activeSelf(); }
  bool ReverseDark() const { return !solRev->activeSelf() && !sagRev->activeSelf(); }
};

TEST_F(Car, AllFourLampsStartDarkWhateverTheModelSaid) {
  EXPECT_TRUE(BrakeDark());
  EXPECT_TRUE(ReverseDark());
}

TEST_F(Car, BrakeLampsFollowTheCarsBrakeControlWhileDrivingForward) {
  ctl->controls = {0.f, 1.f, 0.f, false};
  Seconds(2.f);
  // Forward motion is a precondition: from a standstill the same brake input would back the car up
  // instead.
  ASSERT_GT(ctl->forwardSpeed(), 3.f);
  EXPECT_TRUE(BrakeDark()) << "no brake on the throttle";
  ctl->controls = {0.f, 0.f, 1.f, false};  // the brake, from whatever device
  Seconds(0.1f);
  EXPECT_TRUE(BrakeLit());
  EXPECT_TRUE(ReverseDark());
  ctl->controls = {0.f, 0.f, 0.f, false};
  Seconds(0.1f);
  EXPECT_TRUE(BrakeDark());
}

TEST_F(Car, HeldBrakeButtonKeepsTheLampsLitUntilReleased) {
  fren->FrenPress();
  Seconds(0.5f);
  EXPECT_TRUE(BrakeLit());
  fren->FrenRelease();
  EXPECT_TRUE(BrakeDark());
}

TEST_F(Car, ReversingLampsShowWhileTheCarBacksUpAndGoOutOnTheThrottle) {
  ctl->controls = {0.f, 0.f, 1.f, false};  // the brake held at a standstill backs up
  Seconds(1.5f);
  ASSERT_TRUE(ctl->reversing());
  ASSERT_LT(ctl->forwardSpeed(), -0.5f);
  EXPECT_TRUE(ReverseLit());
  EXPECT_TRUE(BrakeDark()) << "the pedal is the reverse throttle, not a brake";
  ctl->controls = {0.f, 0.f, 0.f, false};
  Seconds(0.1f);
  EXPECT_TRUE(ReverseLit()) << "still rolling back";
  ctl->controls = {0.f, 1.f, 0.f, false};
  // A full second lets the throttle end the backward roll, which is what puts the lamps out.
  Seconds(1.f);
  EXPECT_TRUE(ReverseDark());
}

TEST_F(Car, ManualReverseSwitchesBothLamps) {
  // Without a car neither pedal nor motion feeds the lamps, leaving only the manual switch.
  fren->car = nullptr;
  fren->ReverseON();
  Seconds(0.1f);
  EXPECT_TRUE(ReverseLit());
  fren->ReverseOFF();
  EXPECT_TRUE(ReverseDark());
}

}  // namespace
}  // namespace pc
