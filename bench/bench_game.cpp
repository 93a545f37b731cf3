// The gameplay scene "Oyun" in open-world mode with its full content (the city, the
// thirteen patrol cars, the officer, the motorbike, the missions, the dispatch, the
// pedestrians, the HUD), run by the game's own engine systems as the game runs it.
//
//   BM_OyunSimulation   headless, nothing drawn, the officer at the wheel of his patrol car
//                       driving the lane loop round the station's block through the traffic
//                       it wakes (keys pressed as a player presses them), while a dispatch
//                       call is active: arg 1 a man on foot fleeing on the navigation mesh,
//                       arg 2 a suspect car fleeing; arg 0 the same drive with no call yet
//                       (the baseline of the ratio). Single Engine::Frame times at 1/60 s over
//                       600 frames after a 120-frame warm-up. Judged by `median_ms` (the
//                       budget: at most 2 ms); `ratio` is its median over arg 0's median
//                       (measured in the same run, with the same drive); `traffic_active`,
//                       `speed_kmh` and `distance_m` prove that the car drove among traffic.
//   BM_OyunEquipment    the same headless frame with the chosen car's whole equipment
//                       (three sirens, both lamp groups, the headlights at long range, the
//                       left indicator, the music radio, the police radio) switched on,
//                       against the frame with all of it off, in one game: blocks of 50
//                       frames alternate between the two states through the panel's own
//                       handlers, so machine load falls on both alike. "ratio" is the
//                       median frame with the equipment on over the median with it off.
//   BM_OyunDrawing      in a window (a visible one under Xvfb, off-screen without a
//                       display) at 1280x720: the draw calls and triangles of a frame after
//                       the 11 s fly-in (3D pass and UI overlay; the budget is 200 draw
//                       calls), and the whole frame's time with the GPU work finished.
//   BM_OyunLoad         the mode button's path on a fresh data directory (an empty cache):
//                       "StartGO" stored, the scene loaded in the background with
//                       activation allowed at 0.9, up to the end of the first frame that
//                       runs the scene's components (their creation, start and first frame
//                       steps, the navigation mesh's warm-up among them). `load_ms` is the
//                       game as shipped (the mesh read from the file the build made; the
//                       budget: at most 250 ms on two cores), `load_unbaked_ms` the same load
//                       without that file (the mesh built at the first frame), `ratio` the
//                       first over the second, both in each iteration. Then the mesh alone:
//                       `nav_build_ms` a real build from nothing (a mesh of its own, no file
//                       read or written), `nav_prebuilt_ms` read from the build's file,
//                       `nav_cached_ms` read from the player's cache.
//
// Run: cmake --build <dir> --target bench_game && xvfb-run -a <dir>/bench/bench_game
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/FrameTimes.hpp"
#include "engine/core/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavGeometry.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/platform/Gl.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/UiRenderer.hpp"
#include "engine/vehicle/CarController.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Tags.hpp"
#include "game/dispatch/calls/Soygun.hpp"
#include "game/dispatch/onfoot/KarakterHareket.hpp"
#include "game/dispatch/vehicles/AICarController.hpp"
#include "game/gameplay/action/KarakterTrigger.hpp"
#include "game/vehicle/AracGenel.hpp"
#include "game/vehicle/CarReset.hpp"
#include "runtime/ContentCheck.hpp"
#include "runtime/EngineSystems.hpp"
#include "scenes/Scenes.hpp"

namespace {

using namespace pc;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 600;
constexpr int kDrawCallBudget = 200;

// The game as Game puts it together, less the SQLite file and the device services: an
// in-memory store in open-world mode, the engine with every system, the scenes.
struct OpenWorld {
  MemoryStore store;
  Engine engine{EngineConfig{.seed = 7}};
  std::unique_ptr<EngineSystems> systems;  // goes before the engine

  explicit OpenWorld(const EngineSystemsConfig& config = {}) {
    log::SetEchoToStderr(false);
    store.SetInt(keys::kStartGO, keys::kModeOpenWorld);
    engine.SetStore(&store);
    systems = std::make_unique<EngineSystems>(engine, config);
    RegisterScenes(engine);
  }
  ~OpenWorld() { systems.reset(); }
  OpenWorld(const OpenWorld&) = delete;
  OpenWorld& operator=(const OpenWorld&) = delete;

