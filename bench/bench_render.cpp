// Frame cost of a city-sized scene: 2,000 boxes of varied colours and heights on a ground
// plane, a sun, a camera and 100 UI labels over it, drawn at 1280x720. Each iteration is
// one engine frame with the GPU work finished (glFinish), so the time is the whole frame;
// with the software rasteriser that includes the pixel work.
//
// Draws into a visible window when there is a display (run it under xvfb-run), else
// off-screen. Reports draw calls and triangles (3D pass plus the UI overlay, and each
// alone), mesh instances and the median frame time in milliseconds over 200 frames
// (counters), for each render quality: args (samples, render scale in percent); (4, 100)
// is the full quality, the baseline the others are judged against by median_frame_ms. The
// draw-call budget for such a scene is 200, labels included; the run fails when it is
// exceeded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/platform/Gl.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiRect.hpp"
#include "engine/ui/UiRenderer.hpp"

namespace {

constexpr int kBoxes = 2000;
constexpr int kLabels = 100;
constexpr int kDrawCallBudget = 200;

void BuildScene(pc::Engine& engine, pc::Renderer& renderer) {
  using namespace pc;
  auto& cam = engine.CreateObject("Camera");
  cam.SetPosition({0.f, 45.f, -70.f});
  cam.SetRotation(Euler(28.f, 0.f, 0.f));
  cam.Add<Camera>().farClip = 600.f;
  auto& sun = engine.CreateObject("Sun");
  sun.SetRotation(Euler(50.f, 30.f, 0.f));
  sun.Add<Light>(LightType::Directional);

  auto ground = MakeMaterial({0.35f, 0.36f, 0.34f, 1.f}, "ground");
  auto& g = engine.CreateObject("Ground");
  g.SetLocalScale({30.f, 1.f, 30.f});
  g.SetPosition({0.f, 0.f, 80.f});
  g.Add<MeshRenderer>(Primitives::Plane(), ground);

  // Four looks of building, one with lit windows; colours vary per box.
  auto windows = std::make_shared<Texture>(textures::BuildingWindows(4, 6, 3), "windows");
  std::vector<MaterialPtr> looks;
  for (int i = 0; i < 4; ++i) looks.push_back(MakeMaterial({1.f, 1.f, 1.f, 1.f}));
  looks[0]->texture = windows;
  looks[1]->specular = 0.6f;
  for (int i = 0; i < kBoxes; ++i) {
    const int x = i % 50, z = i / 50;
    auto& o = engine.CreateObject("Building");
    const float height = 2.f + static_cast<float>((i * 7919) % 13);
    o.SetPosition({(x - 25) * 4.f, height * 0.5f, z * 4.f});
    o.SetLocalScale({3.f, height, 3.f});
    o.Add<MeshRenderer>(
        Primitives::Box(), looks[static_cast<std::size_t>(i % 4)],
        Color{0.4f + 0.6f * ((i * 37) % 100) / 100.f, 0.4f + 0.6f * ((i * 59) % 100) / 100.f,
              0.4f + 0.6f * ((i * 83) % 100) / 100.f, 1.f});
  }
  renderer.settings().fog = {FogMode::Linear, {0.74f, 0.84f, 0.94f, 1.f}, 0.f, 150.f, 500.f};

  // Labels over the city, ten rows of ten, as street names and a HUD would be; Turkish
  // letters included so that their glyphs are in the atlas too.
  auto& canvasObject = engine.CreateObject("Canvas");
  canvasObject.Add<Canvas>();
  for (int i = 0; i < kLabels; ++i) {
    auto& o = engine.CreateObject("Label", &canvasObject);
    const float x = 96.f + 192.f * static_cast<float>(i % 10);
    const float y = 54.f + 108.f * static_cast<float>(i / 10);
    o.Add<UiRect>().Place(Vec2(0.f), Vec2(x, y), Vec2(180.f, 60.f));
    auto& t = o.Add<Text>(
        i % 2 ? "Sokak " + std::to_string(i) : "Çarşı İşgüzar " + std::to_string(i), 28.f);
    t.SetColor({1.f, 1.f, 1.f, 1.f});
  }
}

void BM_RenderCityGrid(benchmark::State& state) {
  pc::log::SetEchoToStderr(false);
  pc::WindowConfig wc;
  wc.width = 1280;
  wc.height = 720;
  wc.resizable = false;
  wc.highDpi = false;
  auto opened = pc::Window::Open(wc);
  if (!opened) {
    wc.offscreen = true;
    opened = pc::Window::Open(wc);
  }
  if (!opened) {
    state.SkipWithError(opened.error.c_str());
    return;
  }
  pc::Engine engine;
  opened.window->Install(engine);
  pc::EngineSystemSet systems =
      pc::InstallEngineSystems(engine, {.systems = pc::kInputSystem | pc::kEventSystem});
  pc::EventSystem& events = *systems.events;
  pc::Renderer renderer(*opened.window, {.msaaSamples = static_cast<int>(state.range(0)),
                                         .renderScalePercent = static_cast<int>(state.range(1))});
  renderer.Install(engine);
  pc::UiRenderer ui(events);
  ui.Attach(renderer);
  BuildScene(engine, renderer);
  for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60.0);  // uploads and shader warm-up
  glFinish();

  std::vector<double> frameMs, renderCpuMs;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    opened.window->PumpEvents();
    engine.Frame(1.0 / 60.0);
    opened.window->Present(0);
    glFinish();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    frameMs.push_back(s * 1e3);
    renderCpuMs.push_back(renderer.stats().cpuMilliseconds);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  const pc::RenderStats& st = renderer.stats();
  const pc::UiDrawStats& us = ui.stats();
  const int64_t drawCalls = st.drawCalls + us.drawCalls;
  state.counters["draw_calls"] = static_cast<double>(drawCalls);
  state.counters["triangles"] = static_cast<double>(st.triangles + us.triangles);
  state.counters["draw_calls_3d"] = static_cast<double>(st.drawCalls);
  state.counters["draw_calls_ui"] = static_cast<double>(us.drawCalls);
  state.counters["triangles_ui"] = static_cast<double>(us.triangles);
  state.counters["labels"] = kLabels;
  state.counters["visible_window"] = opened.window->offscreen() ? 0 : 1;
  state.counters["instances"] = static_cast<double>(st.instances);
  state.counters["median_frame_ms"] = median(frameMs);
  state.counters["median_render_cpu_ms"] = median(renderCpuMs);
  if (drawCalls > kDrawCallBudget) state.SkipWithError("over the draw-call budget of 200");
}
BENCHMARK(BM_RenderCityGrid)
    ->ArgNames({"samples", "scale"})
    ->Args({4, 100})
    ->Args({2, 100})
    ->Args({0, 100})
    ->Args({0, 75})
    ->Args({0, 50})
    ->Args({4, 75})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
