// The fleeing suspect vehicle as a dispatch call spawns it: on a real navigation mesh built
// for cars, with a real Bullet patrol car tagged "Player" that comes after it, rams it and
// gets it arrested.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavSurface.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Tags.hpp"
#include "game/dispatch/vehicles/AICarController.hpp"
#include "game/dispatch/vehicles/CriminalCarAI.hpp"
#include "scenes/kit/FleeingSuspect.hpp"
#include "scenes/kit/Suspects.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

// The black car of the shipped looks, as content gives it: 14 m/s away from a police car
// closer than 35 m, 6 m/s otherwise.
SuspectVehicleLook Getaway() {
  SuspectVehicleLook l{{1.85f, 1.4f, 4.3f}, {0.1f, 0.1f, 0.12f, 1.f}, 14.f};
  l.driver = SuspectDriver::Flee;
  l.detectionRange = 35.f;
  l.cruiseSpeed = 6.f;
  return l;
}

NavMeshSettings CarMesh() {
  NavMeshSettings s;
  s.agentTypes = {NavAgentType::Car()};
  return s;
}

struct FleeWorld {
  MemoryStore store;
  Engine engine{EngineConfig{.seed = 3}};
  EngineSystemSet systems = InstallEngineSystems(
      engine, {.systems = kPhysicsSystem | kNavigationSystem, .navSettings = CarMesh()});
  SceneObject* suspect = nullptr;
  SceneObject* police = nullptr;

  FleeWorld() {
    log::SetEchoToStderr(false);
    engine.SetStore(&store);
    engine.CreateObject("Ground").Add<NavSurface>().SetPlane({300.f, 300.f});
    // The patrol car: a dynamic box without gravity (no road needed), driven by velocity.
    police = &engine.CreateObject("PoliceCar");
    police->SetTag(tags::kPlayer);
    police->SetPosition({-60.f, 0.7f, 0.f});
    police->Add<Rigidbody>(1400.f).SetUseGravity(false);
    police->Add<BoxCollider>(Vec3(2.f, 1.4f, 4.6f));
    engine.RunFrames(1, kDt);
    suspect = &engine.Instantiate(kit::FleeingSuspectVehicle("SuspectCar1", Getaway(), nullptr),
                                  Vec3(0.f), kit::FleeingVehicleRotation(90.f));
    suspect->SetActive(true);
  }
  void Step(int frames = 1) { engine.RunFrames(frames, kDt); }
  CriminalCarAI& driver() { return *suspect->Get<CriminalCarAI>(); }
  NavAgent& agent() { return *suspect->Get<NavAgent>(); }
  AICarController& health() { return *suspect->Get<AICarController>(); }
  // The patrol car heads for the suspect at `speed` for `frames` frames.
  void Chase(float speed, int frames) {
    for (int i = 0; i < frames; ++i) {
      const Vec3 to = Flatten(suspect->position() - police->position());
      const float d = glm::length(to);
      police->Get<Rigidbody>()->SetVelocity(d > 0.01f ? to / d * speed : Vec3(0.f));
      police->Get<Rigidbody>()->SetAngularVelocity(Vec3(0.f));
      Step();
    }
  }
};