  // Loads "Oyun" at once (the switch comes at the end of the first frame).
  void LoadOyun() {
    engine.LoadScene("Oyun");
    engine.Frame(kFrame);
  }
  // Accepts a dispatch call now, as the prompt's button does, and keeps the suspect when
  // it is of the kind asked for (KarakterHareket: on foot; AICarController: a car or a
  // truck); a suspect of the other kind is removed and the next call accepted.
  template <class Suspect>
  bool AcceptCall() {
    Soygun* soygun = engine.FindFirst<Soygun>();
    if (!soygun) return false;
    for (int i = 0; i < 32; ++i) {
      const std::size_t before = engine.activeScene().roots().size();
      soygun->Kabulet();
      const auto& roots = engine.activeScene().roots();
      if (roots.size() == before) return false;  // the call made no copy
      SceneObject& copy = *roots.back();
      if (copy.Get<Suspect>()) return true;
      engine.Destroy(&copy);
      engine.Frame(kFrame);
    }
    return false;
  }

  void CountScene(benchmark::State& state) {
    std::size_t objects = 0;
    for (const auto& r : engine.persistentScene().roots()) objects += Count(*r);
    for (const auto& r : engine.activeScene().roots()) objects += Count(*r);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["bodies"] = static_cast<double>(engine.FindAll<Rigidbody>().size());
    state.counters["colliders"] = static_cast<double>(engine.FindAll<Collider>().size());
    state.counters["agents"] = static_cast<double>(systems->nav().agentCount());
    state.counters["frame_steps"] = static_cast<double>(engine.frameStepCount());
  }
  static std::size_t Count(const SceneObject& o) {
    std::size_t n = 1;
    for (const auto& c : o.children()) n += Count(*c);
    return n;
  }
};

// The player at the wheel, as a player drives: the GET IN button's handler, then the arrow
// keys through the input feed, steering for the next waypoint of the lane loop nearest the
// car (the loop round the station's block, driven the traffic's way) and keeping to about
// 35 km/h, slower round the corners; backing off when something holds the car.
class Driver {
 public:
  explicit Driver(OpenWorld& game) : game_(game) {}

  bool Board() {
    auto* reset = game_.engine.FindFirst<CarReset>();
    if (!reset) return false;
    car_ = &reset->object();
    body_ = car_->Get<Rigidbody>();
    for (KarakterTrigger* k : game_.engine.FindAll<KarakterTrigger>())
      if (k->hedefArac.get() == car_) k->DurumDegistir();
    // The lane loop with the waypoint nearest the car; the drive starts at that waypoint.
    float best = 1e9f;
    for (const Ref<SceneObject>& lane : reset->lanes) {
      if (!lane) continue;
      const auto& wps = lane->children();
      for (std::size_t i = 0; i < wps.size(); ++i) {
        const float d = Flat(wps[i]->position() - car_->position());
        if (d < best) {
          best = d;
          lane_.clear();
          for (const auto& w : wps) lane_.push_back(w->position());
          next_ = i;
        }
      }
    }
    feed_ = game_.engine.service<InputFeed>();
    return body_ && feed_ && lane_.size() >= 3;
  }

  // Presses and releases the keys for this frame; call before Engine::Frame.
  void Steer() {
    // Aim 8 m ahead of the car's foot point on the lane's current side; the next side
    // once that point is 4 m short of the corner.
    const Vec3 p = car_->position();
    const Vec3 a = lane_[(next_ + lane_.size() - 1) % lane_.size()];
    Vec3 ab = lane_[next_] - a;
    ab.y = 0.f;
    const float sideLength = std::max(0.01f, Flat(ab));
    const Vec3 dir = ab / sideLength;
    const float along = std::clamp(glm::dot(p - a, dir), 0.f, sideLength);
    if (along > sideLength - 4.f) next_ = (next_ + 1) % lane_.size();
    Vec3 to = a + dir * std::min(sideLength, along + 8.f) - p;
    to.y = 0.f;
    const Vec3 fwd = car_->forward();
    const Vec3 right = car_->rotation() * Vec3(1.f, 0.f, 0.f);
    const float len = std::max(0.01f, Flat(to));
    const float side = glm::dot(to, right) / len;  // sine of the heading error
    const float ahead = glm::dot(to, fwd) / len;   // its cosine
    const float kmh = glm::length(body_->velocity()) * 3.6f;
    // Stuck against something (a parked van, a kerb post): back off for a second with the
    // wheel turned the other way, then drive on, as a player would.
    stuck_ = kmh < 3.f && reversing_ == 0 ? stuck_ + 1 : 0;
    if (stuck_ > 45) {
      reversing_ = 60;
      stuck_ = 0;
    }
    if (reversing_ > 0) {
      --reversing_;
      Hold("Up", false);
      Hold("Down", true);
      Hold("Left", side > 0.f);
      Hold("Right", side <= 0.f);
    } else {
      Hold("Left", side < -0.08f || (ahead < 0.f && side <= 0.f));
      Hold("Right", side > 0.08f || (ahead < 0.f && side > 0.f));
      const bool corner = ahead < 0.8f;
      Hold("Up", kmh < (corner ? 18.f : 35.f));
      Hold("Down", kmh > (corner ? 25.f : 45.f));
    }
    distance_ += glm::length(body_->velocity()) * static_cast<float>(kFrame);
    speedSum_ += kmh;
    ++samples_;
  }

