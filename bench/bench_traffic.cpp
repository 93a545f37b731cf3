// Traffic: what the city's traffic cars cost per frame.
//
//   BM_TrafficCars   2,000 traffic cars, all active, on 500 square loops (71 m a side, four
//                    cars a loop, as the city's blocks have), each car as the city builds it
//                    less its look: a kinematic body tagged "BotCar" with its solid box, its
//                    trigger volume ahead, four wheel objects and Waypoints, on one static
//                    road slab under all the loops (as the city's ground). One frame is
//                    Engine::Frame at 0.02 s with the physics system installed: the cars'
//                    per-frame and physics steps, one Bullet step over 4,000 moving
//                    colliders, the trigger pairs' upkeep and their events. In the same run
//                    the same rule over flat arrays (the baseline): the same speed ramp,
//                    route, move, turn and wheel spin, and each car's look-ahead tested
//                    against the bodies near it through a uniform grid, with the same stop
//                    and drive on entries and exits. Blocks of 25 frames alternate between
//                    the two, so machine load falls on both alike. Counters: median_ms and
//                    p95_ms of the engine frame (goal: median at most 2 ms), flat_median_ms,
//                    per_car_us and flat_per_car_us, and "ratio", the engine's median over
//                    the baseline's (goal at most 1.2).
//   BM_OyunTraffic   the open-world gameplay frame without drawing ("Oyun" with its full
//                    content, as BM_OyunSimulation runs it) with the traffic on every loop
//                    and its activation running: median and 95th percentile over 600 frames
//                    at 1/60 s after a 120-frame warm-up (goal: median at most 1 ms), with
//                    how many traffic cars are on and in all.
//
// Run: cmake --build <dir> --target bench_traffic && <dir>/bench/bench_traffic
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "bench/FrameTimes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "game/city/Waypoints.hpp"
#include "game/core/Keys.hpp"
#include "runtime/EngineSystems.hpp"
#include "scenes/Scenes.hpp"

namespace {

using namespace pc;

constexpr int kCars = 2000;
constexpr int kCarsPerLoop = 4;
constexpr float kSide = 71.f;   // m: a city block's lane loop
constexpr float kPitch = 78.f;  // m between loop centres, as the blocks' pitch
constexpr float kDt = 0.02f;
constexpr int kBlock = 25;
constexpr int kMeasured = 600;  // frames of each kind
const Vec3 kCarSize{1.8f, 1.45f, 4.3f};
constexpr float kLookAhead = 4.5f;

struct Layout {
  std::vector<std::vector<Vec3>> loops;
  std::vector<int> loopOf;
  std::vector<Vec3> start;
  std::vector<int> next;
  std::vector<float> maxSpeed;
};

Layout MakeLayout() {
  Layout l;
  const int loops = kCars / kCarsPerLoop;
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
      l.next.push_back((k + 1) % 4);
      l.maxSpeed.push_back(9.f + static_cast<float>((i * 7 + k * 3) % 5));
    }
  }
  return l;
}

// --- Through the engine ---------------------------------------------------------------

struct EngineTraffic {
  Engine engine{EngineConfig{.seed = 3}};
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});

  explicit EngineTraffic(const Layout& l) {
    // The road: one static slab under every loop, its top at y = 0, as the city's ground.
    float extent = 0.f;
    for (const auto& loop : l.loops)
      for (const Vec3& p : loop) extent = std::max({extent, p.x, p.z});
    SceneObject& ground = engine.CreateObject("Ground");
    ground.SetPosition({extent * 0.5f, -0.5f, extent * 0.5f});
    ground.Add<BoxCollider>(Vec3(extent + 100.f, 1.f, extent + 100.f));
    std::vector<std::vector<Ref<SceneObject>>> routes;
    for (std::size_t i = 0; i < l.loops.size(); ++i) {
      SceneObject& r = engine.CreateObject("Route" + std::to_string(i));
      std::vector<Ref<SceneObject>> points;
      for (const Vec3& p : l.loops[i]) {
        SceneObject& wp = engine.CreateObject("WP", &r);
        wp.SetPosition(p);
        points.emplace_back(&wp);
      }
      routes.push_back(std::move(points));
    }
    for (std::size_t c = 0; c < l.start.size(); ++c) {
      SceneObject& car = engine.CreateObject("BotCar" + std::to_string(c));
      car.SetTag("BotCar");
      const auto& route = routes[static_cast<std::size_t>(l.loopOf[c])];
      const Vec3 goal = route[static_cast<std::size_t>(l.next[c])]->position();
      car.SetPositionAndRotation(l.start[c], LookRotation(Flatten(goal - l.start[c])));
      car.Add<Rigidbody>(1200.f).SetKinematic(true);
      car.Add<BoxCollider>(kCarSize, Vec3(0.f, kCarSize.y * 0.5f, 0.f));
      SceneObject& ahead = engine.CreateObject("Ahead", &car);
      ahead.SetLocalPosition({0.f, 1.f, kCarSize.z * 0.5f + kLookAhead * 0.5f});
      ahead.Add<BoxCollider>(Vec3(kCarSize.x * 0.8f, 1.2f, kLookAhead)).SetTrigger(true);
      Waypoints& w = car.Add<Waypoints>();
      w.waypoints = route;
      w.current = l.next[c];
      w.maxSpeed = l.maxSpeed[c];
      Ref<SceneObject>* wheels[] = {&w.teker1, &w.teker2, &w.teker3, &w.teker4};
      for (int i = 0; i < 4; ++i) {
        SceneObject& wheel = engine.CreateObject("Wheel", &car);
        wheel.SetLocalPosition({i % 2 ? 0.75f : -0.75f, 0.33f, i < 2 ? 1.3f : -1.3f});
        *wheels[i] = &wheel;
      }
    }
  }
  void Frame() { engine.Frame(kDt); }
  int Stopped() {
    int n = 0;
    for (Waypoints* w : engine.FindAll<Waypoints>()) n += w->hiz;
    return n;
  }
};

