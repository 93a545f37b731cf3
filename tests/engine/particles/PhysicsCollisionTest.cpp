// A water jet against the real physics world: particles hit Bullet colliders through the
// PhysicsWorld service and raise contact events naming the object hit.
#include <gtest/gtest.h>

#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "tests/engine/particles/ParticleTestSupport.hpp"

namespace pc {
namespace {

using test::ContactLog;
using test::ParticleFixture;

ParticleSettings WaterJet() {
  ParticleSettings s;
  s.rateOverTime = 60.f;
  s.startLifetime = 1.5f;
  s.startSpeed = 25.f;
  s.spreadAngle = 3.f;
  s.gravityModifier = 0.2f;
  s.seed = 21;
  s.collision.enabled = true;
  return s;
}

struct PhysicsCollisionTest : ParticleFixture {
  PhysicsWorld world;
  SceneObject& spot = engine.CreateObject("FireSpot");
  ContactLog* spotLog = nullptr;

  PhysicsCollisionTest() {
    world.Install(engine);
    spot.SetTag("Fire");
    spot.SetPosition({0, 1, 12});
    spot.Add<BoxCollider>(Vec3(3.f, 3.f, 1.f));
    spotLog = &spot.Add<ContactLog>();
  }
  ~PhysicsCollisionTest() override { world.Uninstall(); }
};

TEST_F(PhysicsCollisionTest, JetAimedAtAColliderRaisesContactsNamingIt) {
  SceneObject& car = engine.CreateObject("PoliceCar1");
  car.SetPosition({0, 1, 0});
  car.Add<Rigidbody>(1200.f).SetKinematic(true);
  car.Add<BoxCollider>(Vec3(2.f, 1.5f, 4.5f));
  // The nozzle is inside the car's own box: the jet must not stop there.
  SceneObject& nozzle = engine.CreateObject("SuAt", &car);
  nozzle.SetLocalPosition({0, 0.2f, 1.f});
  auto& nozzleLog = nozzle.Add<ContactLog>();
  auto& jet = nozzle.Add<ParticleSystem>(WaterJet());

  Run(75);  // 1.5 s
  ASSERT_GT(spotLog->Hits(), 0);
  EXPECT_EQ(spotLog->Hits(), jet.contactCount());
  EXPECT_EQ(nozzleLog.Hits(), jet.contactCount()) << "the cannon hears of every hit";
  for (const auto& e : nozzleLog.entries) {
    ASSERT_TRUE(e.other);
    EXPECT_EQ(e.other.get(), &spot);
    EXPECT_TRUE(e.other->CompareTag("Fire"));
    EXPECT_EQ(e.emitter.get(), &jet);
  }
  // About 0.45 s of flight to the near face at z = 11.5, then every particle hits.
  EXPECT_GT(jet.contactCount(), 45);
  for (const Particle& p : jet.particles()) EXPECT_LT(p.position.z, 11.5f + 0.01f);
}

TEST_F(PhysicsCollisionTest, PuttingOutTheJetLetsItsParticlesLandThenNoMoreContacts) {
  SceneObject& cannon = engine.CreateObject("Cannon");
  cannon.SetPosition({0, 1, 0});
  auto& jet = cannon.Add<ParticleSystem>(WaterJet());
  Run(50);
  ASSERT_GT(jet.contactCount(), 0);
  jet.SetEmissionRate(0.f);
  Run(40);  // longer than the flight to the box
  const long long hits = jet.contactCount();
  EXPECT_EQ(jet.particleCount(), 0u);
  Run(40);
  EXPECT_EQ(jet.contactCount(), hits);
}

TEST_F(PhysicsCollisionTest, TriggerVolumesArePassedThroughUnlessAsked) {
  SceneObject& zone = engine.CreateObject("Zone");
  zone.SetPosition({0, 1, 6});
  zone.Add<BoxCollider>(Vec3(4.f, 4.f, 1.f)).SetTrigger(true);
  auto& zoneLog = zone.Add<ContactLog>();
  SceneObject& cannon = engine.CreateObject("Cannon");
  cannon.SetPosition({0, 1, 0});
  auto& jet = cannon.Add<ParticleSystem>(WaterJet());
  Run(50);
  EXPECT_TRUE(zoneLog.entries.empty());
  EXPECT_GT(spotLog->Hits(), 0);

  jet.settings.collision.hitTriggers = true;
  jet.Clear();
  Run(30);
  EXPECT_GT(zoneLog.Hits(), 0);
}

ParticleSettings OneDrop(float speed) {
  ParticleSettings s;
  s.rateOverTime = 0.f;
  s.looping = false;
  s.bursts = {{0.f, 1}};
  s.startLifetime = 5.f;
  s.startSpeed = speed;
  s.spreadAngle = 0.f;
  s.seed = 1;
  s.collision.enabled = true;
  return s;
}

TEST_F(PhysicsCollisionTest, ParticleThatStopsAStepJustShortOfAWallStillHitsIt) {
  // 0.5 m a step from z = 0: a step ends at 11.5, half a centimetre short of the face,
  // where a plain Bullet ray cast from that point does not see the face.
  spot.SetPosition({0, 1, 12.005f});
  SceneObject& cannon = engine.CreateObject("Cannon");
  cannon.SetPosition({0, 1, 0});
  auto& drop = cannon.Add<ParticleSystem>(OneDrop(25.f));
  Run(30);
  EXPECT_EQ(drop.contactCount(), 1);
  EXPECT_EQ(drop.particleCount(), 0u);
  EXPECT_EQ(spotLog->Hits(), 1);
}

TEST_F(PhysicsCollisionTest, BouncingDropReboundsBetweenRealWalls) {
  SceneObject& wall = engine.CreateObject("Wall");
  wall.SetPosition({0, 1, -12});
  wall.Add<BoxCollider>(Vec3(3.f, 3.f, 1.f));
  auto& wallLog = wall.Add<ContactLog>();
  SceneObject& cannon = engine.CreateObject("Cannon");
  cannon.SetPosition({0, 1, 0});
  ParticleSettings s = OneDrop(20.f);
  s.collision.response = ParticleCollisionResponse::Bounce;
  s.collision.bounce = 1.f;
  auto& drop = cannon.Add<ParticleSystem>(s);
  // 11.5 m out, then 23 m across and back: hits at about 0.6 s, 1.7 s and 2.9 s.
  Run(160);
  ASSERT_EQ(drop.particleCount(), 1u);
  EXPECT_EQ(spotLog->Hits(), 2);
  EXPECT_EQ(wallLog.Hits(), 1);
  EXPECT_EQ(drop.contactCount(), 3);
  const Particle& p = drop.particles()[0];
  EXPECT_GT(p.position.z, -11.5f);
  EXPECT_LT(p.position.z, 11.5f);
}

}  // namespace
}  // namespace pc