  double meanKmh() const { return samples_ ? speedSum_ / samples_ : 0.0; }
  double distance() const { return distance_; }

 private:
  static float Flat(Vec3 v) {
    v.y = 0.f;
    return glm::length(v);
  }
  void Hold(const char* key, bool down) {
    bool& held = held_[key];
    if (held == down) return;
    held = down;
    if (down)
      feed_->KeyDown(key);
    else
      feed_->KeyUp(key);
  }

  OpenWorld& game_;
  SceneObject* car_ = nullptr;
  Rigidbody* body_ = nullptr;
  InputFeed* feed_ = nullptr;
  std::vector<Vec3> lane_;
  std::size_t next_ = 0;
  int stuck_ = 0;      // frames below 3 km/h while driving on
  int reversing_ = 0;  // frames left of backing off
  std::map<std::string, bool> held_;
  double distance_ = 0.0, speedSum_ = 0.0;
  int samples_ = 0;
};

// Traffic cars switched on now (the activation proxies wake those near the player's car).
int ActiveTraffic(const Engine& engine) {
  int n = 0;
  for (SceneObject* o : engine.FindAllWithTag(tags::kBotCar))
    if (o->activeInHierarchy()) ++n;
  return n;
}

// One drive of `frames` measured frames after the warm-up; `call` 0 none, 1 a man on foot
// fleeing, 2 a suspect car. False (with `error` set) when the scene could not be set up.
struct Drive {
  bench::FrameTimes times;
  double meanKmh = 0.0, distance = 0.0;
  int traffic = 0;  // the most traffic cars active at once
  bool suspect = false;
  std::string error;
};
Drive RunDrive(int call, int frames, benchmark::State* state) {
  Drive d;
  OpenWorld game;
  game.LoadOyun();
  if (game.engine.activeSceneName() != "Oyun") {
    d.error = "the scene Oyun did not load";
    return d;
  }
  // Past the 10 s fly-in, which holds the car, to the officer beside his car.
  game.engine.RunFrames(static_cast<int>(11.0 / kFrame), kFrame);
  const bool accepted = call == 0   ? true
                        : call == 1 ? game.AcceptCall<KarakterHareket>()
                                    : game.AcceptCall<AICarController>();
  if (!accepted) {
    d.error = "no dispatch call could be accepted in Oyun";
    return d;
  }
  Driver driver(game);
  if (!driver.Board()) {
    d.error = "the officer could not get into his car";
    return d;
  }
  for (int i = 0; i < kWarmUpFrames; ++i) {
    driver.Steer();
    game.engine.Frame(kFrame);
  }
  auto frame = [&] {
    driver.Steer();
    d.times.Time([&] { game.engine.Frame(kFrame); });
    d.traffic = std::max(d.traffic, ActiveTraffic(game.engine));
  };
  if (state) {
    for (auto _ : *state) frame();
  } else {
    for (int i = 0; i < frames; ++i) frame();
  }
  d.meanKmh = driver.meanKmh();
  d.distance = driver.distance();
  d.suspect = call == 1   ? game.engine.FindFirst<KarakterHareket>() != nullptr
              : call == 2 ? game.engine.FindFirst<AICarController>() != nullptr
                          : true;
  if (state) {
    game.CountScene(*state);
    state->counters["navmesh_built"] = game.systems->nav().built() ? 1 : 0;
  }
  return d;
}

// Arg: 0 the drive with no call yet (the baseline), 1 with a man on foot fleeing, 2 with a
// suspect car fleeing.
void BM_OyunSimulation(benchmark::State& state) {
  const int call = static_cast<int>(state.range(0));
  // The baseline first, in the same process and right before: its median is the ratio's
  // denominator (for arg 0 it is a second run of the same drive, about 1).
  const Drive baseline = RunDrive(0, kMeasuredFrames, nullptr);
  if (!baseline.error.empty()) {
    state.SkipWithError(baseline.error.c_str());
    return;
  }
  const Drive d = RunDrive(call, 0, &state);
  if (!d.error.empty()) {
    state.SkipWithError(d.error.c_str());
    return;
  }
  d.times.Report(state);
  const double base = baseline.times.Quantile(0.5);
  state.counters["baseline_median_ms"] = base;
  state.counters["ratio"] = base > 0 ? d.times.Quantile(0.5) / base : 0.0;
  state.counters["traffic_active"] = d.traffic;
  state.counters["speed_kmh"] = d.meanKmh;
  state.counters["distance_m"] = d.distance;
  state.counters["suspect_active"] = d.suspect ? 1 : 0;
  if (d.traffic == 0) state.SkipWithError("no traffic car was active during the drive");
  if (d.distance < 50.0) state.SkipWithError("the car did not drive");
}
// The open-world frame with the player sitting in his parked patrol car, no input, no call
// yet: 300 frames to settle and fall asleep, then 600 measured. Arg 0 (the baseline): the
// car casts its four suspension rays every step although its body sleeps, as Bullet's
// vehicle does; 1: it rests and casts none. Counters as BM_OyunSimulation's, and
// `rays_per_step`: suspension rays over the measured physics steps.
void BM_OyunParked(benchmark::State& state) {
  OpenWorld game;
  game.LoadOyun();
  CarController* car = nullptr;
  for (CarController* c : game.engine.FindAll<CarController>())
    if (c->enabled() && c->object().activeInHierarchy()) car = c;
  if (game.engine.activeSceneName() != "Oyun" || !car) {
    state.SkipWithError("the scene Oyun and its patrol car did not load");
    return;
  }
  car->SetRestWhenAsleep(state.range(0) != 0);
  game.engine.RunFrames(300, kFrame);
  const uint64_t rays = car->groundRaysCast();
  const uint64_t steps = game.systems->physics().stepCount();
  bench::FrameTimes times;
  for (auto _ : state) times.Time([&] { game.engine.Frame(kFrame); });
  times.Report(state);
  state.counters["rays_per_step"] =
      static_cast<double>(car->groundRaysCast() - rays) /
      static_cast<double>(std::max<uint64_t>(1, game.systems->physics().stepCount() - steps));
  state.counters["resting"] = car->resting() ? 1 : 0;
}
BENCHMARK(BM_OyunParked)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_OyunSimulation)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