// --- The same rule over flat arrays -------------------------------------------------------

struct FlatTraffic {
  struct Car {
    Vec3 position;
    Quat rotation;
    float speed = 0.f, maxSpeed = 20.f;
    int loop = 0, current = 0;
    bool hiz = false, hizEvet = false, tekerYeni = false;
    Quat wheels[4];
  };
  std::vector<Car> cars;
  std::vector<std::vector<Vec3>> loops;
  std::vector<std::vector<int>> inside;  // bodies in each car's volume after the last step
  std::unordered_map<int64_t, std::vector<int>> grid;
  static constexpr float kCell = 16.f;

  explicit FlatTraffic(const Layout& l) : loops(l.loops) {
    for (std::size_t c = 0; c < l.start.size(); ++c) {
      Car car;
      car.position = l.start[c];
      const Vec3 goal =
          loops[static_cast<std::size_t>(l.loopOf[c])][static_cast<std::size_t>(l.next[c])];
      car.rotation = LookRotation(Flatten(goal - car.position));
      car.loop = l.loopOf[c];
      car.current = l.next[c];
      car.maxSpeed = l.maxSpeed[c];
      for (Quat& q : car.wheels) q = QuatIdentity();
      cars.push_back(car);
    }
    inside.resize(cars.size());
  }

