// Cost of the number texts drawn every frame (score, speed, FPS) once the per-culture
// formatter is cached.
// Judged by: the time per text (Google Benchmark's column); no budget of its own, compared
// between runs (a HUD formats a few of them every frame).
#include <benchmark/benchmark.h>

#include "engine/core/Format.hpp"

namespace {

void BM_FormatGrouped(benchmark::State& state) {
  const pc::Culture culture(state.range(0) == 0 ? "en_US" : "tr_TR");
  long long value = 12500;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pc::FormatGrouped(value, culture));
    value += 37;
  }
}
BENCHMARK(BM_FormatGrouped)->Arg(0)->Arg(1);

void BM_FormatFixed(benchmark::State& state) {
  const pc::Culture culture("tr_TR");
  double value = 59.8;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pc::FormatFixed(value, 1, culture));
    value += 0.01;
  }
}
BENCHMARK(BM_FormatFixed);

void BM_TwoDigits(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pc::TwoDigits(value));
    value = (value + 1) % 60;
  }
}
BENCHMARK(BM_TwoDigits);

}  // namespace

BENCHMARK_MAIN();