// Drives every toggle of the panel to `on` through its handlers (what the HUD buttons call),
// reading each piece's own state first, so a second call with the same value changes nothing.
// Headlights "on" is the long-range step of the cycle. Returns whether every piece ended up
// in the state asked for.
bool SetEquipment(AracGenel& g, bool on) {
  if (g.siren2 != on) g.Siren1();
  if (g.siren3 != on) g.Siren2();
  if (g.siren4 != on) g.Siren3();
  if (g.siren != on) g.Lamp();
  if (g.lampOK != on) g.Lamp2();
  if (g.radioTelsiz != on) g.Radio();
  if (g.buton1Press == on) g.SinyalSolON();  // buton1Press is true while the indicator is off
  if (g.telsizSiren != on) g.Telsiz();
  // The cycle's next step: 0 dipped, 1 long range, 2 off; long range leaves it at 2.
  const int32_t wanted = on ? 2 : 0;
  for (int i = 0; i < 3 && g.lightState != wanted; ++i) g.Lights();
  const bool headlights = g.isiklar && g.isiklar->activeSelf();
  return g.siren2 == on && g.siren3 == on && g.siren4 == on && g.siren == on && g.lampOK == on &&
         g.radioTelsiz == on && g.buton1Press != on && g.telsizSiren == on && headlights == on &&
         g.lightState == wanted;
}

