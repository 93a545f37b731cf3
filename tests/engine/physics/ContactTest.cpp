// Contact events: raised once when two solid colliders begin touching.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.hpp"
#include "tests/engine/physics/PhysicsTestSupport.hpp"

namespace pc {
namespace {

using test::PhysicsFixture;
using test::PhysicsLog;

struct ContactTest : PhysicsFixture {};

TEST_F(ContactTest, ABallLandingOnABoxRaisesOneContactOnEachSide) {
  Ground();
  SceneObject& base = Box("Base", {0.f, 0.5f, 0.f});
  auto& baseLog = base.Add<PhysicsLog>();
  SceneObject& ball = Ball("Ball", {0.f, 4.f, 0.f}, 0.5f, 2.f);
  auto& ballLog = ball.Add<PhysicsLog>();

  Step(60);  // about 0.6 s of fall from 2.5 m, then resting on the box
  EXPECT_EQ(ballLog.ContactSummary(), "contact:Base");
  EXPECT_EQ(baseLog.ContactSummary(), "contact:Ground contact:Ball");

  const auto* hit = ballLog.First("contact");
  ASSERT_NE(hit, nullptr);
  const ContactEvent& e = hit->contact;
  EXPECT_NEAR(e.point.y, 1.f, 0.1f) << "where the ball's bottom meets the box's top";
  EXPECT_NEAR(e.point.x, 0.f, 0.05f);
  EXPECT_NEAR(e.point.z, 0.f, 0.05f);
  EXPECT_GT(glm::dot(e.normal, Up()), 0.99f) << "pushes the receiver away from the box";
  // Arriving at about sqrt(2 * 9.81 * 2.5) = 7 m/s; stopping 2 kg takes about 14 N*s.
  EXPECT_LT(e.relativeVelocity.y, -5.f);
  EXPECT_GT(e.impulse, 5.f);
  EXPECT_EQ(e.other.get(), &base);
  EXPECT_EQ(e.otherCollider.get(), base.Get<BoxCollider>());
  EXPECT_EQ(e.otherBody.get(), base.Get<Rigidbody>());

  const auto& mirror = baseLog.entries.back().contact;
  EXPECT_EQ(mirror.other.get(), &ball);
  EXPECT_GT(glm::dot(mirror.normal, Down()), 0.99f);
  EXPECT_GT(mirror.relativeVelocity.y, 5.f);
  EXPECT_FLOAT_EQ(mirror.impulse, e.impulse);

  Step(100);
  EXPECT_EQ(ballLog.ContactSummary(), "contact:Base") << "resting raises nothing more";
  EXPECT_EQ(baseLog.ContactSummary(), "contact:Ground contact:Ball");
}

TEST_F(ContactTest, ABoxLandingFlatReportsTheImpulseOfAllItsCornersTogether) {
  Ground();
  SceneObject& crate = Box("Crate", {0.f, 3.f, 0.f}, Vec3(1.f), 2.f);
  auto& log = crate.Add<PhysicsLog>();
  Step(60);
  ASSERT_EQ(log.ContactSummary(), "contact:Ground");
  const ContactEvent& e = log.First("contact")->contact;
  // Landing at about sqrt(2 * 9.81 * 2.5) = 7 m/s without bounce: stopping 2 kg takes
  // about 14 N*s, shared by the four corners touching at once.
  const float stop = 2.f * -e.relativeVelocity.y;
  EXPECT_GT(stop, 12.f);
  EXPECT_GT(e.impulse, 0.8f * stop);
  EXPECT_LT(e.impulse, 1.5f * stop);
  // Within the last step's travel (0.14 m) of the ground's top face.
  EXPECT_NEAR(e.point.y, 0.f, 0.1f);
  EXPECT_LE(std::abs(e.point.x), 0.55f) << "one of the crate's bottom corners";
  EXPECT_LE(std::abs(e.point.z), 0.55f);
}

TEST_F(ContactTest, APairThatSeparatesCanRaiseAgain) {
  Ground();
  SceneObject& ball = Ball("Ball", {0.f, 0.5f, 0.f});
  auto& ballLog = ball.Add<PhysicsLog>();
  Step(10);
  ASSERT_EQ(ballLog.ContactSummary(), "contact:Ground");
  ball.Get<Rigidbody>()->SetVelocity({0.f, 5.f, 0.f});
  Step(80);  // about a second in the air
  EXPECT_EQ(ballLog.ContactSummary(), "contact:Ground contact:Ground");
}

TEST_F(ContactTest, AContactOnAChildColliderReachesTheBodyObjectToo) {
  SceneObject& ground = Ground();
  auto& groundLog = ground.Add<PhysicsLog>();
  SceneObject& car = engine.CreateObject("Car");
  car.SetPosition({0.f, 2.f, 0.f});
  auto& body = car.Add<Rigidbody>(1200.f);
  auto& carLog = car.Add<PhysicsLog>();
  SceneObject& hull = engine.CreateObject("Hull", &car);
  hull.SetLocalPosition({0.f, 0.5f, 0.f});
  auto& hullBox = hull.Add<BoxCollider>(Vec3(2.f, 1.f, 4.f));
  auto& hullLog = hull.Add<PhysicsLog>();

  Step(50);
  EXPECT_NEAR(car.position().y, -0.f, 0.05f) << "the hull's bottom rests on the ground";
  EXPECT_EQ(carLog.ContactSummary(), "contact:Ground");
  EXPECT_EQ(hullLog.ContactSummary(), "contact:Ground");
  ASSERT_EQ(groundLog.ContactSummary(), "contact:Car") << "other is the body's object";
  const ContactEvent& e = groundLog.entries[0].contact;
  EXPECT_EQ(e.otherCollider.get(), &hullBox);
  EXPECT_EQ(e.otherBody.get(), &body);
  EXPECT_FALSE(carLog.entries[0].contact.otherBody) << "the ground is static";
}

TEST_F(ContactTest, KinematicAgainstStaticRaisesNoContact) {
  Ground();
  SceneObject& lift = Box("Lift", {0.f, 2.f, 0.f});
  lift.Get<Rigidbody>()->SetKinematic(true);
  auto& liftLog = lift.Add<PhysicsLog>();
  for (int i = 0; i < 30; ++i) {
    lift.SetPosition({0.f, 2.f - 0.1f * static_cast<float>(i), 0.f});  // down into the ground
    Step();
  }
  EXPECT_EQ(liftLog.Summary(), "");
}

// A kinematic block moved by its pose at 10 m/s into a 1,450 kg box resting on the ground,
// `x` metres off the middle. The box's speed 0.5 s after the block first reached it, and
// what each side was told.
struct Shove {
  float boxSpeed = 0.f;
  std::string boxContacts, blockContacts;
};

Shove ShoveABox(ContactTest& t, float x, bool pushes) {
  SceneObject& box = t.Box("Car", {x, 0.75f, 0.f}, {1.8f, 1.5f, 4.5f}, 1450.f);
  auto& boxLog = box.Add<PhysicsLog>();
  SceneObject& block = t.Box("Runner", {x, 1.f, -4.f}, {0.3f, 1.f, 0.3f}, 10.f);
  Rigidbody& body = *block.Get<Rigidbody>();
  body.SetKinematic(true);
  body.SetKinematicPushes(pushes);
  auto& blockLog = block.Add<PhysicsLog>();
  t.Step(20);  // the box settles
  for (int i = 1; i <= 50; ++i) {
    block.SetPosition({x, 1.f, -4.f + 0.2f * static_cast<float>(i)});
    t.Step();
  }
  return {glm::length(box.Get<Rigidbody>()->velocity()), boxLog.ContactSummary(),
          blockLog.ContactSummary()};
}

TEST_F(ContactTest,
       AKinematicBodyThatDoesNotPushPassesThroughADynamicOneAndStillReportsTheContact) {
  Ground();
  const Shove shoved = ShoveABox(*this, -10.f, true);
  EXPECT_GT(shoved.boxSpeed, 3.f) << "a kinematic body pushes with infinite mass by default";

  const Shove passed = ShoveABox(*this, 10.f, false);
  EXPECT_LT(passed.boxSpeed, 0.05f) << "the box stays where it stands";
  EXPECT_EQ(passed.boxContacts, "contact:Ground contact:Runner") << "the box hears of the touch";
  EXPECT_EQ(passed.blockContacts, "contact:Car");
}

TEST_F(ContactTest, ABodyThatDoesNotPushWhileKinematicCollidesAsUsualOnceDynamic) {
  Ground();
  Box("Car", {0.f, 0.75f, 0.f}, {1.8f, 1.5f, 4.5f}, 1450.f);
  SceneObject& ball = Ball("Bone", {0.f, 0.75f, -4.f}, 0.3f, 50.f);
  Rigidbody& bone = *ball.Get<Rigidbody>();
  bone.SetKinematic(true);
  bone.SetKinematicPushes(false);
  Step(10);
  bone.SetKinematic(false);
  bone.SetUseGravity(false);
  bone.SetVelocity({0.f, 0.f, 10.f});
  Step(30);
  EXPECT_LT(ball.position().z, -2.2f)
      << "the dynamic ball stops at the box's end instead of passing in";
  EXPECT_LT(bone.velocity().z, 1.f) << "it has bounced off or come to rest against it";
}

// Destroys its object on its first contact.
class SelfDestruct final : public Component {
 public:
  PC_COMPONENT(SelfDestruct)
  void OnContact(const ContactEvent&) override { engine().Destroy(&object()); }
};

// Disables the other collider of the first contact it hears of.
class Disarm final : public Component {
 public:
  PC_COMPONENT(Disarm)
  void OnContact(const ContactEvent& e) override {
    if (auto* c = e.otherCollider.get()) c->SetEnabled(false);
  }
};

TEST_F(ContactTest, DestroyingAnObjectMidContactGivesNoCallbacksAboutItLater) {
  Ground();
  SceneObject& base = Box("Base", {0.f, 0.5f, 0.f}, Vec3(4.f, 1.f, 4.f));
  auto& baseLog = base.Add<PhysicsLog>();
  SceneObject& bomb = Ball("Bomb", {0.f, 3.f, 0.f});
  bomb.Add<SelfDestruct>();
  // A second body resting on the bomb's path keeps touching it while it dies.
  SceneObject& crate = Box("Crate", {0.f, 4.2f, 0.f}, Vec3(0.5f));
  auto& crateLog = crate.Add<PhysicsLog>();
  Step(100);

  EXPECT_EQ(baseLog.Count("contact", "Bomb"), 1);
  EXPECT_EQ(engine.Find("Bomb"), nullptr);
  EXPECT_EQ(baseLog.Count("contact", "<dead>") + crateLog.Count("contact", "<dead>"), 0);
  EXPECT_LE(crateLog.Count("contact", "Bomb"), 1);
  EXPECT_EQ(crateLog.Count("contact", "Base"), 1) << "the crate fell on after the bomb was gone";
  // The events kept by the logs now read as empty where they named the bomb.
  for (const auto& entry : baseLog.entries) {
    if (entry.other == "Bomb") {
      EXPECT_FALSE(entry.contact.other);
      EXPECT_FALSE(entry.contact.otherCollider);
    }
  }
}

TEST_F(ContactTest, ACallbackThatDisablesTheOtherColliderStopsItsPendingEvents) {
  SceneObject& ground = Ground();
  ground.Add<Disarm>();
  auto& groundLog = ground.Add<PhysicsLog>();
  SceneObject& ball = Ball("Ball", {0.f, 0.5f, 0.f});
  auto& ballLog = ball.Add<PhysicsLog>();
  Step();
  // The ground heard first (it was created first) and disarmed the ball: the ball's own
  // contact event of that step is dropped with its collider.
  EXPECT_EQ(groundLog.ContactSummary(), "contact:Ball");
  EXPECT_EQ(ballLog.ContactSummary(), "");
  EXPECT_FALSE(ball.Get<SphereCollider>()->inSimulation());
}

}  // namespace
}  // namespace pc