TEST(FleeingSuspectTest, WaitsThenRunsFromTheApproachingPatrolCarAndSlowsDownOnceLeftBehind) {
  FleeWorld w;
  w.Step(50);
  ASSERT_TRUE(w.agent().isOnNavMesh());
  const Vec3 start = w.suspect->position();
  EXPECT_FALSE(w.driver().fleeing()) << "60 m away: out of its range";
  EXPECT_EQ(w.driver().watched(), w.police) << "found by its tag";
  EXPECT_LT(glm::distance(w.suspect->position(), start), 0.01f) << "it waits where it was put";

  // The patrol car comes on at 10 m/s; the suspect bolts, faster, once it is within 35 m.
  // In range after 2.5 s; 1.5 s later it is well on its way.
  w.Chase(10.f, 200);
  ASSERT_TRUE(w.driver().fleeing());
  EXPECT_FLOAT_EQ(w.agent().speed, 14.f);
  EXPECT_GT(w.suspect->position().x - start.x, 8.f) << "away from the patrol car, along +X";
  EXPECT_LT(std::abs(w.suspect->position().z - start.z), 0.5f) << "straight away";
  EXPECT_GT(glm::distance(w.suspect->position(), w.police->position()), 30.f)
      << "keeping ahead of a patrol car slower than it";
  // Upright on its wheels whatever its driver's pitch, heading the way it runs.
  const SceneObject* chassis = w.suspect->FindChild("Upright/Chassis");
  ASSERT_NE(chassis, nullptr);
  const Vec3 e = EulerAngles(chassis->rotation());
  EXPECT_NEAR(std::abs(DeltaAngle(e.x, 0.f)), 0.f, 0.5f);
  EXPECT_NEAR(std::abs(DeltaAngle(e.z, 0.f)), 0.f, 0.5f);
  EXPECT_LT(std::abs(DeltaAngle(e.y, 90.f)), 20.f);
  EXPECT_NEAR(chassis->position().y - w.suspect->position().y, 0.7f, 0.01f);
  const SceneObject* marker = w.suspect->FindChild("Marker");
  ASSERT_NE(marker, nullptr);
  EXPECT_NEAR(marker->position().y - w.suspect->position().y, 0.7f + 1.4f + 1.6f, 0.01f);
  EXPECT_LT(glm::length(Flatten(marker->position() - w.suspect->position())), 0.01f);

  // The patrol car gives up: the suspect drops to its cruising speed and finishes the
  // path it has, then stands.
  w.police->Get<Rigidbody>()->SetVelocity(Vec3(0.f));
  w.police->SetPosition({-400.f, 0.7f, 0.f});
  w.Step(2);
  EXPECT_FALSE(w.driver().fleeing());
  EXPECT_FLOAT_EQ(w.agent().speed, 6.f);
  const Vec3 last = w.agent().destination();
  w.Step(250);
  EXPECT_EQ(w.agent().destination(), last) << "no new destination while out of range";
  EXPECT_LT(glm::distance(w.suspect->position(), last), 1.f);
  EXPECT_LT(glm::length(w.agent().velocity()), 0.5f);
}

TEST(FleeingSuspectTest, RammingItLowersItsHealthToTheArrestWhichStopsItAndPays) {
  FleeWorld w;
  w.store.SetInt(keys::kCoin, 1000);
  w.Step(5);
  AICarController& h = w.health();
  float before = h.currentHealth();
  ASSERT_EQ(before, 100.f);
  int rams = 0;
  // Charge at 30 m/s from a few metres behind it, as often as it takes.
  for (int i = 0; i < 60 && !h.isDestroyed(); ++i) {
    const Vec3 back = Flatten(w.police->position() - w.suspect->position());
    const Vec3 dir = glm::length(back) > 0.1f ? glm::normalize(back) : Vec3(-1.f, 0.f, 0.f);
    w.police->SetPositionAndRotation(w.suspect->position() + dir * 7.f + Vec3(0.f, 0.7f, 0.f),
                                     LookRotation(-dir));
    w.Chase(30.f, 15);
    if (h.currentHealth() < before) {
      ++rams;
      EXPECT_GE(before - h.currentHealth(), 5.f - 1e-3f);
      before = h.currentHealth();
    }
  }
  ASSERT_TRUE(h.isDestroyed()) << "health left " << h.currentHealth();
  EXPECT_GE(rams, 1);
  EXPECT_EQ(h.currentHealth(), 0.f);
  EXPECT_EQ(w.suspect->FindChild("Marker"), nullptr) << "the marker goes at once";

  // Stopped dead a second after the last ram, though the patrol car is still on it.
  w.police->Get<Rigidbody>()->SetVelocity(Vec3(0.f));
  w.Step(60);
  EXPECT_FALSE(w.agent().enabled());
  const Vec3 stopped = w.suspect->position();
  w.Step(100);  // past the 3 s from the last ram to the reward
  EXPECT_EQ(w.suspect->position(), stopped);
  EXPECT_EQ(h.reward(), w.store.GetInt(keys::kCoin) - 1000);
  EXPECT_GE(h.reward(), 600);
  EXPECT_LE(h.reward(), 1400);

  Ref<SceneObject> gone = w.suspect;
  w.Step(250);
  EXPECT_FALSE(gone) << "removed at the end of its arrest";
}

}  // namespace
}  // namespace pc
