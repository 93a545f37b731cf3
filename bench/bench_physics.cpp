// Physics cost of one fixed step in a busy street: 500 dynamic bodies (boxes and balls:
// cones, bins, crates, debris) on the ground between 100 static buildings, and 50 traffic
// cars, kinematic bodies carrying a trigger volume, driven through them by setting their
// position each step, the way the traffic moves.
//
// One benchmark iteration is one engine frame of 0.02 s, which is exactly one fixed step:
// the physics world's sync, the Bullet step, the write-back and the trigger and contact
// callbacks. Args: whether every body is kept awake (0: they settle and sleep as in play;
// 1: each gets a fresh shove every step, the worst case of a pile-up everywhere).
// Judged by: the time per iteration of arg 0 (bodies settling as in play), a share of the
// 2 ms a whole gameplay frame may take; arg 1 is the worst case, for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/systems/InstallSystems.hpp"

namespace {

using namespace pc;

constexpr int kBodies = 500;
constexpr int kTraffic = 50;
constexpr int kBuildings = 100;
constexpr float kStreet = 200.f;  // m, side of the square the bodies lie in

// Counts the callbacks its object receives, so that delivery has a real receiver.
class EventCounter final : public Component {
 public:
  PC_COMPONENT(EventCounter)
  long long events = 0;
  void OnTriggerEnter(const TriggerEvent&) override { ++events; }
  void OnTriggerExit(const TriggerEvent&) override { ++events; }
  void OnContact(const ContactEvent&) override { ++events; }
};

struct Street {
  Engine engine;
  pc::EngineSystemSet systems = pc::InstallEngineSystems(engine, {.systems = pc::kPhysicsSystem});
  PhysicsWorld& world = *systems.physics;  // destroyed before the engine
  std::vector<Rigidbody*> bodies;
  std::vector<SceneObject*> cars;
  std::vector<float> carSpeed;
  std::vector<EventCounter*> counters;
  Random rng{11};

  Street() {
    SceneObject& ground = engine.CreateObject("Ground");
    ground.SetPosition({0.f, -0.5f, 0.f});
    ground.Add<BoxCollider>(Vec3(2.f * kStreet, 1.f, 2.f * kStreet));
    for (int i = 0; i < kBuildings; ++i) {
      SceneObject& b = engine.CreateObject("Bina");
      const int column = i % 10, row = i / 10;  // a 10 x 10 grid, 20 m apart
      const float x = -kStreet * 0.5f + 20.f * static_cast<float>(column) + 5.f;
      const float z = -kStreet * 0.5f + 20.f * static_cast<float>(row) + 15.f;
      b.SetPosition({x, 5.f, z});
      b.Add<BoxCollider>(Vec3(6.f, 10.f, 6.f));
    }
    for (int i = 0; i < kBodies; ++i) {
      SceneObject& o = engine.CreateObject("Prop" + std::to_string(i));
      o.SetPosition({rng.Range(-kStreet * 0.5f, kStreet * 0.5f), 0.3f + rng.Range(0.f, 2.f),
                     rng.Range(-kStreet * 0.5f, kStreet * 0.5f)});
      auto& body = o.Add<Rigidbody>(rng.Range(2.f, 40.f));
      if (i % 2)
        o.Add<SphereCollider>(0.3f);
      else
        o.Add<BoxCollider>(Vec3(0.6f, 0.8f, 0.6f));
      if (i % 10 == 0) counters.push_back(&o.Add<EventCounter>());
      bodies.push_back(&body);
    }
    for (int i = 0; i < kTraffic; ++i) {
      SceneObject& car = engine.CreateObject("BotCar" + std::to_string(i));
      // Lanes along X through the rows of props, between the buildings.
      const float z = -kStreet * 0.5f + 4.f * static_cast<float>(i);
      car.SetPosition({rng.Range(-kStreet * 0.5f, kStreet * 0.5f), 1.f, z});
      car.Add<Rigidbody>(1200.f).SetKinematic(true);
      car.Add<BoxCollider>(Vec3(2.f, 1.5f, 4.f)).SetTrigger(true);
      counters.push_back(&car.Add<EventCounter>());
      cars.push_back(&car);
      carSpeed.push_back(rng.Range(8.f, 14.f));
    }
  }

  void Drive(float dt) {
    for (std::size_t i = 0; i < cars.size(); ++i) {
      Vec3 p = cars[i]->position();
      p.x += carSpeed[i] * dt;
      if (p.x > kStreet * 0.5f) p.x -= kStreet;  // round the block again
      cars[i]->SetPosition(p);
    }
  }

  void Shove() {
    for (Rigidbody* b : bodies)
      b->SetVelocity({rng.Range(-3.f, 3.f), rng.Range(0.f, 1.f), rng.Range(-3.f, 3.f)});
  }

  long long Events() const {
    long long n = 0;
    for (const EventCounter* c : counters) n += c->events;
    return n;
  }
};

void BM_PhysicsStep500Bodies50Triggers(benchmark::State& state) {
  log::SetEchoToStderr(false);
  const bool awake = state.range(0) != 0;
  Street street;
  constexpr double kDt = 0.02;
  // Two seconds of play: props dropped, tumbled and (unless shoved) mostly settled.
  for (int i = 0; i < 100; ++i) {
    if (awake) street.Shove();
    street.Drive(static_cast<float>(kDt));
    street.engine.Frame(kDt);
  }
  const long long before = street.Events();
  const uint64_t stepsBefore = street.world.stepCount();
  for (auto _ : state) {
    if (awake) street.Shove();
    street.Drive(static_cast<float>(kDt));
    street.engine.Frame(kDt);
  }
  const double steps = static_cast<double>(street.world.stepCount() - stepsBefore);
  if (steps != static_cast<double>(state.iterations()))
    state.SkipWithError("a frame was not exactly one physics step");
  int sleeping = 0;
  for (const Rigidbody* b : street.bodies) sleeping += b->IsSleeping();
  state.counters["sleeping"] = sleeping;
  state.counters["events/step"] = static_cast<double>(street.Events() - before) / steps;
}
BENCHMARK(BM_PhysicsStep500Bodies50Triggers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
