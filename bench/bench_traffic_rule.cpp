// The traffic rule alone: what a traffic car's per-frame rule costs through the engine, as
// the game writes it, against the same rule over flat arrays, in one run.
//
//   BM_TrafficRule/N/W   N traffic cars (2,000 and 10,000) on N/4 square loops (71 m a side,
//                        four cars a loop, as the city's blocks have). Both sides run the
//                        rule of a traffic car's frame: the speed ramp, the switch to the next
//                        route point inside 1.5 m, the step towards it bounded by speed x dt,
//                        and the blend of the rotation towards the flattened heading (a
//                        normalised linear blend by dt x 3). With W = 1 both sides also spin
//                        the four wheels each physics step (250 degrees a second); with W = 0
//                        the wheels are held (Waypoints::TekeriDurdur), the rule alone.
//
//     through the engine: the cars built as the city builds them, less their look and their
//       physics: "Traffic/Cars/BotCarN", each with its "Ahead" child, its "Look" child and
//       the four wheel pivots under it, and a Waypoints whose route is the four scene objects
//       "City/CarRoutes/Route_N/WPk". One frame is Engine::Frame at 0.02 s with no engine
//       system installed: every Waypoints' frame step (reading its route point's and its own
//       world pose, writing its pose with SetPositionAndRotation on a child object, through
//       the engine's MoveTowards, LookRotation and quaternion Lerp) and its physics step.
//     the baseline: the same rule over one array of plain structs (position, rotation,
//       speed, limits, route index, flags, wheel rotations) and one array of route points,
//       written with glm arithmetic only: the heading's rotation is a turn about the
//       vertical from its half-angle, with no engine call.
//
//   Blocks of 25 frames alternate between the two, so that the shared machine's load falls
//   on both alike. Counters: median_ms and p95_ms of the engine frame, flat_median_ms,
//   per_car_ns and flat_per_car_ns (the medians over the cars), and "ratio", the engine's
//   median over the baseline's (the figure judged: at most 1.2). "apart_m" and "turn_deg"
//   are the largest distance and angle between a car and its flat twin after the run: both
//   sides drove the same cars the same way.
//
// Run: cmake --build <dir> --target bench_traffic_rule &&
//      <dir>/bench/bench_traffic_rule --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "bench/FrameTimes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/city/Waypoints.hpp"

namespace {

using namespace pc;

constexpr int kCarsPerLoop = 4;
constexpr float kSide = 71.f;   // m: a city block's lane loop
constexpr float kPitch = 78.f;  // m between loop centres, as the blocks' pitch
constexpr float kDt = 0.02f;    // s: the frame, and the physics step with it
constexpr int kBlock = 25;
constexpr int kMeasured = 600;  // frames of each kind
constexpr int kWarmUp = 50;

// The city's tuning of a traffic car, as both sides use it.
constexpr float kHizArtis = 2.f;
constexpr float kWPradius = 1.5f;
constexpr float kDonusHizi = 3.f;

struct Layout {
  std::vector<std::vector<Vec3>> loops;
  std::vector<int> loopOf;
  std::vector<Vec3> start;
  std::vector<Vec3> heading;
  std::vector<int> next;
  std::vector<float> maxSpeed;
};

Layout MakeLayout(int cars) {
  Layout l;
  const int loops = cars / kCarsPerLoop;
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(loops))));
  const float h = kSide * 0.5f;
  for (int i = 0; i < loops; ++i) {
    const Vec3 c(kPitch * static_cast<float>(i % columns), 0.f,
                 kPitch * static_cast<float>(i / columns));
    l.loops.push_back(
        {c + Vec3(-h, 0.f, -h), c + Vec3(-h, 0.f, h), c + Vec3(h, 0.f, h), c + Vec3(h, 0.f, -h)});
    for (int k = 0; k < kCarsPerLoop; ++k) {
      // One car part-way along each side, so that they start spread and turn at different
      // moments.
      const Vec3 a = l.loops.back()[static_cast<std::size_t>(k)];
      const Vec3 b = l.loops.back()[static_cast<std::size_t>((k + 1) % 4)];
      l.loopOf.push_back(i);
      l.start.push_back(a + (b - a) * (0.2f + 0.15f * static_cast<float>(k)));
      l.heading.push_back(b - a);
      l.next.push_back((k + 1) % 4);
      l.maxSpeed.push_back(9.f + static_cast<float>((i * 7 + k * 3) % 5));
    }
  }
  return l;
}