  static int64_t Key(int x, int z) {
    return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z);
  }

  // The per-frame step of every car, as Waypoints' frame step.
  void Move(float dt) {
    for (Car& c : cars) {
      if (c.hiz)
        c.speed = std::max(c.speed - 25.f * dt, 0.f);
      else
        c.speed = std::min(c.speed + 2.f * dt, c.maxSpeed);
      const auto& loop = loops[static_cast<std::size_t>(c.loop)];
      if (glm::length(loop[static_cast<std::size_t>(c.current)] - c.position) < 1.5f)
        c.current = (c.current + 1) % static_cast<int>(loop.size());
      const Vec3 goal = loop[static_cast<std::size_t>(c.current)];
      c.position = MoveTowards(c.position, goal, c.speed * dt);
      Vec3 heading = goal - c.position;
      heading.y = 0.f;
      if (glm::dot(heading, heading) > 1e-8f)
        c.rotation = Lerp(c.rotation, LookRotation(heading), dt * 3.f);
      c.hiz = c.hizEvet;
    }
  }

  // The physics step: wheels, then each volume against the bodies near it, and the stop and
  // drive of the entries and exits.
  void Step(float dt) {
    const Quat spin = AngleAxis(250.f * dt, Right());
    for (Car& c : cars)
      if (!c.tekerYeni)
        for (Quat& q : c.wheels) q = q * spin;
    grid.clear();
    for (std::size_t i = 0; i < cars.size(); ++i) {
      const Vec3& p = cars[i].position;
      grid[Key(static_cast<int>(std::floor(p.x / kCell)),
               static_cast<int>(std::floor(p.z / kCell)))]
          .push_back(static_cast<int>(i));
    }
    std::vector<int> now;
    for (std::size_t i = 0; i < cars.size(); ++i) {
      Car& c = cars[i];
      const Vec3 fwd = c.rotation * Forward();
      const Vec3 right = c.rotation * Right();
      const Vec3 centre = c.position + fwd * (kCarSize.z * 0.5f + kLookAhead * 0.5f);
      const Vec2 half(kCarSize.x * 0.4f, kLookAhead * 0.5f);
      const int cx = static_cast<int>(std::floor(centre.x / kCell));
      const int cz = static_cast<int>(std::floor(centre.z / kCell));
      now.clear();
      for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz) {
          auto it = grid.find(Key(cx + dx, cz + dz));
          if (it == grid.end()) continue;
          for (int j : it->second) {
            if (static_cast<std::size_t>(j) == i) continue;
            if (Overlap(centre, right, fwd, half, cars[static_cast<std::size_t>(j)]))
              now.push_back(j);
          }
        }
      std::sort(now.begin(), now.end());
      std::vector<int>& before = inside[i];
      bool entered = false, left = false;
      for (int j : now) entered |= !std::binary_search(before.begin(), before.end(), j);
      for (int j : before) left |= !std::binary_search(now.begin(), now.end(), j);
      // Exits are delivered before entries, as a step's events are in pair order; the last
      // event wins.
      if (left) c.hizEvet = c.tekerYeni = false;
      if (entered) c.hizEvet = c.tekerYeni = true;
      before.assign(now.begin(), now.end());
    }
  }

  // The volume (an oriented rectangle) against another car's body, on the ground plane.
  static bool Overlap(const Vec3& centre, const Vec3& right, const Vec3& fwd, const Vec2& half,
                      const Car& o) {
    const Vec3 ofwd = o.rotation * Forward();
    const Vec3 oright = o.rotation * Right();
    const Vec2 ohalf(kCarSize.x * 0.5f, kCarSize.z * 0.5f);
    const Vec3 d = o.position - centre;
    for (const Vec3& axis : {right, fwd, oright, ofwd}) {
      const float ra =
          half.x * std::fabs(glm::dot(right, axis)) + half.y * std::fabs(glm::dot(fwd, axis));
      const float rb =
          ohalf.x * std::fabs(glm::dot(oright, axis)) + ohalf.y * std::fabs(glm::dot(ofwd, axis));
      if (std::fabs(glm::dot(d, axis)) > ra + rb) return false;
    }
    return true;
  }

  void Frame() {
    Step(kDt);  // the fixed step comes first in a frame, as in the engine
    Move(kDt);
  }
  int Stopped() const {
    int n = 0;
    for (const Car& c : cars) n += c.hiz;
    return n;
  }
};

void BM_TrafficCars(benchmark::State& state) {
  log::SetEchoToStderr(false);
  const Layout layout = MakeLayout();
  EngineTraffic engine(layout);
  FlatTraffic flat(layout);
  for (int i = 0; i < 50; ++i) {  // first steps, pairs found, everyone moving
    engine.Frame();
    flat.Frame();
  }
  const auto [e, f] = bench::TimeAgainstBaseline(
      state, kBlock, [&] { engine.Frame(); }, [&] { flat.Frame(); });
  state.counters["per_car_us"] = e * 1000.0 / kCars;
  state.counters["flat_per_car_us"] = f * 1000.0 / kCars;
  state.counters["cars"] = kCars;
  state.counters["stopped"] = engine.Stopped();
  state.counters["flat_stopped"] = flat.Stopped();
}
BENCHMARK(BM_TrafficCars)->Iterations(2 * kMeasured)->Unit(benchmark::kMicrosecond);

// --- The gameplay frame with traffic ----------------------------------------------------

void BM_OyunTraffic(benchmark::State& state) {
  log::SetEchoToStderr(false);
  MemoryStore store;
  Engine engine{EngineConfig{.seed = 7}};
  store.SetInt(keys::kStartGO, keys::kModeOpenWorld);
  engine.SetStore(&store);
  auto systems = std::make_unique<EngineSystems>(engine, EngineSystemsConfig{});
  RegisterScenes(engine);
  constexpr double kFrame = 1.0 / 60.0;
  engine.LoadScene("Oyun");
  engine.Frame(kFrame);
  if (engine.activeSceneName() != "Oyun") {
    state.SkipWithError("the scene Oyun did not load");
    return;
  }
  engine.RunFrames(120, kFrame);
  bench::FrameTimes times;
  for (auto _ : state) times.Time([&] { engine.Frame(kFrame); });
  times.Report(state);
  int on = 0, all = 0;
  for (Waypoints* w : engine.FindAll<Waypoints>(true)) {
    ++all;
    on += w->object().activeInHierarchy();
  }
  state.counters["traffic_on"] = on;
  state.counters["traffic"] = all;
  systems.reset();
}
BENCHMARK(BM_OyunTraffic)->Iterations(kMeasured)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
