// Cost of a save as the game makes one (a mission win: a few writes, then Save) on a real
// file in $TMPDIR (default /tmp), with per-save percentiles since a hitch matters more than
// the mean. The goal is p99 <= 2 ms.
//   build/dev/bench/bench_store [--benchmark_repetitions=3]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/store/SqliteStore.hpp"

namespace pc {
namespace {

namespace fs = std::filesystem;

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "pc-bench-store-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Nearest-rank percentile of sorted samples, p in (0, 1].
double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// state.range(0): keys already in the save, about what the game keeps (~100) and more.
void BM_SaveAfterFiveWrites(benchmark::State& state) {
  ScratchDir dir;
  if (dir.path().empty()) {
    state.SkipWithError("cannot create a scratch directory");
    return;
  }
  auto store = SqliteStore::Open(dir.path() / "save.db");
  for (int64_t i = 0; i < state.range(0); ++i) store->SetInt(fmt::format("key{}", i), 1);
  if (!store->Save()) {
    state.SkipWithError("the first save failed");
    return;
  }

  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  int32_t n = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ++n;
    store->SetInt("coin", n * 400);
    store->SetInt("Levels", n);
    store->SetInt("SavedReward", n % 500);
    store->SetFloat("GameVolume", static_cast<float>(n % 100) / 100.f);
    store->SetString("NextClaimTime",
                     fmt::format("2026-12-22 18:{:02}:{:02}", n / 60 % 60, n % 60));
    const bool saved = store->Save();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    micros.push_back(took.count() * 1e6);
    if (!saved) {
      state.SkipWithError("Save failed");
      break;
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = Percentile(micros, 0.50);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["p999_us"] = Percentile(micros, 0.999);
  state.counters["max_us"] = micros.empty() ? 0 : micros.back();
}
BENCHMARK(BM_SaveAfterFiveWrites)
    ->Arg(100)
    ->Arg(2000)
    ->Iterations(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Start-up cost: opening (inspecting and loading) a save of state.range(0) keys.
void BM_OpenExistingSave(benchmark::State& state) {
  ScratchDir dir;
  const fs::path file = dir.path() / "save.db";
  {
    auto store = SqliteStore::Open(file);
    for (int64_t i = 0; i < state.range(0); ++i) store->SetString(fmt::format("key{}", i), "value");
  }
  for (auto _ : state) {
    auto store = SqliteStore::Open(file);
    benchmark::DoNotOptimize(store->GetInt("key1"));
  }
}
BENCHMARK(BM_OpenExistingSave)->Arg(100)->Unit(benchmark::kMicrosecond);

struct QuietLog {
  QuietLog() { log::SetEchoToStderr(false); }
} quiet;

}  // namespace
}  // namespace pc

BENCHMARK_MAIN();
