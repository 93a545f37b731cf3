// The gameplay scene "Oyun" in open-world mode with its full content (the city, the
// thirteen patrol cars, the officer, the motorbike, the missions, the dispatch, the
// pedestrians, the HUD), run by the game's own engine systems as the game runs it.
//
//   BM_OyunSimulation   headless, nothing drawn: single Engine::Frame times at 1/60 s over
//                       600 frames after a 120-frame warm-up (median and 95th percentile,
//                       counters in ms; the goal is a median of at most 2 ms). Args 1 and
//                       2: a dispatch call accepted before the warm-up, so that a suspect
//                       flees (a man on foot, for whom the navigation mesh is built, or a
//                       car).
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
//   BM_OyunLoad         the mode button's path: "StartGO" stored, the scene loaded in the
//                       background with activation allowed at 0.9, up to the end of the
//                       first frame that runs the scene's components (their creation,
//                       start and first frame steps). Then the navigation mesh's build as
//                       the first suspect on foot asks for it, without and with a cache.
//
// Run: cmake --build <dir> --target bench_game && xvfb-run -a <dir>/bench/bench_game
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/FrameTimes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavAgent.hpp"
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
#include "game/dispatch/calls/Soygun.hpp"
#include "game/dispatch/onfoot/KarakterHareket.hpp"
#include "game/dispatch/vehicles/AICarController.hpp"
#include "game/vehicle/AracGenel.hpp"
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

// Arg: 0 no call yet (the first comes 15 to 30 s in), 1 a call accepted and a man on foot
// fleeing on the navigation mesh, 2 a call accepted and a suspect car fleeing.
void BM_OyunSimulation(benchmark::State& state) {
  OpenWorld game;
  game.LoadOyun();
  if (game.engine.activeSceneName() != "Oyun") {
    state.SkipWithError("the scene Oyun did not load");
    return;
  }
  const bool accepted = state.range(0) == 0   ? true
                        : state.range(0) == 1 ? game.AcceptCall<KarakterHareket>()
                                              : game.AcceptCall<AICarController>();
  if (!accepted) {
    state.SkipWithError("no dispatch call could be accepted in Oyun");
    return;
  }
  game.engine.RunFrames(kWarmUpFrames, kFrame);
  bench::FrameTimes times;
  for (auto _ : state) times.Time([&] { game.engine.Frame(kFrame); });
  times.Report(state);
  game.CountScene(state);
  state.counters["navmesh_built"] = game.systems->nav().built() ? 1 : 0;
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
BENCHMARK(BM_OyunDrawing)->Iterations(120)->Unit(benchmark::kMillisecond);

// Each iteration is a whole new game: its counters are of the last one, the times of all.
void BM_OyunLoad(benchmark::State& state) {
  const std::filesystem::path cache =
      std::filesystem::temp_directory_path() / ("pc_bench_navcache_" + std::to_string(getpid()));
  bench::FrameTimes load, navCold, navCached;
  int loadFrames = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(cache);
    EngineSystemsConfig config;
    config.navCacheDirectory = cache;
    OpenWorld game(config);
    game.engine.LoadScene("Garage");  // where the mode buttons are
    game.engine.Frame(kFrame);
    game.engine.Frame(kFrame);
    loadFrames = 0;
    load.Time([&] {
      game.store.SetInt(keys::kStartGO, keys::kModeOpenWorld);
      std::shared_ptr<SceneLoad> l = game.engine.LoadSceneAsync("Oyun");
      l->allowSceneActivation = false;
      while (!l->isDone()) {
        if (l->progress() >= 0.9f) l->allowSceneActivation = true;
        game.engine.Frame(kFrame);
        ++loadFrames;
      }
      game.engine.Frame(kFrame);  // the scene's starts and first frame steps
      ++loadFrames;
    });
    NavMesh& nav = game.systems->nav();
    navCold.Time([&] { nav.Build(); });
    nav.Invalidate();
    navCached.Time([&] { nav.Build(); });
    state.counters["nav_from_cache"] = nav.lastBuild().fromCache ? 1 : 0;
    state.counters["nav_polygons"] = nav.lastBuild().polygons;
    state.counters["nav_tiles"] = nav.lastBuild().tiles;
  }
  std::filesystem::remove_all(cache);
  state.counters["load_ms"] = load.Quantile(0.5);
  state.counters["load_frames"] = loadFrames;
  state.counters["nav_build_ms"] = navCold.Quantile(0.5);
  state.counters["nav_cached_ms"] = navCached.Quantile(0.5);
}
BENCHMARK(BM_OyunLoad)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
