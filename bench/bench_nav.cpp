// Navigation costs: building the mesh of a 1 km x 1 km city grid (and loading it from the
// cache), and one 60 Hz crowd tick for 400 walking agents.
//
// The city: 100 m blocks; 12 m roads along every grid line; a 4 m sidewalk ring 15 cm up
// round each block; a building (an obstacle reaching 0.5 m onto the sidewalk) on each block.
// Judged by: BM_LoadCity1kmFromCache against BM_BuildCity1km (a load from the file, what a
// prebuilt mesh costs a start, over a build from nothing), and BM_CrowdTick's time per frame
// for 400 agents (the budget: 1 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavGeometry.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/systems/InstallSystems.hpp"

namespace {

using namespace pc;

constexpr float kBlock = 100.f;
constexpr float kRoad = 12.f;
constexpr float kSidewalk = 4.f;
constexpr float kKerb = 0.15f;
constexpr uint8_t kRoadArea = 2;
constexpr uint8_t kSidewalkArea = 3;

NavGeometry City(int blocks) {
  NavGeometry g;
  const float size = kBlock * static_cast<float>(blocks);
  const Mat4 id(1.f);
  for (int i = 0; i <= blocks; ++i) {
    const float at = kBlock * static_cast<float>(i);
    g.AddPlane(id, {at, 0.f, size * 0.5f}, {kRoad, size + kRoad}, kRoadArea);
    g.AddPlane(id, {size * 0.5f, 0.f, at}, {size + kRoad, kRoad}, kRoadArea);
  }
  const float inner = kBlock - kRoad;  // 88 m from kerb to kerb
  const float building = inner - 2.f * kSidewalk + 1.f;
  for (int bx = 0; bx < blocks; ++bx) {
    for (int bz = 0; bz < blocks; ++bz) {
      const Vec3 c(kBlock * (static_cast<float>(bx) + 0.5f), kKerb,
                   kBlock * (static_cast<float>(bz) + 0.5f));
      const float edge = inner * 0.5f - kSidewalk * 0.5f;
      g.AddPlane(id, c + Vec3(0, 0, edge), {inner, kSidewalk}, kSidewalkArea);
      g.AddPlane(id, c - Vec3(0, 0, edge), {inner, kSidewalk}, kSidewalkArea);
      g.AddPlane(id, c + Vec3(edge, 0, 0), {kSidewalk, inner - 2.f * kSidewalk}, kSidewalkArea);
      g.AddPlane(id, c - Vec3(edge, 0, 0), {kSidewalk, inner - 2.f * kSidewalk}, kSidewalkArea);
      g.AddObstacleBox(id, c + Vec3(0, 10.f, 0), {building, 20.f, building});
    }
  }
  return g;
}

NavMeshSettings Settings(bool withCars, int threads = 0) {
  NavMeshSettings s;
  if (withCars) s.agentTypes.push_back(NavAgentType::Car());
  s.threads = threads;
  return s;
}

// (b) Build from scratch. Args: threads (0 = all), with the car mesh, partition.
void BM_BuildCity1km(benchmark::State& state) {
  log::SetEchoToStderr(false);
  const NavGeometry city = City(10);
  NavMeshSettings s = Settings(state.range(1) != 0, static_cast<int>(state.range(0)));
  s.partition = static_cast<NavPartition>(state.range(2));
  NavBuildInfo info;
  for (auto _ : state) {
    NavMesh nav(s);
    info = nav.Build(city);
    benchmark::DoNotOptimize(info.polygons);
  }
  state.counters["tiles"] = info.tiles;
  state.counters["polygons"] = info.polygons;
}
BENCHMARK(BM_BuildCity1km)
    ->ArgsProduct({{0, 1}, {0, 1}, {static_cast<int>(NavPartition::Watershed)}})
    ->Args({0, 0, static_cast<int>(NavPartition::Monotone)})
    ->Args({1, 0, static_cast<int>(NavPartition::Monotone)})
    ->Args({0, 0, static_cast<int>(NavPartition::Layers)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// (b) The same city when the cache file is there.
void BM_LoadCity1kmFromCache(benchmark::State& state) {
  log::SetEchoToStderr(false);
  const NavGeometry city = City(10);
  NavMeshSettings s = Settings(state.range(0) != 0);
  s.cacheDirectory = std::filesystem::temp_directory_path() / "pc_bench_nav_cache";
  std::filesystem::remove_all(s.cacheDirectory);
  NavMesh warm(s);
  const std::filesystem::path file = warm.Build(city).cacheFile;
  bool allCached = true;
  for (auto _ : state) {
    NavMesh nav(s);
    allCached &= nav.Build(city).fromCache;
  }
  if (!allCached) state.SkipWithError("the cache was not used");
  state.counters["fileMB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  std::filesystem::remove_all(s.cacheDirectory);
}
BENCHMARK(BM_LoadCity1kmFromCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// (a) One 60 Hz engine frame with N agents criss-crossing a 3 x 3 block district, each
// sent somewhere new on arrival. Args: agents, avoidance quality, focus: 0 none (every
// agent steps every frame: the baseline), 1 the player standing at the district's centre
// (the crowd's level of detail: agents beyond NavMeshSettings::fullRateDistance step every
// farStepInterval-th frame). Counter `stepped`: agents moved per frame, on average.
void BM_CrowdTick(benchmark::State& state) {
  log::SetEchoToStderr(false);
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  EngineSystemSet systems =
      InstallEngineSystems(engine, {.systems = kNavigationSystem, .navSettings = Settings(false)});
  NavMesh& nav = *systems.nav;
  nav.Build(City(3));
  Random rng(7);
  const float size = 3.f * kBlock;
  auto randomPoint = [&] {
    for (;;) {
      Vec3 p(rng.Range(0.f, size), 0.f, rng.Range(0.f, size)), out;
      if (nav.SamplePosition(p, 2.f, out)) return out;
    }
  };
  std::vector<NavAgent*> agents;
  for (int i = 0; i < count; ++i) {
    auto& o = engine.CreateObject("Walker");
    o.SetPosition(randomPoint());
    NavAgent& a = o.Add<NavAgent>();
    a.speed = rng.Range(1.2f, 2.0f);
    a.avoidance = static_cast<NavAvoidance>(state.range(1));
    a.SetDestination(randomPoint());
    agents.push_back(&a);
  }
  if (state.range(2) != 0) {
    auto& player = engine.CreateObject("Player");
    player.SetPosition({size * 0.5f, 0.f, size * 0.5f});
    nav.SetFocus({Ref<SceneObject>(&player)});
  }
  engine.RunFrames(120, 1.0 / 60.0);  // paths found, everyone walking
  int64_t stepped = 0;
  for (auto _ : state) {
    engine.Frame(1.0 / 60.0);
    state.PauseTiming();
    stepped += nav.agentsSteppedLastFrame();
    for (NavAgent* a : agents) {
      const Vec3 d = a->object().position() - a->destination();
      if (d.x * d.x + d.z * d.z < 1.f) a->SetDestination(randomPoint());
    }
    state.ResumeTiming();
  }
  state.counters["us/agent"] = benchmark::Counter(
      static_cast<double>(count),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
  state.counters["stepped"] =
      static_cast<double>(stepped) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_CrowdTick)
    ->ArgsProduct({{100, 400},
                   {static_cast<int>(NavAvoidance::Low), static_cast<int>(NavAvoidance::Medium),
                    static_cast<int>(NavAvoidance::Good)},
                   {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
