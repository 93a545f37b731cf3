// Costs of the engine core: per-frame dispatch against a bare loop, timed sequences.
// Judged by: BM_EngineFrameDispatch over BM_BareLoop (the same calls made by hand, the
// baseline in this binary) and the time per resumed sequence; neither has a fixed budget.
//   build/release/bench/bench_core   (or build/dev/bench/bench_core)
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"

namespace pc {
namespace {

constexpr int kCount = 10000;
constexpr float kDt = 1.f / 60.f;

// The small fixed piece of work: a damped spring pulling a point to the origin.
struct SpringState {
  float x = 1.f, y = 2.f, z = 3.f, vx = 0.f, vy = 0.f, vz = 0.f;
  void Work(float dt) {
    const float len = std::sqrt(x * x + y * y + z * z) + 1e-6f;
    const float k = 4.f / len;
    vx = (vx - k * x * dt) * 0.99f;
    vy = (vy - k * y * dt) * 0.99f;
    vz = (vz - k * z * dt) * 0.99f;
    x += vx * dt;
    y += vy * dt;
    z += vz * dt;
  }
};

struct Spring : Component {
  SpringState s;
  Spring() { UseSteps(kFrameStep); }
  void OnFrame() override { s.Work(kDt); }
};

// The same components, the same data, walked by a plain loop.
void BM_BareLoop(benchmark::State& state) {
  Engine engine;
  std::vector<Spring*> springs;
  for (int i = 0; i < kCount; ++i) springs.push_back(&engine.CreateObject("s").Add<Spring>());
  for (auto _ : state) {
    for (Spring* s : springs) s->s.Work(kDt);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BareLoop);

// A whole engine frame (with its fixed-step, sequence and deferred phases) dispatching the
// frame step of every component.
void BM_EngineFrameDispatch(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < kCount; ++i) engine.CreateObject("s").Add<Spring>();
  engine.Frame(kDt);  // first-frame steps out of the way
  for (auto _ : state) {
    engine.Frame(kDt);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_EngineFrameDispatch);

struct Waiter : Component {
  long resumes = 0;
  Sequence EveryFrame() {
    for (;;) {
      co_await NextFrame();
      ++resumes;
    }
  }
  Sequence Sleeper() { co_await WaitSeconds(1e9f); }
  Sequence Once() {
    co_await WaitSeconds(0.f);
    ++resumes;
  }
};

// Resume cost: 10,000 sequences each resumed once per frame.
void BM_SequenceResume(benchmark::State& state) {
  Engine engine;
  auto& w = engine.CreateObject("w").Add<Waiter>();
  for (int i = 0; i < kCount; ++i) w.StartSequence(w.EveryFrame());
  engine.Frame(kDt);
  for (auto _ : state) engine.Frame(kDt);
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequenceResume);

// Start, wait and resume: one short sequence per iteration, frames stepping it to its end.
void BM_SequenceStartWaitResume(benchmark::State& state) {
  Engine engine;
  auto& w = engine.CreateObject("w").Add<Waiter>();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) w.StartSequence(w.Once());
    engine.Frame(kDt);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SequenceStartWaitResume);

// An empty frame with and without 10,000 sequences waiting for a far time.
void BM_FrameWithPendingSequences(benchmark::State& state) {
  Engine engine;
  auto& w = engine.CreateObject("w").Add<Waiter>();
  for (int i = 0; i < state.range(0); ++i) w.StartSequence(w.Sleeper());
  engine.RunFrames(2, kDt);  // the waits have joined their heap
  for (auto _ : state) engine.Frame(kDt);
}
BENCHMARK(BM_FrameWithPendingSequences)->Arg(0)->Arg(kCount);

}  // namespace
}  // namespace pc

BENCHMARK_MAIN();
