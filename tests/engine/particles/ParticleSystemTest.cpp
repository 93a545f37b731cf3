/*
 * Steps a particle system through fixed 0.02 s frames and checks how many particles live, where
 * they are and what state the system reports. The tests start from the same settings, change a
 * few, add the system to a scene object and run a counted number of frames. Each expected count
 * therefore follows from frames times 0.02 s, set against the emission rate, burst times, lifetime
 * and particle cap. The fixture's engine does the stepping, except in the seed test, which builds
 * a new engine for each run so that whole runs can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "tests/engine/particles/ParticleTestSupport.hpp"

namespace pc {
namespace {

using test::ParticleFixture;

// With one birth a frame and a lifetime of 50 frames, the particle count equals the frames run
// until it levels off at 50. The fixed seed keeps the directions the same from run to run.
ParticleSettings Fountain() {
  ParticleSettings s;
  s.rateOverTime = 50.f;  // one particle a frame at 0.02 s
  s.startLifetime = 1.f;
  s.startSpeed = 4.f;
  s.spreadAngle = 10.f;
  s.seed = 99;
  return s;
}

struct ParticleSystemTest : ParticleFixture {
  SceneObject& emitter = engine.CreateObject("Emitter");
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToALifetimeOfParticles) {
  auto& ps = emitter.Add<ParticleSystem>(Fountain());
  EXPECT_TRUE(ps.isPlaying()) << "plays on awake";
  Run(25);
  EXPECT_NEAR(static_cast<double>(ps.particleCount()), 25.0, 1.0);
  Run(100);
  // Born one a frame, each living one second: a steady 50.
  EXPECT_NEAR(static_cast<double>(ps.particleCount()), 50.0, 1.0);
}

TEST_F(ParticleSystemTest, EmissionZeroLetsLiveParticlesDieOutThenARestartPlaysAgain) {
  auto& ps = emitter.Add<ParticleSystem>(Fountain());
  Run(60);
  ASSERT_GT(ps.particleCount(), 40u);
  ps.SetEmissionRate(0.f);
  EXPECT_EQ(ps.emissionRate(), 0.f);
  Run(45);  // 0.9 s: the youngest are still alive
  EXPECT_GT(ps.particleCount(), 0u);
  EXPECT_TRUE(ps.IsAlive());
  Run(7);  // past one lifetime since the last birth
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.IsAlive()) << "no particles and none to come";
  // Playing and being alive are separate states: a looping system at rate zero still plays, so
  // raising the rate below is enough to emit again without a call to Play.
  EXPECT_TRUE(ps.isPlaying());
  Run(20);
  EXPECT_EQ(ps.particleCount(), 0u);

  ps.SetEmissionRate(50.f);
  Run(10);
  EXPECT_NEAR(static_cast<double>(ps.particleCount()), 10.0, 1.0);

  ps.Stop();
  // 55 frames are 1.1 s, just past the 1 s lifetime of the last particle born before the stop.
  Run(55);
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.IsAlive());
  ps.Play();
  Run(10);
  EXPECT_NEAR(static_cast<double>(ps.particleCount()), 10.0, 1.0) << "a restart plays again";
}

TEST_F(ParticleSystemTest, OneShotBurstsFireOncePerCycleAndItStopsAfterItsParticlesDie) {
  ParticleSettings s = Fountain();
  s.rateOverTime = 0.f;
  s.looping = false;
  s.duration = 0.5f;
  s.startLifetime = 0.3f;
  // After 11 frames (0.22 s) both bursts are live, 12 + 5 = 17. After 21 frames (0.42 s) the first
  // has outlived its 0.3 s and only the second's 5 remain. After 41 frames (0.82 s) the cycle and
  // both bursts are over.
  s.bursts = {{0.f, 12}, {0.2f, 5}};
  auto& ps = emitter.Add<ParticleSystem>(s);
  Run(1);
  EXPECT_EQ(ps.particleCount(), 12u);
  Run(10);
  EXPECT_EQ(ps.particleCount(), 17u);
  Run(10);  // the first burst has died
  EXPECT_EQ(ps.particleCount(), 5u);
  EXPECT_TRUE(ps.isEmitting()) << "0.42 s of a 0.5 s cycle";
  Run(20);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.IsAlive());
  ps.Play();
  Run(1);
  EXPECT_EQ(ps.particleCount(), 12u) << "playing again starts the cycle over";
}

TEST_F(ParticleSystemTest, LoopingBurstsRepeatEachCycle) {
  ParticleSettings s = Fountain();
  s.rateOverTime = 0.f;
  s.duration = 0.2f;
  // Outlives the run, so the live count is the sum of all births: bursts at 0.1, 0.3, 0.5, 0.7 and
  // 0.9 s give 5 x 3 = 15.
  s.startLifetime = 10.f;
  s.bursts = {{0.1f, 3}};
  auto& ps = emitter.Add<ParticleSystem>(s);
  Run(50);  // one second: five cycles
  EXPECT_EQ(ps.particleCount(), 15u);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
  ParticleSettings s = Fountain();
  s.maxParticles = 7;
  // The burst alone overshoots the cap, and the rate then asks for one more each frame. No
  // particle dies within the 0.6 s run, so the count stays at exactly 7.
  s.bursts = {{0.f, 20}};
  auto& ps = emitter.Add<ParticleSystem>(s);
  Run(30);
  EXPECT_EQ(ps.particleCount(), 7u);
}

TEST_F(ParticleSystemTest, ParticlesFlyInsideTheConeAndFallUnderGravity) {
  ParticleSettings s = Fountain();
  s.spreadAngle = 20.f;
  s.gravityModifier = 1.f;
  s.startColor = Color{1, 0, 0, 1};
  s.endColor = Color{0, 0, 1, 0};
  emitter.SetPosition({0, 10, 0});
  emitter.SetRotation(AngleAxis(90.f, Up()));  // forward is +X
  auto& ps = emitter.Add<ParticleSystem>(s);
  // Stopping ends the emission by rate, so the 200 particles emitted by hand are the only ones and
  // all have the same age.
  ps.Stop();
  ps.Emit(200);
  Run(1);  // each has moved one step
  for (const Particle& p : ps.particles()) {
    // One step of gravity adds about 0.196 m/s downwards. Taking it off again recovers the launch
    // velocity, whose angle and 4 m/s speed can then be checked.
    const Vec3 dir = glm::normalize(p.velocity - Down() * (9.81f * 0.02f));
    EXPECT_LE(std::acos(Clamp(glm::dot(dir, Right()), -1.f, 1.f)) * kRad2Deg, 20.01f);
    EXPECT_NEAR(glm::length(p.velocity - Down() * (9.81f * 0.02f)), 4.f, 1e-3f);
  }
  // Half the 1 s lifetime, so the colour is midway between start and end. Even a particle launched
  // 20 degrees upwards rises only 4 x sin 20 x 0.5 = 0.68 m while gravity takes off about 1.23 m,
  // so it must be below its start.
  Run(24);  // 0.5 s in all
  const Particle& p = ps.particles()[0];
  EXPECT_LT(p.position.y, 10.f);
  EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
  EXPECT_NEAR(p.color.b, 0.5f, 1e-3f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(p.size, 1.f);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAndLocalOnesMoveWithTheEmitter) {
  ParticleSettings s = Fountain();
  s.startSpeed = 0.f;
  s.rateOverTime = 0.f;
  s.bursts = {{0.f, 1}};
  SceneObject& other = engine.CreateObject("Local");
  auto& world = emitter.Add<ParticleSystem>(s);
  // Changed between the two Add calls, so the systems differ in this setting alone. With zero
  // start speed, any shift in world position comes from moving the emitter.
  s.worldSpace = false;
  auto& local = other.Add<ParticleSystem>(s);
  Run(2);
  emitter.SetPosition({5, 0, 0});
  other.SetPosition({5, 0, 0});
  Run(1);
  EXPECT_EQ(world.WorldPosition(world.particles()[0]), Vec3(0, 0, 0));
  EXPECT_EQ(local.WorldPosition(local.particles()[0]), Vec3(5, 0, 0));
}

TEST_F(ParticleSystemTest, ClearAndStopWithClearRemoveParticlesAtOnce) {
  auto& ps = emitter.Add<ParticleSystem>(Fountain());
  Run(10);
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_TRUE(ps.isPlaying());
  Run(10);
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, PausedGameFreezesParticles) {
  auto& ps = emitter.Add<ParticleSystem>(Fountain());
  Run(10);
  const std::size_t n = ps.particleCount();
  const Vec3 first = ps.particles()[0].position;
  // The frames still run but game time stands still: 100 frames would otherwise outlast every
  // particle here.
  engine.time().timeScale = 0.f;
  Run(100);
  EXPECT_EQ(ps.particleCount(), n);
  EXPECT_EQ(ps.particles()[0].position, first);
}

TEST_F(ParticleSystemTest, BadEmissionRateIsTakenAsZero) {
  LogCapture logs;
  auto& ps = emitter.Add<ParticleSystem>(Fountain());
  ps.SetEmissionRate(-3.f);
  EXPECT_EQ(ps.emissionRate(), 0.f);
  // NaN compares false with everything, so a plain test for a rate below zero would let it
  // through. Each rejected rate logs one line, hence two in all.
  ps.SetEmissionRate(std::nanf(""));
  EXPECT_EQ(ps.emissionRate(), 0.f);
  EXPECT_EQ(logs.lines().size(), 2u);
}

TEST_F(ParticleSystemTest, SameSeedReplaysTheSameParticles) {
  // Builds everything anew on each call, so no random state carries over between runs. All 30
  // births are compared, since 0.6 s is shorter than a lifetime, and the wide cone makes different
  // seeds show clearly in the positions.
  auto run = [](uint64_t engineSeed, uint64_t systemSeed) {
    Engine e{EngineConfig{.seed = engineSeed}};
    auto upd = ParticleSystemsUpdate::Install(e);
    ParticleSettings s = Fountain();
    s.seed = systemSeed;
    s.spreadAngle = 60.f;
    auto& ps = e.CreateObject("E").Add<ParticleSystem>(s);
    e.RunFrames(30, test::kFrame);
    std::vector<Vec3> out;
    for (const Particle& p : ps.particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(run(1, 5), run(1, 5));
  EXPECT_EQ(run(1, 5), run(2, 5)) << "an own seed does not depend on the engine's";
  EXPECT_NE(run(1, 5), run(1, 6));
  EXPECT_EQ(run(3, 0), run(3, 0)) << "seed 0 follows the engine's seed";
  EXPECT_NE(run(3, 0), run(4, 0));
}

TEST_F(ParticleSystemTest, DisabledSystemIsFrozenAndLeavesTheUpdate) {
  auto& ps = emitter.Add<ParticleSystem>(Fountain());
  Run(10);
  EXPECT_EQ(particles->systemCount(), 1u);
  const std::size_t n = ps.particleCount();
  // Deactivating the object takes its system out of the update but keeps its particles, so the
  // count must match the one taken before.
  emitter.SetActive(false);
  Run(10);
  EXPECT_EQ(particles->systemCount(), 0u);
  EXPECT_EQ(ps.particleCount(), n);
  engine.Destroy(&emitter);
  Run(2);  // nothing steps a destroyed system
}

TEST_F(ParticleSystemTest, InspectShowsCountAndRate) {
  auto& ps = emitter.Add<ParticleSystem>(Fountain());
  Run(10);
  Inspection in;
  ps.Inspect(in);
  // Asking for a type other than the stored one throws, so these lines also pin the reported
  // types: a 64-bit integer, a double and a bool.
  EXPECT_EQ(std::get<int64_t>(*in.Find("particleCount")), static_cast<int64_t>(ps.particleCount()));
  EXPECT_EQ(std::get<double>(*in.Find("emissionRate")), 50.0);
  EXPECT_EQ(std::get<bool>(*in.Find("emitting")), true);
}

}  // namespace
}  // namespace pc
