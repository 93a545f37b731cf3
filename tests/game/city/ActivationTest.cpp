// Traffic cars switched on and off near the action: the proxy pair that follows its car,
// and the volume that a named object leaving switches off, with real Bullet triggers.
#include <gtest/gtest.h>

#include "game/city/BotArabaEnable.hpp"
#include "game/city/BotCarEnable.hpp"
#include "tests/game/city/TrafficWorld.hpp"

namespace pc {
namespace {

using test::TrafficCar;
using test::TrafficWorld;

// The player's car with the activation volume round it, as the scenes give it one.
SceneObject& ActivationVolume(TrafficWorld& w, const Vec3& at, float radius) {
  SceneObject& player = w.PatrolCar(at);
  // As a child of the player's car the zone moves when a test repositions the returned car and
  // goes inactive with it, so the tests handle only the car.
  SceneObject& zone = w.engine.CreateObject("TrafficZone", &player);
  zone.SetTag("BotCarEnable");
  zone.Add<SphereCollider>(radius).SetTrigger(true);
  return player;
}

// One traffic car and the separate proxy object standing in for it in the trigger tests. The proxy
// has to stay active while the car is off, or nothing would be left to sense the volume coming
// back.
struct Pair {
  TrafficCar car;
  SceneObject* proxy = nullptr;
  BotArabaEnable1* follow = nullptr;
};

Pair MakePair(TrafficWorld& w, const Vec3& at) {
  Pair p;
  // The single waypoint shares the car's x and lies far up z, so the car drives straight north and
  // its z alone tells how far it got.
  p.car = w.Car("Car", at, w.Route("Road", {{at.x, 0.f, 1000.f}}));
  p.car.ai->maxSpeed = 10.f;
  SceneObject& proxy = w.engine.CreateObject("Proxy");
  proxy.Add<SphereCollider>(1.f, Vec3(0.f, 3.f, 0.f)).SetTrigger(true);
  p.follow = &proxy.Add<BotArabaEnable1>();
  // Both components sit on the proxy and name the same car: this one moves the proxy to the car,
  // the one added below reacts to the activation volume.
  p.follow->ColliderYee = &proxy;
  p.follow->yee = p.car.car;
  proxy.Add<BotArabaEnable2>().yee = p.car.car;
  p.proxy = &proxy;
  return p;
}

TEST(BotArabaEnableTest, ACarStartingOnIsSwitchedOffAtTheStartFarFromThePlayer) {
  TrafficWorld w;
  Pair p = MakePair(w, {0.f, 0.f, 0.f});
  // The volume's near edge is at x = 300 - 50 = 250, far from the proxy at the origin, so no
  // overlap ever switches the car on.
  ActivationVolume(w, {300.f, 0.f, 0.f}, 50.f);
  ASSERT_TRUE(p.car.car->activeSelf());
  w.Step();
  EXPECT_FALSE(p.car.car->activeSelf());
  EXPECT_EQ(p.proxy->position(), Vec3(0.f)) << "the proxy is put on the car at once";
  w.Seconds(5.0);
  EXPECT_FALSE(p.car.car->activeSelf());
  EXPECT_EQ(p.car.car->position(), Vec3(0.f)) << "off, it stands";
}

TEST(BotArabaEnableTest, OnWhileTheVolumeReachesTheProxyOffWhereItStandsOnceItLeaves) {
  TrafficWorld w;
  Pair p = MakePair(w, {0.f, 0.f, 0.f});
  // Centred at z = -10 with radius 60, the volume reaches north to z = 50, the figure the bounds
  // below build on.
  SceneObject& player = ActivationVolume(w, {0.f, 0.f, -10.f}, 60.f);
  w.Step(3);
  EXPECT_TRUE(p.car.car->activeSelf()) << "the player is near: on at the next step";

  // The car drives north; the proxy catches up every 3 s; once the car is beyond the
  // volume's reach, the proxy's next move takes it out and the car goes off.
  double offAt = -1.0;
  // The step limit ends the loop if the car never goes off; offAt then stays at -1 and the
  // assertion after it fails.
  for (int i = 0; i < 1500 && offAt < 0.0; ++i) {
    w.Step();
    if (!p.car.car->activeSelf()) offAt = w.engine.time().time;
  }
  ASSERT_GT(offAt, 0.0);
  const float z = p.car.car->position().z;
  EXPECT_GT(z, 50.f) << "it drove out of reach before going off";
  // The latest point is 50 m of reach, plus 3 s at 10 m/s between proxy moves, plus 10 m of slack:
  // 90 m.
  EXPECT_LT(z, 50.f + 3.f * 10.f + 10.f) << "and no later than one proxy move after";
  EXPECT_EQ(Flatten(p.proxy->position() - p.car.car->position()), Vec3(0.f))
      << "the proxy was put on the car, which went off where it stood";
  w.Seconds(5.0);
  EXPECT_FLOAT_EQ(p.car.car->position().z, z);

  // The player catches up: on again, and it drives on from where it was.
  player.SetPosition({0.f, 0.f, z - 10.f});
  w.Step(3);
  EXPECT_TRUE(p.car.car->activeSelf());
  w.Seconds(1.0);
  EXPECT_GT(p.car.car->position().z, z);
  // Compared with the z where the car went off, not with its present one, because the proxy may
  // lag behind the moving car between its moves.
  EXPECT_GE(p.follow->ColliderYee->position().z, z);
}

TEST(BotArabaEnableTest, OtherCollidersAtTheProxyChangeNothing) {
  TrafficWorld w;
  Pair p = MakePair(w, {0.f, 0.f, 0.f});
  w.Step();
  ASSERT_FALSE(p.car.car->activeSelf());
  SceneObject& stranger = w.PatrolCar({0.f, 2.f, 0.f});  // tagged "Player", not "BotCarEnable"
  w.Step(3);
  EXPECT_FALSE(p.car.car->activeSelf());
  stranger.SetPosition({0.f, 2.f, 300.f});
  w.Step(3);
  EXPECT_FALSE(p.car.car->activeSelf());
}

TEST(BotArabaEnableTest, TheActivationVolumeSwitchedOffOverTheProxySwitchesTheCarOff) {
  TrafficWorld w;
  Pair p = MakePair(w, {0.f, 0.f, 0.f});
  // A standing car keeps the proxy inside the volume, so only switching the volume off can end the
  // overlap.
  p.car.ai->maxSpeed = 0.f;
  SceneObject& player = ActivationVolume(w, {0.f, 0.f, -10.f}, 60.f);
  w.Step(3);
  ASSERT_TRUE(p.car.car->activeSelf());
  player.SetActive(false);  // the player's car is put away
  w.Step(2);
  EXPECT_FALSE(p.car.car->activeSelf());
}

// --- BotCarEnable ---------------------------------------------------------------------

struct BotCarEnableTest : ::testing::Test {
  // The world must stay the first member: the initialisers below use it, and members are built in
  // declaration order.
  TrafficWorld w;
  // The car stands 100 m from the gate, so it does not set off the volume itself.
  TrafficCar car = w.Car("Car", {100.f, 0.f, 0.f}, w.Route("Road", {{100.f, 0.f, 1000.f}}));
  SceneObject& volume = w.Volume("Gate", {0.f, 1.f, 0.f}, {6.f, 2.f, 6.f});
  BotCarEnable& gate = volume.Add<BotCarEnable>();