void BM_OyunEquipment(benchmark::State& state) {
  constexpr int kBlock = 50;
  OpenWorld game;
  game.LoadOyun();
  if (game.engine.activeSceneName() != "Oyun") {
    state.SkipWithError("the scene Oyun did not load");
    return;
  }
  game.engine.Frame(kFrame);  // the panel's start binds it to the chosen car
  AracGenel* panel = game.engine.FindFirst<AracGenel>();
  if (!panel) {
    state.SkipWithError("no equipment panel in Oyun");
    return;
  }
  if (!SetEquipment(*panel, true) || !SetEquipment(*panel, false)) {
    state.SkipWithError("the equipment did not switch as asked");
    return;
  }
  game.engine.RunFrames(kWarmUpFrames, kFrame);
  bench::FrameTimes off, on;
  int frame = 0;
  bool switchedOn = false;
  for (auto _ : state) {
    if (frame++ % kBlock == 0) {
      switchedOn = !switchedOn;
      if (!SetEquipment(*panel, switchedOn)) {
        state.SkipWithError("the equipment did not switch as asked");
        return;
      }
    }
    (switchedOn ? on : off).Time([&] { game.engine.Frame(kFrame); });
  }
  on.Report(state);  // median_ms, p95_ms, max_ms: the frame with everything on
  const double offMedian = off.Quantile(0.5);
  state.counters["off_median_ms"] = offMedian;
  state.counters["off_p95_ms"] = off.Quantile(0.95);
  state.counters["ratio"] = offMedian > 0 ? on.Quantile(0.5) / offMedian : 0.0;
  state.counters["ratio_p95"] =
      off.Quantile(0.95) > 0 ? on.Quantile(0.95) / off.Quantile(0.95) : 0.0;
}
BENCHMARK(BM_OyunEquipment)->Iterations(2 * kMeasuredFrames)->Unit(benchmark::kMicrosecond);

