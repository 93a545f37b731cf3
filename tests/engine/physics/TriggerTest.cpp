// Trigger volumes: entries and exits from the diff of overlapping pairs per step.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Math.hpp"
#include "tests/engine/physics/PhysicsTestSupport.hpp"

namespace pc {
namespace {

using test::PhysicsFixture;
using test::PhysicsLog;

// Runs trigger volumes through real engine steps and compares the callbacks each side received,
// written by PhysicsLog as one ordered string such as "enter:Ball exit:Ball". A test places its
// objects, adds the logs before the step whose events it wants to see, steps, then compares the
// whole string, so a repeated or missing event fails as surely as a wrong one. The parameterised
// suites run one scene under several setups that must all behave alike. Exits get the closest
// look, because they also come from disabling, deactivating, destroying or turning a trigger
// solid, and which side hears them depends on the cause.
struct TriggerTest : PhysicsFixture {};

// Where the falling body's collider lives.
struct BodyLayout {
  // Becomes the suffix of the generated test's name, so it must be unique in the suite and hold
  // only letters, digits and underscores, as GoogleTest requires.
  const char* name;
  bool colliderOnChild;
};

class FallingBodyTest : public TriggerTest, public ::testing::WithParamInterface<BodyLayout> {};

// The ball's bottom starts at y = 5.5 and the zone's top is at y = 2, so the fall to the zone
// takes sqrt(2 * 3.5 / 9.81) = 0.84 s, about 42 steps. The remaining steps of the first 200 let it
// settle and fall asleep.
TEST_P(FallingBodyTest, EntersStaysAndLeavesATriggerExactlyOnce) {
  Ground();
  SceneObject& zone = TriggerBox("Zone", {0.f, 1.f, 0.f}, {4.f, 2.f, 4.f});
  auto& zoneLog = zone.Add<PhysicsLog>();
  SceneObject& ball = engine.CreateObject("Ball");
  ball.SetPosition({0.f, 6.f, 0.f});
  ball.Add<Rigidbody>();
  // The object that carries the collider: the ball itself or its child. The zone's events are
  // expected to name this object, while the ball's own log must read the same in both layouts.
  SceneObject* shape = &ball;
  if (GetParam().colliderOnChild) {
    shape = &engine.CreateObject("BallShape", &ball);
    shape->SetLocalPosition({0.f, 0.f, 0.f});
  }
  shape->Add<SphereCollider>(0.5f);
  auto& ballLog = ball.Add<PhysicsLog>();
  // Null when the collider sits on the ball, whose own log already records everything; a second
  // log there would only repeat it.
  PhysicsLog* shapeLog = shape != &ball ? &shape->Add<PhysicsLog>() : nullptr;

  Step(200);  // falls in, comes to rest on the ground inside the zone and falls asleep
  EXPECT_LT(ball.position().y, 0.6f);
  EXPECT_TRUE(ball.Get<Rigidbody>()->IsSleeping()) << "resting inside must not read as leaving";
  // A trigger event names the collider's object, so the child layout expects "enter:BallShape".
  // Contacts differ: ContactTest expects the body's object as the other side.
  EXPECT_EQ(zoneLog.TriggerSummary(), "enter:" + shape->name());
  EXPECT_EQ(ballLog.TriggerSummary(), "enter:Zone") << "the body's object hears of its collider";

  // Must also wake the sleeping body. The rise of 2 m/s lifts the ball only about 0.2 m, so its
  // top stays below the zone's top at y = 2 and it leaves through the side. It is clear once its
  // centre passes x = 2 + 0.5 = 2.5, which the check for x > 3 confirms.
  ball.Get<Rigidbody>()->SetVelocity({12.f, 2.f, 0.f});
  Step(60);
  EXPECT_GT(ball.position().x, 3.f);
  EXPECT_EQ(zoneLog.TriggerSummary(), "enter:" + shape->name() + " exit:" + shape->name());
  EXPECT_EQ(ballLog.TriggerSummary(), "enter:Zone exit:Zone");
  if (shapeLog) {
    EXPECT_EQ(shapeLog->TriggerSummary(), "enter:Zone exit:Zone");
  }
  const auto* enter = zoneLog.First("enter");
  ASSERT_NE(enter, nullptr);
  EXPECT_EQ(enter->trigger.otherCollider.get(), shape->Get<SphereCollider>());
}

INSTANTIATE_TEST_SUITE_P(Layouts, FallingBodyTest,
                         ::testing::Values(BodyLayout{"ColliderOnBody", false},
                                           BodyLayout{"ColliderOnChild", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// How the trigger appears around a body that is already resting there.
enum class Appear { Enabled, Created };

class TriggerAppearsTest : public TriggerTest, public ::testing::WithParamInterface<Appear> {};

// The ball is asleep when the zone appears, so no movement of the ball can cause the entry: the
// new volume itself has to find it.
TEST_P(TriggerAppearsTest, OverARestingBodyRaisesAnEntryAtTheNextStep) {
  Ground();
  SceneObject& ball = Ball("Ball", {0.f, 0.5f, 0.f});
  auto& ballLog = ball.Add<PhysicsLog>();
  SceneObject* zone = nullptr;
  if (GetParam() == Appear::Enabled) {
    zone = &TriggerBox("Zone", {0.f, 1.f, 0.f}, {4.f, 2.f, 4.f});
    // Switched off before the first step, so the zone takes no part in the simulation while the
    // ball settles.
    zone->Get<BoxCollider>()->SetEnabled(false);
  }
  Step(150);
  ASSERT_TRUE(ball.Get<Rigidbody>()->IsSleeping());
  EXPECT_EQ(ballLog.Count("enter"), 0);

  if (GetParam() == Appear::Enabled)
    zone->Get<BoxCollider>()->SetEnabled(true);
  else
    zone = &TriggerBox("Zone", {0.f, 1.f, 0.f}, {4.f, 2.f, 4.f});
  // Added after the zone appears but before the next step, which is early enough because the entry
  // is raised during that step.
  auto& zoneLog = zone->Add<PhysicsLog>();
  Step();
  EXPECT_EQ(zoneLog.TriggerSummary(), "enter:Ball");
  EXPECT_EQ(ballLog.TriggerSummary(), "enter:Zone");
  Step(20);
  EXPECT_EQ(zoneLog.TriggerSummary(), "enter:Ball") << "staying raises nothing more";
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerAppearsTest,
                         ::testing::Values(Appear::Enabled, Appear::Created), [](const auto& info) {
                           return std::string(info.param == Appear::Enabled ? "Enabled"
                                                                            : "Created");
                         });

// How a kinematic car is driven through a static trigger.
enum class Drive { ColliderByPosition, KinematicBodyByPosition, KinematicBodyByMovePosition };

class KinematicMoverTest : public TriggerTest, public ::testing::WithParamInterface<Drive> {};

// The zone spans x = -1 to 1 and the car is 1 m wide, so they overlap while the car's centre is
// within 1.5 m of the middle. Moving 0.1 m a step from x = -5, it enters near step 35, is at x = 0
// on step 50 and leaves near step 65.
TEST_P(KinematicMoverTest, PassingThroughAStaticTriggerRaisesEnterThenExit) {
  SceneObject& zone = TriggerBox("Zone", {0.f, 1.f, 0.f}, {2.f, 2.f, 2.f});
  auto& zoneLog = zone.Add<PhysicsLog>();
  SceneObject& car = engine.CreateObject("Car");
  car.SetPosition({-5.f, 1.f, 0.f});
  // Stays null for ColliderByPosition, where the car is a bare collider without a Rigidbody. The
  // loop dereferences it only for KinematicBodyByMovePosition, which has set it. The bare collider
  // must raise events because it moves; the kerb in
  // StaticGeometryInsideAStaticTriggerRaisesNothing stands still and raises none.
  Rigidbody* body = nullptr;
  if (GetParam() != Drive::ColliderByPosition) {
    body = &car.Add<Rigidbody>(1200.f);
    body->SetKinematic(true);
  }
  car.Add<BoxCollider>(Vec3(1.f));
  auto& carLog = car.Add<PhysicsLog>();

  for (int i = 1; i <= 100; ++i) {
    const Vec3 p(-5.f + 0.1f * static_cast<float>(i), 1.f, 0.f);
    if (GetParam() == Drive::KinematicBodyByMovePosition)
      body->MovePosition(p);
    else
      car.SetPosition(p);
    Step();
    if (i == 50) {
      EXPECT_EQ(zoneLog.TriggerSummary(), "enter:Car") << "inside at the zone's centre";
    }
  }
  EXPECT_FLOAT_EQ(car.position().y, 1.f) << "gravity does not move a kinematic car";
  EXPECT_NEAR(car.position().x, 5.f, 1e-4f);
  EXPECT_EQ(zoneLog.TriggerSummary(), "enter:Car exit:Car");
  EXPECT_EQ(carLog.TriggerSummary(), "enter:Zone exit:Zone");
}

INSTANTIATE_TEST_SUITE_P(Drives, KinematicMoverTest,
                         ::testing::Values(Drive::ColliderByPosition,
                                           Drive::KinematicBodyByPosition,
                                           Drive::KinematicBodyByMovePosition),
                         [](const auto& info) {
                           switch (info.param) {
                             case Drive::ColliderByPosition:
                               return std::string("ColliderByPosition");
                             case Drive::KinematicBodyByPosition:
                               return std::string("BodyByPosition");
                             // Stands for KinematicBodyByMovePosition. A new Drive value needs its
                             // own case, or it would share this name, and GoogleTest rejects
                             // duplicate names.
                             default: return std::string("BodyByMovePosition");
                           }
                         });

// A traffic car: a kinematic body moved by setting its position, whose only collider is
// the trigger volume it looks ahead with.
SceneObject& TrafficCar(Engine& engine, const std::string& name, const Vec3& at) {
  SceneObject& car = engine.CreateObject(name);
  car.SetPosition(at);
  car.Add<Rigidbody>(1200.f).SetKinematic(true);
  // The car has no solid collider, so two such cars pass through each other, and their meeting is
  // an overlap of two triggers. At a height of 0.75 the volume's bottom is at y = 0.
  car.Add<BoxCollider>(Vec3(2.f, 1.5f, 6.f)).SetTrigger(true);
  return car;
}

// How a light's go volume is switched on over a car standing in it.
enum class SwitchOn { ObjectActivated, ColliderEnabled };

class GoVolumeTest : public TriggerTest, public ::testing::WithParamInterface<SwitchOn> {};

// The car's volume covers z = -3 to 3 and the go volume z = 0.5 to 3.5, so they overlap from the
// moment the latter is switched on. The car never moves, so only the switch can raise the entry.
TEST_P(GoVolumeTest, SwitchedOnOverAStoppedCarRaisesTheCarsEntry) {
  SceneObject& car = TrafficCar(engine, "BotCar", {0.f, 0.75f, 0.f});
  auto& carLog = car.Add<PhysicsLog>();
  SceneObject& go = TriggerBox("TrafikGec", {0.f, 1.f, 2.f}, {6.f, 2.f, 3.f});
  if (GetParam() == SwitchOn::ObjectActivated)
    go.SetActive(false);
  else
    go.Get<BoxCollider>()->SetEnabled(false);
  Step(50);  // the car stands; the light is red
  // Summary covers contacts as well as triggers, so this checks that the car heard nothing of
  // either kind.
  EXPECT_EQ(carLog.Summary(), "");

  if (GetParam() == SwitchOn::ObjectActivated)
    go.SetActive(true);
  else
    go.Get<BoxCollider>()->SetEnabled(true);
  Step();
  EXPECT_EQ(carLog.TriggerSummary(), "enter:TrafikGec");
  Step(50);
  EXPECT_EQ(carLog.TriggerSummary(), "enter:TrafikGec") << "standing in it raises nothing more";
}

INSTANTIATE_TEST_SUITE_P(Ways, GoVolumeTest,
                         ::testing::Values(SwitchOn::ObjectActivated, SwitchOn::ColliderEnabled),
                         [](const auto& info) {
                           return std::string(info.param == SwitchOn::ObjectActivated
                                                  ? "ObjectActivated"
                                                  : "ColliderEnabled");
                         });

// Turned by 90 degrees, the crossing volume reaches 3 m each way along X, and the held one 1 m.
// They overlap while the centres are within 4 m: from about step 30 (x = -4) to about step 70 (x =
// 4).
TEST_F(TriggerTest, ACarDrivingThroughAnotherCarsVolumeRaisesEnterThenExitOnBoth) {
  SceneObject& held = TrafficCar(engine, "Held", {0.f, 0.75f, 0.f});
  auto& heldLog = held.Add<PhysicsLog>();
  SceneObject& crossing = TrafficCar(engine, "Crossing", {-10.f, 0.75f, 0.f});
  crossing.SetRotation(AngleAxis(90.f, Up()));  // its volume lies along X
  auto& crossingLog = crossing.Add<PhysicsLog>();
  for (int i = 1; i <= 100; ++i) {
    crossing.SetPosition({-10.f + 0.2f * static_cast<float>(i), 0.75f, 0.f});
    Step();
  }
  EXPECT_EQ(heldLog.TriggerSummary(), "enter:Crossing exit:Crossing");
  EXPECT_EQ(crossingLog.TriggerSummary(), "enter:Held exit:Held");
}

TEST_F(TriggerTest, DisablingATriggerEndsItsOverlapAndEnablingItAgainRaisesAnEntry) {
  Ground();
  SceneObject& ball = Ball("Ball", {0.f, 0.5f, 0.f});
  auto& ballLog = ball.Add<PhysicsLog>();
  SceneObject& zone = TriggerBox("Zone", {0.f, 1.f, 0.f}, {4.f, 2.f, 4.f});
  auto& zoneLog = zone.Add<PhysicsLog>();
  Step(5);
  ASSERT_EQ(zoneLog.TriggerSummary(), "enter:Ball");

  zone.Get<BoxCollider>()->SetEnabled(false);
  Step(10);
  EXPECT_EQ(zoneLog.TriggerSummary(), "enter:Ball") << "the disabled side hears nothing";
  EXPECT_EQ(ballLog.TriggerSummary(), "enter:Zone exit:Zone");
  const auto* exit = ballLog.First("exit");
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(exit->trigger.ended);
  EXPECT_EQ(exit->trigger.otherCollider.get(), zone.Get<BoxCollider>());

  zone.Get<BoxCollider>()->SetEnabled(true);
  Step(10);
  // Two entries with no exit between them: the side that was disabled is never told that its
  // overlap ended. A component that counts who is inside must reset its count when its own trigger
  // is switched off.
  EXPECT_EQ(zoneLog.TriggerSummary(), "enter:Ball enter:Ball");
  EXPECT_EQ(ballLog.TriggerSummary(), "enter:Zone exit:Zone enter:Zone");
}

TEST_F(TriggerTest, DestroyingEitherSideEndsTheOverlapForTheSurvivorOnly) {
  Ground();
  SceneObject& ball = Ball("Ball", {0.f, 0.5f, 0.f});
  ball.SetTag("BotCar");
  SceneObject& zone = TriggerBox("Zone", {0.f, 1.f, 0.f}, {4.f, 2.f, 4.f});
  zone.SetTag("TrafikDur");
  auto& zoneLog = zone.Add<PhysicsLog>();
  // Its near edge is at x = 3 and the zone ends at x = 2, so it starts outside. At 4 m/s it needs
  // about 0.25 s, some 13 steps, to get in, which puts its entry after the destroyed ball's exit
  // in the log.
  SceneObject& ball2 = Ball("Ball2", {3.5f, 0.5f, 0.f});  // enters after a push
  auto& ball2Log = ball2.Add<PhysicsLog>();
  Step(5);
  ASSERT_EQ(zoneLog.TriggerSummary(), "enter:Ball");

  engine.Destroy(&ball);
  ball2.Get<Rigidbody>()->SetVelocity({-4.f, 0.f, 0.f});
  Step(20);
  // PhysicsLog writes "<dead>" because the event's object reference is already empty when the exit
  // arrives. A receiver that needs to know who left must use the copied otherName and otherTag.
  EXPECT_EQ(zoneLog.TriggerSummary(), "enter:Ball exit:<dead> enter:Ball2");
  const auto* gone = zoneLog.First("exit");
  ASSERT_NE(gone, nullptr);
  EXPECT_TRUE(gone->trigger.ended);
  EXPECT_FALSE(gone->trigger.otherCollider) << "the destroyed collider reads as empty";
  EXPECT_EQ(gone->trigger.otherTag, "BotCar") << "its tag and name were copied";
  EXPECT_EQ(gone->trigger.otherName, "Ball");
  EXPECT_FALSE(gone->trigger.otherIsTrigger);

  // Takes zoneLog and the entry behind gone with it, so neither may be read after this; the
  // remaining checks use the second ball's log.
  engine.Destroy(&zone);
  Step(20);
  EXPECT_EQ(ball2Log.TriggerSummary(), "enter:Zone exit:<dead>");
  const auto* fromZone = ball2Log.First("exit");
  ASSERT_NE(fromZone, nullptr);
  EXPECT_EQ(fromZone->trigger.otherTag, "TrafikDur");
  EXPECT_TRUE(fromZone->trigger.otherIsTrigger);
  Step(20);
  EXPECT_EQ(ball2Log.TriggerSummary(), "enter:Zone exit:<dead>") << "one exit, once";
}

// Every way an overlap can be cut off, on either side: a traffic car waiting behind another
// (its volume holding the other's body) must hear that the other is gone.
enum class Cut { ColliderDisabled, ObjectDeactivated, ParentDeactivated, Destroyed };
struct CutCase {
  const char* name;
  Cut cut;
  // Also decides which log is the survivor's: the car ahead's when the volume is cut, the waiting
  // car's otherwise.
  bool cutTheVolume;  // true: the waiting car's volume is cut off; false: the car ahead
};

class CutOffTest : public TriggerTest, public ::testing::WithParamInterface<CutCase> {};

// The volume covers z = 2 to 6 and the car ahead z = 4.5 to 8.5, so they overlap by 1.5 m. The
// waiting car's solid box ends at z = 2 and never reaches the car ahead, so the volume alone makes
// the pair.
TEST_P(CutOffTest, TheSurvivorHearsOneExitAndTheCutSideNone) {
  const CutCase& k = GetParam();
  // Parents at the origin, so that the cars stand where they are placed.
  SceneObject& waitingRoot = engine.CreateObject("WaitingRoot");
  SceneObject& aheadRoot = engine.CreateObject("AheadRoot");
  SceneObject& waiting = engine.CreateObject("Waiting", &waitingRoot);
  waiting.SetPosition({0.f, 0.75f, 0.f});
  waiting.Add<Rigidbody>(1200.f).SetKinematic(true);
  waiting.Add<BoxCollider>(Vec3(1.8f, 1.5f, 4.f));
  SceneObject& volume = engine.CreateObject("Volume", &waiting);
  volume.SetLocalPosition({0.f, 0.f, 4.f});
  volume.Add<BoxCollider>(Vec3(1.6f, 1.f, 4.f)).SetTrigger(true);
  // Placed on the body's object, which hears the events of its child's volume. The log therefore
  // outlives the volume when only that is destroyed, and can still show that the cut side heard
  // nothing.
  auto& waitingLog = waiting.Add<PhysicsLog>();
  SceneObject& ahead = engine.CreateObject("Ahead", &aheadRoot);
  ahead.SetPosition({0.f, 0.75f, 6.5f});
  ahead.SetTag("BotCar");
  ahead.Add<Rigidbody>(1200.f).SetKinematic(true);
  ahead.Add<BoxCollider>(Vec3(1.8f, 1.5f, 4.f));
  auto& aheadLog = ahead.Add<PhysicsLog>();
  Step(3);
  ASSERT_EQ(waitingLog.TriggerSummary(), "enter:Ahead");
  ASSERT_EQ(aheadLog.TriggerSummary(), "enter:Volume");

  SceneObject& cutObject = k.cutTheVolume ? volume : ahead;
  SceneObject& cutRoot = k.cutTheVolume ? waitingRoot : aheadRoot;
  switch (k.cut) {
    case Cut::ColliderDisabled: cutObject.Get<BoxCollider>()->SetEnabled(false); break;
    case Cut::ObjectDeactivated: cutObject.SetActive(false); break;
    case Cut::ParentDeactivated: cutRoot.SetActive(false); break;
    case Cut::Destroyed: engine.Destroy(&cutObject); break;
  }
  Step(5);
  PhysicsLog& survivor = k.cutTheVolume ? aheadLog : waitingLog;
  // When the car ahead is destroyed this refers to a log that is gone, so it must not be read
  // before the cutLogGone check.
  PhysicsLog& cut = k.cutTheVolume ? waitingLog : aheadLog;
  EXPECT_EQ(survivor.Count("exit"), 1) << survivor.TriggerSummary();
  // Points into the log's vector. Read it before stepping again, since a new entry may move the
  // storage.
  const auto* exit = survivor.First("exit");
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->trigger.otherName, k.cutTheVolume ? "Volume" : "Ahead");
  EXPECT_EQ(exit->trigger.otherTag, k.cutTheVolume ? "" : "BotCar");
  // A destroyed car takes its own log with it; any other cut side is still there to ask.
  const bool cutLogGone = k.cut == Cut::Destroyed && !k.cutTheVolume;
  if (!cutLogGone) {
    EXPECT_EQ(cut.Count("exit"), 0) << "a switched-off side hears nothing";
  }
  Step(20);
  EXPECT_EQ(survivor.Count("exit"), 1) << "nothing more afterwards";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CutOffTest,
    ::testing::Values(CutCase{"VolumeDisabled", Cut::ColliderDisabled, true},
                      CutCase{"VolumeDeactivated", Cut::ObjectDeactivated, true},
                      CutCase{"CarWithVolumeDeactivated", Cut::ParentDeactivated, true},
                      CutCase{"VolumeDestroyed", Cut::Destroyed, true},
                      CutCase{"AheadColliderDisabled", Cut::ColliderDisabled, false},
                      CutCase{"AheadDeactivated", Cut::ObjectDeactivated, false},
                      CutCase{"AheadsParentDeactivated", Cut::ParentDeactivated, false},
                      CutCase{"AheadDestroyed", Cut::Destroyed, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, SwitchingATriggerToSolidEndsItsOverlapsOnBothSides) {
  Ground();
  SceneObject& ball = Ball("Ball", {0.f, 0.5f, 0.f});
  auto& ballLog = ball.Add<PhysicsLog>();
  SceneObject& zone = TriggerBox("Zone", {0.f, 3.f, 0.f}, {4.f, 6.f, 4.f});
  auto& zoneLog = zone.Add<PhysicsLog>();
  Step(5);
  ASSERT_EQ(zoneLog.TriggerSummary(), "enter:Ball");
  // Unlike disabling, this leaves both colliders in the simulation, so both sides hear the exit.
  // The ball is now inside a solid box, and the checks read TriggerSummary so that contacts
  // between the two do not matter.
  zone.Get<BoxCollider>()->SetTrigger(false);
  Step();
  EXPECT_EQ(zoneLog.TriggerSummary(), "enter:Ball exit:Ball");
  EXPECT_EQ(ballLog.TriggerSummary(), "enter:Zone exit:Zone");
}

// Nothing here has a Rigidbody and nothing moves, so neither the solid kerb nor the second,
// overlapping trigger may raise an entry.
TEST_F(TriggerTest, StaticGeometryInsideAStaticTriggerRaisesNothing) {
  SceneObject& zone = TriggerBox("Zone", {0.f, 1.f, 0.f}, {4.f, 2.f, 4.f});
  auto& zoneLog = zone.Add<PhysicsLog>();
  SceneObject& kerb = engine.CreateObject("Kerb");
  kerb.SetPosition({0.f, 0.5f, 0.f});
  kerb.Add<BoxCollider>(Vec3(1.f));
  TriggerBox("OtherZone", {0.5f, 1.f, 0.f}, {2.f, 2.f, 2.f});
  Step(10);
  EXPECT_EQ(zoneLog.TriggerSummary(), "");
}

// A car's volume that reaches down into the road and across a kerb: the static geometry it
// sweeps raises nothing (and costs no contacts), while a moving body it meets still does.
TEST_F(TriggerTest, ATriggerOnAMovingBodySeesNoStaticGeometryButStillSeesBodies) {
  Ground();
  SceneObject& kerb = engine.CreateObject("Kerb");
  kerb.SetPosition({0.f, 0.1f, 6.f});
  kerb.Add<BoxCollider>(Vec3(4.f, 0.2f, 0.3f));
  SceneObject& car = engine.CreateObject("Car");
  car.Add<Rigidbody>(1200.f).SetKinematic(true);
  SceneObject& volume = engine.CreateObject("Volume", &car);
  volume.SetLocalPosition({0.f, 0.5f, 3.f});
  // Spans y = -0.1 to 1.1, dipping 0.1 m into the ground, and z = 1 to 5 ahead of the car, so it
  // sweeps the whole kerb on the way.
  volume.Add<BoxCollider>(Vec3(1.5f, 1.2f, 4.f)).SetTrigger(true);
  auto& log = car.Add<PhysicsLog>();
  SceneObject& ball = engine.CreateObject("Ball");
  ball.SetPosition({0.f, 0.5f, 14.f});
  // Without gravity the ball stays where it was put, at z = 14, until the volume reaches it.
  ball.Add<Rigidbody>().SetUseGravity(false);
  ball.Add<SphereCollider>(0.5f);
  for (int i = 0; i < 50; ++i) {  // 10 m north in 1 s, over the kerb and into the ball
    car.SetPosition({0.f, 0.f, 0.2f * static_cast<float>(i + 1)});
    Step();
  }
  // The volume's front reaches the ball's near side at z = 13.5 when the car is at z = 8.5, about
  // step 43. At the end it covers z = 11 to 15, with the ball still inside, so no exit follows.
  EXPECT_EQ(log.TriggerSummary(), "enter:Ball");
}

}  // namespace
}  // namespace pc