// --- Through the engine, as the game writes it -----------------------------------------

struct EngineRule {
  Engine engine{EngineConfig{.seed = 3, .fixedDeltaTime = kDt}};
  std::vector<SceneObject*> cars;

  EngineRule(const Layout& l, bool wheels) {
    SceneObject& routesRoot = engine.CreateObject("CarRoutes", &engine.CreateObject("City"));
    std::vector<std::vector<Ref<SceneObject>>> routes;
    for (std::size_t i = 0; i < l.loops.size(); ++i) {
      SceneObject& r = engine.CreateObject("Route_" + std::to_string(i), &routesRoot);
      std::vector<Ref<SceneObject>> points;
      for (std::size_t k = 0; k < l.loops[i].size(); ++k) {
        SceneObject& wp = engine.CreateObject("WP" + std::to_string(k), &r);
        wp.SetPosition(l.loops[i][k]);
        points.emplace_back(&wp);
      }
      routes.push_back(std::move(points));
    }
    SceneObject& carsRoot = engine.CreateObject("Cars", &engine.CreateObject("Traffic"));
    for (std::size_t c = 0; c < l.start.size(); ++c) {
      SceneObject& car = engine.CreateObject("BotCar" + std::to_string(c), &carsRoot);
      car.SetTag("BotCar");
      car.SetPositionAndRotation(l.start[c], LookRotation(Flatten(l.heading[c])));
      engine.CreateObject("Ahead", &car).SetLocalPosition({0.f, 1.f, 4.4f});
      SceneObject& look = engine.CreateObject("Look", &car);
      engine.CreateObject("Body", &look);
      Waypoints& w = car.Add<Waypoints>();
      w.waypoints = routes[static_cast<std::size_t>(l.loopOf[c])];
      w.current = l.next[c];
      w.maxSpeed = l.maxSpeed[c];
      w.hizArtis = kHizArtis;
      w.WPradius = kWPradius;
      w.DonusHizi = kDonusHizi;
      Ref<SceneObject>* pivots[] = {&w.teker1, &w.teker2, &w.teker3, &w.teker4};
      for (int i = 0; i < 4; ++i) {
        SceneObject& wheel = engine.CreateObject(i % 2 ? "WheelRight" : "WheelLeft", &look);
        wheel.SetLocalPosition({i % 2 ? 0.74f : -0.74f, 0.33f, i < 2 ? 1.35f : -1.35f});
        *pivots[i] = &wheel;
      }
      if (!wheels) w.TekeriDurdur();
      cars.push_back(&car);
    }
  }
  void Frame() { engine.Frame(kDt); }
};

// --- The same rule over flat arrays --------------------------------------------------------

struct FlatRule {
  struct Car {
    Vec3 position;
    Quat rotation;
    float speed = 0.f, maxSpeed = 20.f;
    int firstPoint = 0, current = 0;
    bool hiz = false, hizEvet = false, tekerYeni = false;
    Quat wheels[4];
  };
  std::vector<Car> cars;
  std::vector<Vec3> points;  // every loop's four points, loop after loop

  FlatRule(const Layout& l, bool wheels) {
    for (const auto& loop : l.loops) points.insert(points.end(), loop.begin(), loop.end());
    for (std::size_t c = 0; c < l.start.size(); ++c) {
      Car car;
      car.position = l.start[c];
      car.rotation = Heading(l.heading[c]);
      car.maxSpeed = l.maxSpeed[c];
      car.firstPoint = l.loopOf[c] * kCarsPerLoop;
      car.current = l.next[c];
      car.tekerYeni = !wheels;
      for (Quat& q : car.wheels) q = Quat(1.f, 0.f, 0.f, 0.f);
      cars.push_back(car);
    }
  }