  BotCarEnableTest() {
    gate.botCar1 = car.car;
    car.ai->maxSpeed = 0.f;
  }
  SceneObject& Visitor(const char* name) {
    // Visitors begin 50 m north, outside the volume, so each test decides when one enters.
    SceneObject& o = w.PatrolCar({0.f, 0.f, 50.f});
    o.SetName(name);
    return o;
  }
};

TEST_F(BotCarEnableTest, AnyoneEnteringSwitchesTheCarOnOnlyTheTaxiLeavingSwitchesItOff) {
  car.car->SetActive(false);
  SceneObject& walker = Visitor("Walker");
  SceneObject& taxi = Visitor("BotCarTaxi");
  walker.SetPosition({0.f, 0.f, 0.f});
  w.Step(2);
  EXPECT_TRUE(car.car->activeSelf()) << "anything entering switches it on";
  walker.SetPosition({0.f, 0.f, 50.f});
  w.Step(2);
  EXPECT_TRUE(car.car->activeSelf()) << "another object leaving keeps it on";

  taxi.SetPosition({0.f, 0.f, 0.f});
  w.Step(2);
  EXPECT_TRUE(car.car->activeSelf());
  taxi.SetPosition({0.f, 0.f, 50.f});
  w.Step(2);
  EXPECT_FALSE(car.car->activeSelf()) << "BotCarTaxi leaving switches it off";

  taxi.SetPosition({0.f, 0.f, 0.f});
  w.Step(2);
  ASSERT_TRUE(car.car->activeSelf());
  w.engine.Destroy(&taxi);  // gone inside the volume: it has left
  w.Step(2);
  EXPECT_FALSE(car.car->activeSelf());
}

TEST_F(BotCarEnableTest, EnteringWhileTheCarIsActiveChangesNothing) {
  w.Step(2);
  const Vec3 at = car.car->position();
  car.ai->maxSpeed = 10.f;
  w.Step(5);
  const int current = car.ai->current;
  // Sampled while the car is still gaining speed; at its top speed the strict comparison below
  // could not hold.
  const float speed = car.ai->speed;
  Visitor("Walker").SetPosition({0.f, 0.f, 0.f});
  w.Step();
  EXPECT_TRUE(car.car->activeSelf());
  EXPECT_EQ(car.ai->current, current);
  EXPECT_GT(car.ai->speed, speed) << "it goes on accelerating, never switched off and on";
  EXPECT_GT(car.car->position().z, at.z);
}

TEST_F(BotCarEnableTest, ACarUnderASwitchedOffParentIsEnabledThoughStillNotShown) {
  SceneObject& group = w.engine.CreateObject("Group");
  car.car->SetParent(&group);
  // This leaves the car's own flag alone and only makes it inactive in the hierarchy, which is the
  // state the gate meets when the walker enters.
  group.SetActive(false);
  Visitor("Walker").SetPosition({0.f, 0.f, 0.f});
  w.Step(2);
  EXPECT_TRUE(car.car->activeSelf()) << "not active in the scene: it is switched on";
  EXPECT_FALSE(car.car->activeInHierarchy());
}

}  // namespace
}  // namespace pc
