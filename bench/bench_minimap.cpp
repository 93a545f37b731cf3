// The corner minimap over the game's city (data/city/city.json).
//
//   BM_MinimapFrame     one frame of the minimap as the player drives: the Minimap's frame
//                       step (what he is in, the guidance's target, the route kept; it is
//                       worked out again only when he leaves it) and the MinimapView's paint
//                       of the roads, water, route, light dots and marks into a painter that
//                       only counts the shapes (the CPU side of drawing). The player drives
//                       1 m a frame round the route's first block, so he stays on it for a
//                       while, turns off it at a crossing and is routed anew: "routes" counts
//                       the computations over the run. Frame times as median_ms, p95_ms.
//   BM_RouteComputation one shortest way along the roads between two points of the city
//                       (snapped to the nearest road at both ends), 256 pairs drawn with a
//                       fixed seed over the city, the motorway and the far bank.
//
// Judged by: BM_MinimapFrame's median_ms (a share of the 2 ms gameplay frame) and
// BM_RouteComputation's time per route; compared between runs.
//
// Run: cmake --build <dir> --target bench_minimap && <dir>/bench/bench_minimap
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/FrameTimes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/city/CityMap.hpp"
#include "game/city/Minimap.hpp"

namespace {

using namespace pc;

constexpr double kFrame = 1.0 / 60.0;

class FixedTarget final : public Component, public CurrentTarget {
 public:
  Ref<SceneObject> target;
  SceneObject* currentTarget() const override { return target.get(); }
  Color currentTargetColor() const override { return {1.f, 0.84f, 0.25f, 1.f}; }
};

struct CountingPainter final : UiPainter {
  int64_t shapes = 0;
  void FillRect(const UiBox&, const Color&) override { ++shapes; }
  void Picture(const UiBox&, uint32_t, Vec2, Vec2, const Color&) override { ++shapes; }
  void Label(const UiBox&, std::string_view, float, TextAlign, bool, const Color&) override {
    ++shapes;
  }
  void Polyline(std::span<const Vec2> p, float, const Color&) override {
    shapes += static_cast<int64_t>(p.size());
  }
  void ConvexFill(std::span<const Vec2> p, const Color&) override {
    shapes += static_cast<int64_t>(p.size());
  }
  void Disc(Vec2, float, const Color&) override { ++shapes; }
};

void BM_MinimapFrame(benchmark::State& state) {
  log::SetEchoToStderr(false);
  const CityLayout layout = LoadCityLayout();
  MemoryStore store;
  Engine engine;
  engine.SetStore(&store);
  SceneObject& car = engine.CreateObject("PoliceCar1");
  SceneObject& seat = engine.CreateObject("Driver", &car);
  SceneObject& finish = engine.CreateObject("Finish");
  finish.SetPosition({layout.pitch() * 3.f, 0.f, layout.pitch() * 3.5f});
  FixedTarget& guidance = engine.CreateObject("Guidance").Add<FixedTarget>();
  guidance.target = &finish;
  SceneObject& root = engine.CreateObject("MinimapCanvas");
  Minimap& m = root.Add<Minimap>();
  m.city = std::make_shared<const CityMap>(BuildCityMap(layout));
  m.look = LoadMinimapLook();
  m.guidance = &guidance;
  m.follow = {{&car, &seat}};
  for (int i = 0; i <= layout.columns; ++i)
    for (int j = 0; j <= layout.rows; ++j)
      m.lights.push_back({Vec3(layout.pitch() * static_cast<float>(i), 0.f,
                               layout.pitch() * static_cast<float>(j)),
                          {},
                          {},
                          {}});
  SceneObject& map = engine.CreateObject("Map", &root);
  MinimapView& view = map.Add<MinimapView>();
  view.source = &m;
  m.map = &map;
  engine.RunFrames(1, kFrame);

  // Round the block south-west of the station's, 1 m a frame, in the right-hand lane.
  const float p = layout.pitch();
  const std::vector<Vec2> loop{{0.f, 0.f}, {p, 0.f}, {p, p}, {0.f, p}};
  float along = 0.f;
  const UiBox box{{400.f, 160.f}, {630.f, 390.f}};
  CountingPainter painter;
  bench::FrameTimes times;
  for (auto _ : state) {
    along += 1.f;
    const float s = std::fmod(along, 4.f * p);
    const auto leg = static_cast<std::size_t>(s / p);
    const Vec2 a = loop[leg], b = loop[(leg + 1) % 4];
    const Vec2 at = a + (b - a) * ((s - p * static_cast<float>(leg)) / p);
    car.SetPosition({at.x, 0.f, at.y});
    car.SetRotation(LookRotation({b.x - a.x, 0.f, b.y - a.y}));
    times.Time([&] {
      engine.Frame(kFrame);
      view.Paint(painter, PaintContext{box, 1.f, 0.0});
    });
  }
  times.Report(state);
  state.counters["routes"] = static_cast<double>(m.tracker()->computations());
  state.counters["shapes_per_frame"] =
      static_cast<double>(painter.shapes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MinimapFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond);

void BM_RouteComputation(benchmark::State& state) {
  log::SetEchoToStderr(false);
  const CityLayout layout = LoadCityLayout();
  const CityMap city = BuildCityMap(layout);
  Random rng(7);
  std::vector<std::pair<Vec2, Vec2>> pairs;
  const float west = MotorwayWestX(layout), east = RiverWestX(layout) + layout.riverWidth;
  const float south = MotorwayCentreZ(layout), north = layout.depth();
  for (int i = 0; i < 256; ++i)
    pairs.emplace_back(Vec2(rng.Range(west, east), rng.Range(south, north)),
                       Vec2(rng.Range(west, east), rng.Range(south, north)));
  RoadRoute route;
  std::size_t i = 0;
  int64_t found = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[i++ % pairs.size()];
    found += city.roads.Route(from, to, route) == RouteStatus::Found ? 1 : 0;
    benchmark::DoNotOptimize(route.length);
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.counters["nodes"] = static_cast<double>(city.roads.nodes().size());
  state.counters["edges"] = static_cast<double>(city.roads.edges().size());
}
BENCHMARK(BM_RouteComputation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