  // The turn about the vertical that faces Forward() along the ground direction (x, z),
  // from its half-angle: (1 + cos, sin) scaled, or (sin, 1 - cos) past a quarter turn
  // where the first loses precision.
  static Quat Heading(const Vec3& d) {
    const float h = std::sqrt(d.x * d.x + d.z * d.z);
    float w = d.z >= 0.f ? h + d.z : d.x;
    float y = d.z >= 0.f ? d.x : h - d.z;
    if (w < 0.f) w = -w, y = -y;
    const float k = 1.f / std::sqrt(w * w + y * y);
    return Quat(w * k, 0.f, y * k, 0.f);
  }

  void Step(float dt) {
    const float half = 0.5f * 250.f * dt * kDeg2Rad;
    const Quat spin(std::cos(half), std::sin(half), 0.f, 0.f);
    for (Car& c : cars)
      if (!c.tekerYeni)
        for (Quat& q : c.wheels) q = q * spin;
  }

  void Move(float dt) {
    const float blend = std::min(dt * kDonusHizi, 1.f);
    for (Car& c : cars) {
      c.speed = c.hiz ? std::max(c.speed - 25.f * dt, 0.f)
                      : std::min(c.speed + kHizArtis * dt, c.maxSpeed);
      Vec3 d = points[static_cast<std::size_t>(c.firstPoint + c.current)] - c.position;
      if (glm::dot(d, d) < kWPradius * kWPradius) c.current = (c.current + 1) % kCarsPerLoop;
      const Vec3 goal = points[static_cast<std::size_t>(c.firstPoint + c.current)];
      d = goal - c.position;
      const float len = std::sqrt(glm::dot(d, d));
      const float reach = c.speed * dt;
      c.position = len <= reach ? goal : c.position + d * (reach / len);
      d = goal - c.position;
      d.y = 0.f;
      if (glm::dot(d, d) > 1e-8f) {
        Quat to = Heading(d);
        const Quat& q = c.rotation;
        if (q.w * to.w + q.x * to.x + q.y * to.y + q.z * to.z < 0.f) to = -to;
        const Quat m(q.w + (to.w - q.w) * blend, q.x + (to.x - q.x) * blend,
                     q.y + (to.y - q.y) * blend, q.z + (to.z - q.z) * blend);
        c.rotation = m * (1.f / std::sqrt(m.w * m.w + m.x * m.x + m.y * m.y + m.z * m.z));
      }
      c.hiz = c.hizEvet;
    }
  }

  void Frame() {
    Step(kDt);  // the fixed step comes first in a frame, as in the engine
    Move(kDt);
  }
};

void BM_TrafficRule(benchmark::State& state) {
  log::SetEchoToStderr(false);
  const int n = static_cast<int>(state.range(0));
  const bool wheels = state.range(1) != 0;
  const Layout layout = MakeLayout(n);
  EngineRule engine(layout, wheels);
  FlatRule flat(layout, wheels);
  for (int i = 0; i < kWarmUp; ++i) {
    engine.Frame();
    flat.Frame();
  }
  const auto [e, f] = bench::TimeAgainstBaseline(
      state, kBlock, [&] { engine.Frame(); }, [&] { flat.Frame(); });
  state.counters["per_car_ns"] = e * 1e6 / n;
  state.counters["flat_per_car_ns"] = f * 1e6 / n;
  double apart = 0.0, turn = 0.0;
  for (std::size_t c = 0; c < flat.cars.size(); ++c) {
    const SceneObject& o = *engine.cars[c];
    apart = std::max(apart, static_cast<double>(glm::length(o.position() - flat.cars[c].position)));
    turn = std::max(turn, static_cast<double>(Angle(o.rotation(), flat.cars[c].rotation)));
  }
  state.counters["apart_m"] = apart;
  state.counters["turn_deg"] = turn;
  state.counters["cars"] = n;
}
BENCHMARK(BM_TrafficRule)
    ->ArgsProduct({{2000, 10000}, {0, 1}})
    ->ArgNames({"cars", "wheels"})
    ->Iterations(2 * kMeasured)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