void BM_OyunDrawing(benchmark::State& state) {
  EngineSystemsConfig config;
  config.headlessScreenSize = {1280.f, 720.f};
  OpenWorld game(config);
  WindowConfig wc;
  wc.width = 1280;
  wc.height = 720;
  wc.resizable = false;
  wc.highDpi = false;
  wc.offscreen = std::getenv("DISPLAY") == nullptr;
  WindowOpenResult opened = Window::Open(wc);
  if (!opened && !wc.offscreen) {
    wc.offscreen = true;
    opened = Window::Open(wc);
  }
  if (!opened) {
    state.SkipWithError(opened.error.c_str());
    return;
  }
  const bool visible = !opened.window->offscreen();
  if (!game.systems->StartDrawing(std::move(opened.window))) {
    state.SkipWithError("the renderer's shaders did not compile");
    return;
  }
  // The render quality of the args (samples, render scale in percent); (4, 100), the
  // quality a GPU gets, is the baseline.
  game.systems->renderer()->SetQuality(
      {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
  Window& window = *game.systems->window();
  auto frame = [&] {
    window.PumpEvents();
    game.engine.Frame(kFrame);
    window.Present(0);
  };
  game.engine.LoadScene("Oyun");
  // Past the 10 s fly-in: the chase view of the officer beside the car, as the player
  // first plays.
  const int flyIn = static_cast<int>(11.0 / kFrame);
  for (int i = 0; i < flyIn; ++i) frame();
  glFinish();

  const RenderStats& st = game.systems->renderer()->stats();
  const UiDrawStats& us = game.systems->uiRenderer()->stats();
  bench::FrameTimes times, renderCpu;
  for (auto _ : state) {
    times.Time([&] {
      frame();
      glFinish();
    });
    renderCpu.Add(st.cpuMilliseconds);
  }
  times.Report(state);
  const int64_t drawCalls = st.drawCalls + us.drawCalls;
  state.counters["draw_calls"] = static_cast<double>(drawCalls);
  state.counters["draw_calls_3d"] = static_cast<double>(st.drawCalls);
  state.counters["draw_calls_ui"] = static_cast<double>(us.drawCalls);
  state.counters["triangles"] = static_cast<double>(st.triangles + us.triangles);
  state.counters["instances"] = static_cast<double>(st.instances);
  state.counters["culled"] = static_cast<double>(st.culled);
  state.counters["cameras"] = st.cameras;
  state.counters["render_cpu_ms"] = renderCpu.Quantile(0.5);
  state.counters["visible_window"] = visible ? 1 : 0;
  if (drawCalls > kDrawCallBudget) state.SkipWithError("over the draw-call budget of 200");
}
BENCHMARK(BM_OyunDrawing)
    ->ArgNames({"samples", "scale"})
    ->Args({4, 100})
    ->Args({2, 100})
    ->Args({0, 100})
    ->Args({0, 75})
    ->Args({0, 50})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

// The garage's mode button up to the end of the first frame that runs "Oyun" (see the top
// of the file), in a new game with an empty cache; `prebuilt`: the meshes the build made.
double TimeLoad(bool prebuilt, const std::filesystem::path& cache, int& loadFrames,
                NavBuildInfo* nav, std::unique_ptr<OpenWorld>* keep) {
  std::filesystem::remove_all(cache);
  EngineSystemsConfig config;
  config.navCacheDirectory = cache;
  if (prebuilt) config.navPrebuiltDirectories = PrebuiltNavDirectories(ContentDirectory());
  auto game = std::make_unique<OpenWorld>(config);
  game->engine.LoadScene("Garage");  // where the mode buttons are
  game->engine.Frame(kFrame);
  game->engine.Frame(kFrame);
  loadFrames = 0;
  bench::FrameTimes t;
  t.Time([&] {
    game->store.SetInt(keys::kStartGO, keys::kModeOpenWorld);
    std::shared_ptr<SceneLoad> l = game->engine.LoadSceneAsync("Oyun");
    l->allowSceneActivation = false;
    while (!l->isDone()) {
      if (l->progress() >= 0.9f) l->allowSceneActivation = true;
      game->engine.Frame(kFrame);
      ++loadFrames;
    }
    game->engine.Frame(kFrame);  // the scene's starts and first frame steps
    ++loadFrames;
  });
  if (nav) *nav = game->systems->nav().lastBuild();
  if (keep) *keep = std::move(game);
  return t.Quantile(0.5);
}

// Each iteration is two whole new games (with and without the build's meshes) and the
// mesh's three ways in; the counters are medians over the iterations.
void BM_OyunLoad(benchmark::State& state) {
  const std::filesystem::path cache =
      std::filesystem::temp_directory_path() / ("pc_bench_navcache_" + std::to_string(getpid()));
  bench::FrameTimes load, unbaked, ratio, navBuild, navPrebuilt, navCached;
  int loadFrames = 0;
  bool fromPrebuilt = true;
  NavBuildInfo info;
  for (auto _ : state) {
    std::unique_ptr<OpenWorld> game;
    const double withFile = TimeLoad(true, cache, loadFrames, &info, &game);
    load.Add(withFile);
    fromPrebuilt = fromPrebuilt && info.prebuilt;
    int frames = 0;
    const double without = TimeLoad(false, cache, frames, nullptr, nullptr);
    unbaked.Add(without);
    ratio.Add(without > 0 ? withFile / without : 0.0);

    // The mesh alone, from the scene as loaded: a build from nothing by a mesh of its own
    // (no file read or written), then the build's file, then the player's cache.
    const NavGeometry geometry = NavGeometry::FromScene(game->engine.activeScene());
    NavMesh fresh(GameNavSettings());
    navBuild.Time([&] { fresh.Build(geometry); });
    if (fresh.lastBuild().fromCache) {
      state.SkipWithError("the build from nothing read a file");
      return;
    }
    NavMeshSettings shipped = GameNavSettings();
    shipped.prebuiltDirectories = PrebuiltNavDirectories(ContentDirectory());
    NavMesh fromFile(shipped);
    navPrebuilt.Time([&] { fromFile.Build(geometry); });
    std::filesystem::remove_all(cache);
    NavMeshSettings cached = GameNavSettings();
    cached.cacheDirectory = cache;
    NavMesh writer(cached);
    writer.Build(geometry);  // writes the cache
    NavMesh reader(cached);
    navCached.Time([&] { reader.Build(geometry); });
    state.counters["nav_polygons"] = fresh.lastBuild().polygons;
    state.counters["nav_tiles"] = fresh.lastBuild().tiles;
  }
  std::filesystem::remove_all(cache);
  state.counters["load_ms"] = load.Quantile(0.5);
  state.counters["load_unbaked_ms"] = unbaked.Quantile(0.5);
  state.counters["ratio"] = ratio.Quantile(0.5);
  state.counters["load_frames"] = loadFrames;
  state.counters["nav_from_prebuilt"] = fromPrebuilt ? 1 : 0;
  state.counters["nav_build_ms"] = navBuild.Quantile(0.5);
  state.counters["nav_prebuilt_ms"] = navPrebuilt.Quantile(0.5);
  state.counters["nav_cached_ms"] = navCached.Quantile(0.5);
  if (!fromPrebuilt) state.SkipWithError("the scene did not load the build's navigation mesh");
}
BENCHMARK(BM_OyunLoad)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
