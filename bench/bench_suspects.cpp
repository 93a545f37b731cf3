// Suspects on foot: one 60 Hz engine frame with N suspects running their routes on the
// navigation mesh, each an eleven-bone kinematic ragdoll following its root in the physics
// world; and the same with some of them fallen (dynamic, jointed bones on the ground).
//
// The street: a 200 x 200 m walkable plane on a solid slab, with a 4 x 4 grid of 20 m
// buildings cut out of the mesh; every suspect has its own route of five waypoints.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavSurface.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/dispatch/onfoot/KarakterHareket.hpp"
#include "game/dispatch/onfoot/SuspectRagdoll.hpp"

namespace {

using namespace pc;

constexpr float kSize = 200.f;
constexpr double kFrame = 1.0 / 60.0;

struct Street {
  MemoryStore store;
  Engine engine{EngineConfig{.seed = 11}};
  PhysicsWorld physics;
  NavMesh nav;
  std::unique_ptr<AnimationSystem> animation;
  std::vector<KarakterHareket*> suspects;

  explicit Street(int count, bool ragdolls = true) {
    log::SetEchoToStderr(false);
    engine.SetStore(&store);
    physics.Install(engine);
    nav.Install(engine);
    animation = AnimationSystem::Install(engine);
    engine.CreateObject("Ground").Add<NavSurface>().SetPlane({kSize, kSize});
    SceneObject& slab = engine.CreateObject("Slab");
    slab.SetPosition({0.f, -0.5f, 0.f});
    slab.Add<BoxCollider>(Vec3(kSize, 1.f, kSize));
    for (int bx = 0; bx < 4; ++bx)
      for (int bz = 0; bz < 4; ++bz) {
        SceneObject& b = engine.CreateObject("Bina");
        b.SetPosition(
            {-75.f + 50.f * static_cast<float>(bx), 10.f, -75.f + 50.f * static_cast<float>(bz)});
        b.Add<NavObstacle>(Vec3(20.f, 20.f, 20.f));
        b.Add<BoxCollider>(Vec3(20.f, 20.f, 20.f));
      }
    nav.Build();

    Random rng(3);
    auto streetPoint = [&] {
      for (;;) {
        const Vec3 p(rng.Range(-90.f, 90.f), 0.f, rng.Range(-90.f, 90.f));
        Vec3 out;
        if (nav.SamplePosition(p, 0.5f, out)) return out;
      }
    };
    for (int i = 0; i < count; ++i) {
      SceneObject& route = engine.CreateObject("Route" + std::to_string(i));
      for (int w = 0; w < 5; ++w) engine.CreateObject("W", &route).SetPosition(streetPoint());
      Ref<SceneObject> routeRef = &route;
      KarakterHareket* made = nullptr;
      auto configure = [&made, routeRef](SceneObject&, KarakterHareket& k) {
        k.waypointsContainer = routeRef;
        made = &k;
      };
      const ObjectTemplate t =
          ragdolls ? SuspectOnFootTemplate("Suspect", configure)
                   : ObjectTemplate{"Suspect", [&](SceneObject& root) {
                                      root.Add<Animator>(SuspectAnimatorController());
                                      root.Add<NavAgent>(0);
                                      configure(root, root.Add<KarakterHareket>());
                                    }};
      engine.Instantiate(t, streetPoint(), QuatIdentity());
      suspects.push_back(made);
    }
    engine.RunFrames(60, kFrame);  // started, warmed up, paths found, everyone running
  }
};

// Args: suspects, with ragdolls (0: the same suspects without bones, for comparison).
void BM_SuspectsRunning(benchmark::State& state) {
  Street street(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) street.engine.Frame(kFrame);
  state.counters["bodies"] = static_cast<double>(street.engine.FindAll<Rigidbody>().size());
  state.counters["agents"] = static_cast<double>(street.nav.agentCount());
}
BENCHMARK(BM_SuspectsRunning)->Args({100, 1})->Args({100, 0})->Unit(benchmark::kMicrosecond);

// Args: suspects, of which fallen. Measured within the 8 s before the fallen are removed.
void BM_SuspectsSomeFallen(benchmark::State& state) {
  Street street(static_cast<int>(state.range(0)));
  for (int i = 0; i < state.range(1); ++i) {
    KarakterHareket* k = street.suspects[static_cast<std::size_t>(i)];
    k->EnableRagdoll(k->object().position() + Vec3(0.f, 1.f, 0.f), Vec3(0.f, 0.f, 4.f));
  }
  street.engine.RunFrames(30, kFrame);  // falling
  for (auto _ : state) street.engine.Frame(kFrame);
}
BENCHMARK(BM_SuspectsSomeFallen)
    ->Args({100, 25})
    ->Args({100, 100})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
