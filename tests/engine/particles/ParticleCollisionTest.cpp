// Collision rules of the particle step against a stand-in query of axis-aligned boxes, so
// that batching, bouncing and the own-tree rule are checked apart from the physics world
// (PhysicsCollisionTest runs the same jet against the real one).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/particles/ParticleCollisionQuery.hpp"
#include "tests/engine/particles/ParticleTestSupport.hpp"

namespace pc {
namespace {

using test::ContactLog;
using test::ParticleFixture;

// Boxes centred on their objects' world positions.
struct BoxWorld : ParticleCollisionQuery {
  struct Box {
    Ref<SceneObject> object;
    Vec3 half;
  };
  std::vector<Box> boxes;
  int queries = 0;

  bool Segment(const ParticleSegment& s, ParticleHit& out) override {
    ++queries;
    const Vec3 d = s.to - s.from;
    bool found = false;
    float best = 2.f;
    for (const Box& b : boxes) {
      SceneObject* o = b.object.get();
      if (!o || InTree(o, s.ignoreTree)) continue;
      const Vec3 lo = o->position() - b.half, hi = o->position() + b.half;
      float t0 = 0.f, t1 = 1.f;
      int axis = -1;
      bool miss = false;
      for (int k = 0; k < 3 && !miss; ++k) {
        if (d[k] == 0.f) {
          miss = s.from[k] < lo[k] || s.from[k] > hi[k];
          continue;
        }
        float a = (lo[k] - s.from[k]) / d[k], c = (hi[k] - s.from[k]) / d[k];
        if (a > c) std::swap(a, c);
        if (a > t0) t0 = a, axis = k;
        t1 = std::min(t1, c);
        miss = t0 > t1;
      }
      if (miss || axis < 0 || t0 >= best) continue;  // inside already: no hit, as a ray cast
      best = t0;
      found = true;
      out.point = s.from + d * t0;
      out.normal = Vec3(0.f);
      out.normal[axis] = d[axis] > 0.f ? -1.f : 1.f;
      out.distance = glm::length(d) * t0;
      out.object = o;
    }
    return found;
  }
};

ParticleSettings Jet() {
  ParticleSettings s;
  s.rateOverTime = 100.f;
  s.startLifetime = 2.f;
  s.startSpeed = 20.f;
  s.spreadAngle = 2.f;
  s.seed = 3;
  s.collision.enabled = true;
  return s;
}

struct ParticleCollisionTest : ParticleFixture {
  BoxWorld boxes;
  SceneObject& cannon = engine.CreateObject("Cannon");
  ContactLog& cannonLog = cannon.Add<ContactLog>();
  SceneObject& spot = engine.CreateObject("FireSpot");
  ContactLog& spotLog = spot.Add<ContactLog>();

  ParticleCollisionTest() {
    engine.SetService<ParticleCollisionQuery>(&boxes);
    spot.SetPosition({0, 0, 10});
    boxes.boxes.push_back({&spot, Vec3(1.f)});
  }
};

TEST_F(ParticleCollisionTest, JetRaisesOneBatchedContactPerStepOnTheHitObjectAndTheEmitter) {
  auto& jet = cannon.Add<ParticleSystem>(Jet());
  Run(100);
  ASSERT_FALSE(spotLog.entries.empty());
  EXPECT_EQ(spotLog.Hits(), jet.contactCount()) << "every particle hit counts";
  EXPECT_EQ(cannonLog.Hits(), jet.contactCount());
  EXPECT_EQ(spotLog.entries.size(), cannonLog.entries.size());
  for (const auto& e : cannonLog.entries) {
    EXPECT_EQ(e.other.get(), &spot) << "the emitter hears of the object hit";
    EXPECT_EQ(e.emitter.get(), &jet);
  }
  for (const auto& e : spotLog.entries) EXPECT_EQ(e.other.get(), &spot);
  // Two a frame; those born in the first 77 frames reach the box in time. One event a step.
  EXPECT_LE(spotLog.entries.size(), 100u);
  EXPECT_GT(jet.contactCount(), 140);
  // Killed where they hit: none is past the box's near face.
  for (const Particle& p : jet.particles()) EXPECT_LT(p.position.z, 9.f + 1e-3f);
}

TEST_F(ParticleCollisionTest, BouncingParticlesReboundAndEachBounceCounts) {
  ParticleSettings s = Jet();
  s.rateOverTime = 0.f;
  s.spreadAngle = 0.f;
  s.bursts = {{0.f, 1}};
  s.looping = false;
  s.collision.response = ParticleCollisionResponse::Bounce;
  s.collision.bounce = 1.f;
  SceneObject& wall = engine.CreateObject("Wall");
  wall.SetPosition({0, 0, -10});
  boxes.boxes.push_back({&wall, Vec3(1.f)});
  auto& ball = cannon.Add<ParticleSystem>(s);
  Run(75);  // 9 m out, then 18 m back between the faces at 20 m/s: two hits by 1.5 s
  ASSERT_EQ(ball.particleCount(), 1u);
  EXPECT_EQ(ball.contactCount(), 2);
  EXPECT_EQ(spotLog.Hits(), 1);
  EXPECT_EQ(cannonLog.Hits(), 2);
  EXPECT_NEAR(glm::length(ball.particles()[0].velocity), 20.f, 1e-3f);
}

TEST_F(ParticleCollisionTest, EmitterPassesThroughItsOwnColliders) {
  // A box on a child of the cannon stands in the way.
  SceneObject& shield = engine.CreateObject("Shield", &cannon);
  shield.SetLocalPosition({0, 0, 4});
  boxes.boxes.push_back({&shield, Vec3(1.f)});
  auto& jet = cannon.Add<ParticleSystem>(Jet());
  Run(50);
  EXPECT_GT(spotLog.Hits(), 0);
  EXPECT_EQ(spotLog.Hits(), jet.contactCount());

  jet.settings.collision.ignoreOwnTree = false;
  jet.Clear();
  spotLog.entries.clear();
  Run(50);
  EXPECT_EQ(spotLog.Hits(), 0) << "the shield takes every particle";
  EXPECT_GT(cannonLog.entries.back().count, 0);
  EXPECT_EQ(cannonLog.entries.back().other.get(), &shield);
}

TEST_F(ParticleCollisionTest, ContactsCanBeSwitchedOffAndCollisionOffFliesThrough) {
  ParticleSettings s = Jet();
  s.collision.sendContacts = false;
  auto& jet = cannon.Add<ParticleSystem>(s);
  Run(60);
  EXPECT_TRUE(spotLog.entries.empty());
  EXPECT_GT(jet.contactCount(), 0);

  jet.settings.collision.enabled = false;
  const int before = boxes.queries;
  Run(40);
  EXPECT_EQ(boxes.queries, before) << "no segment tests with collision off";
  const auto far = std::count_if(jet.particles().begin(), jet.particles().end(),
                                 [](const Particle& p) { return p.position.z > 11.f; });
  EXPECT_GT(far, 0);
}

TEST_F(ParticleCollisionTest, ADestroyedTargetIsNoLongerHitAndNothingDangles) {
  auto& jet = cannon.Add<ParticleSystem>(Jet());
  Run(60);
  ASSERT_GT(spotLog.Hits(), 0);
  engine.Destroy(&spot);
  Run(1);
  const int hits = jet.contactCount();
  Run(60);
  EXPECT_EQ(jet.contactCount(), hits);
}

}  // namespace
}  // namespace pc
