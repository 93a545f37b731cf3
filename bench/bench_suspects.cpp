// Suspects on foot: one 60 Hz engine frame with N suspects running their routes on the
// navigation mesh, each an eleven-bone kinematic ragdoll following its root in the physics
// world; and the same with some of them fallen (dynamic, jointed bones on the ground).
// Then the whole chase load: suspects on foot and suspect vehicles (cars and trucks, each
// a dynamic body with an AICarController driving a loop round a block) in one world.
//
// The street: a 200 x 200 m walkable plane on a solid slab, with a 4 x 4 grid of 20 m
// buildings ("Bina") cut out of the mesh; every suspect has its own route of five
// waypoints, every vehicle a loop of eight round one of the blocks.
//
// The BM_Chase case reports the median and 95th percentile of single frames (counters in
// ms) besides Google Benchmark's mean; the goal for 100 on foot and 50 vehicles is a median
// of at most 1.5 ms.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "bench/FrameTimes.hpp"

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
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/ui/Slider.hpp"
#include "game/dispatch/onfoot/KarakterHareket.hpp"
#include "game/dispatch/onfoot/SuspectRagdoll.hpp"
#include "game/dispatch/vehicles/AICarController.hpp"
#include "scenes/kit/Props.hpp"
#include "scenes/kit/Suspects.hpp"
#include "scenes/oyun/OyunProps.hpp"

namespace {

using namespace pc;

constexpr float kSize = 200.f;
constexpr double kFrame = 1.0 / 60.0;
constexpr float kBlockPitch = 50.f;  // m between block centres
constexpr float kBlockSize = 20.f;   // m, the buildings' footprint and height

float BlockCentre(int i) {
  return -75.f + kBlockPitch * static_cast<float>(i);
}

using kit::SuspectVehicle;
using kit::VehicleLook;

struct Street {
  MemoryStore store;
  Engine engine{EngineConfig{.seed = 11}};
  // Physics, navigation and animation, from the one installer.
  EngineSystemSet systems = InstallEngineSystems(
      engine, {.systems = kPhysicsSystem | kNavigationSystem | kAnimationSystem});
  PhysicsWorld& physics = *systems.physics;
  NavMesh& nav = *systems.nav;
  std::unique_ptr<AnimationSystem>& animation = systems.animation;
  std::vector<KarakterHareket*> suspects;

  std::vector<AICarController*> vehicles;

  explicit Street(int count, bool ragdolls = true, int vehicleCount = 0) {
    log::SetEchoToStderr(false);
    engine.SetStore(&store);
    engine.CreateObject("Ground").Add<NavSurface>().SetPlane({kSize, kSize});
    SceneObject& slab = engine.CreateObject("Slab");
    slab.SetPosition({0.f, -0.5f, 0.f});
    slab.Add<BoxCollider>(Vec3(kSize, 1.f, kSize));
    for (int bx = 0; bx < 4; ++bx)
      for (int bz = 0; bz < 4; ++bz) {
        SceneObject& b = engine.CreateObject("Bina");
        b.SetTag("Bina");
        b.SetPosition({BlockCentre(bx), kBlockSize * 0.5f, BlockCentre(bz)});
        b.Add<NavObstacle>(Vec3(kBlockSize));
        b.Add<BoxCollider>(Vec3(kBlockSize));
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
    AddVehicles(vehicleCount);
    engine.RunFrames(60, kFrame);  // started, warmed up, paths found, everyone running
  }

  // Vehicles spread over the sixteen block loops (clockwise at 17 m from the block's centre,
  // so that the loops of neighbouring blocks keep to their own side of the street), each
  // loop shared by up to four vehicles starting at different waypoints; every third a
  // truck. The patrol car stands parked in a corner, as the health bars' "Player".
  void AddVehicles(int count) {
    if (count <= 0) return;
    SceneObject& player = engine.CreateObject("PoliceCar");
    player.SetTag("Player");
    player.SetPosition({-95.f, 0.75f, -95.f});
    player.Add<BoxCollider>(Vec3(2.f, 1.5f, 4.f));
    const VehicleLook car{{1.9f, 1.4f, 4.5f}, {0.7f, 0.1f, 0.1f, 1.f}, 13.f};
    const VehicleLook truck{{2.5f, 3.2f, 8.f}, {0.2f, 0.35f, 0.6f, 1.f}, 10.f};
    constexpr int kLoops = 16, kPoints = 8;
    for (int i = 0; i < count; ++i) {
      const int loop = i % kLoops, lap = i / kLoops;
      const VehicleLook& look = i % 3 == 2 ? truck : car;
      const float cx = BlockCentre(loop / 4), cz = BlockCentre(loop % 4), r = 17.f;
      const float y = look.size.y * 0.5f + 0.05f;
      const Vec3 corners[kPoints] = {{cx - r, y, cz - r}, {cx - r, y, cz},     {cx - r, y, cz + r},
                                     {cx, y, cz + r},     {cx + r, y, cz + r}, {cx + r, y, cz},
                                     {cx + r, y, cz - r}, {cx, y, cz - r}};
      SceneObject& route = engine.CreateObject(fmt::format("VehicleRoute{}", i));
      std::vector<Ref<SceneObject>> wps;
      const int first = (lap * 2) % kPoints;  // a quarter of the loop apart
      for (int w = 0; w < kPoints; ++w) {
        SceneObject& p = engine.CreateObject(fmt::format("WP{}", w), &route);
        p.SetPosition(corners[(first + w) % kPoints]);
        wps.emplace_back(&p);
      }
      const Vec3 start = wps[0]->position(), next = wps[1]->position();
      SceneObject& v =
          engine.Instantiate(SuspectVehicle(fmt::format("SuspectVehicle{}", i), look, wps, nullptr),
                             start, LookRotation(next - start));
      vehicles.push_back(v.Get<AICarController>());
    }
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

// The whole chase load. Args: suspects on foot, suspect vehicles.
void BM_Chase(benchmark::State& state) {
  Street street(static_cast<int>(state.range(0)), true, static_cast<int>(state.range(1)));
  // Proof that the vehicles drive: the mean of their speeds (m/s) over the measured frames,
  // from the path each one covers (untimed).
  std::vector<Vec3> last;
  for (const AICarController* v : street.vehicles) last.push_back(v->object().position());
  double travelled = 0.0;
  bench::FrameTimes times;
  for (auto _ : state) {
    times.Time([&] { street.engine.Frame(kFrame); });
    for (std::size_t i = 0; i < last.size(); ++i) {
      const Vec3 p = street.vehicles[i]->object().position();
      travelled += glm::length(p - last[i]);
      last[i] = p;
    }
  }
  times.Report(state);
  if (!last.empty())
    state.counters["vehicleSpeed"] = travelled / static_cast<double>(last.size()) /
                                     (static_cast<double>(times.count()) * kFrame);
  state.counters["bodies"] = static_cast<double>(street.engine.FindAll<Rigidbody>().size());
  state.counters["agents"] = static_cast<double>(street.nav.agentCount());
  state.counters["vehicles"] = static_cast<double>(street.engine.FindAll<AICarController>().size());
}
BENCHMARK(BM_Chase)->Args({100, 50})->Args({0, 50})->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
