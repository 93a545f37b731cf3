// Frame cost of a city-sized scene: 2,000 boxes of varied colours and heights on a ground
// plane, a sun and a camera, drawn off-screen at 1280x720. Each iteration is one engine
// frame with the GPU work finished (glFinish), so the time is the whole frame; with the
// software rasteriser used off-screen that includes the pixel work.
//
// Reports draw calls, triangles, mesh instances and the median frame time in
// milliseconds over 200 frames (counters), for no multisampling (arg 0) and 4x (arg 4).
// The draw-call budget for such a scene is 200; the run fails when it is exceeded.
//
// The UI's labels belong in this scene too: add them in BuildScene with
// Renderer::AddOverlay (the overlay runs after the 3D pass with the context current).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/platform/Gl.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/Renderer.hpp"

namespace {

constexpr int kBoxes = 2000;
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
    o.Add<MeshRenderer>(Primitives::Box(), looks[static_cast<std::size_t>(i % 4)],
                        Color{0.4f + 0.6f * ((i * 37) % 100) / 100.f, 0.4f + 0.6f * ((i * 59) % 100) / 100.f,
                              0.4f + 0.6f * ((i * 83) % 100) / 100.f, 1.f});
  }
  renderer.settings().fog = {FogMode::Linear, {0.74f, 0.84f, 0.94f, 1.f}, 0.f, 150.f, 500.f};
}

void BM_RenderCityGrid(benchmark::State& state) {
  pc::log::SetEchoToStderr(false);
  pc::WindowConfig wc;
  wc.offscreen = true;
  wc.width = 1280;
  wc.height = 720;
  auto opened = pc::Window::Open(wc);
  if (!opened) {
    state.SkipWithError(opened.error.c_str());
    return;
  }
  pc::Engine engine;
  opened.window->Install(engine);
  pc::Renderer renderer(*opened.window, {.msaaSamples = static_cast<int>(state.range(0))});
  renderer.Install(engine);
  BuildScene(engine, renderer);
  for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60.0);  // uploads and shader warm-up
  glFinish();

  std::vector<double> frameMs, renderCpuMs;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame(1.0 / 60.0);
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
  state.counters["draw_calls"] = static_cast<double>(st.drawCalls);
  state.counters["triangles"] = static_cast<double>(st.triangles);
  state.counters["instances"] = static_cast<double>(st.instances);
  state.counters["median_frame_ms"] = median(frameMs);
  state.counters["median_render_cpu_ms"] = median(renderCpuMs);
  if (st.drawCalls > kDrawCallBudget) state.SkipWithError("over the draw-call budget of 200");
}
BENCHMARK(BM_RenderCityGrid)->Arg(0)->Arg(4)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
