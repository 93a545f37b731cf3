// Cost of a save as the game makes one (a mission win: a few writes, then Save) on a real
// file in $TMPDIR (default /tmp), with per-save percentiles since a hitch matters more than
// the mean. The goal is p99 <= 2 ms, and for BM_WorstSave a max <= 2 ms.
//   build/dev/bench/bench_store [--benchmark_repetitions=3]
//   build/dev/bench/bench_store --benchmark_filter=WorstSave --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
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

// The writes of a mission win, then its Save. Returns Save's answer.
bool WinAMission(SqliteStore& store, int32_t n) {
  store.SetInt("coin", n * 400);
  store.SetInt("Levels", n);
  store.SetInt("SavedReward", n % 500);
  store.SetFloat("GameVolume", static_cast<float>(n % 100) / 100.f);
  store.SetString("NextClaimTime", fmt::format("2026-12-22 18:{:02}:{:02}", n / 60 % 60, n % 60));
  return store.Save();
}

// The longest time the calling thread spends in one save (writes and Save, as the game's
// components make them) over 5,000 saves on a save of 100 keys, for the store as the game
// runs it (checkpoints on the store's thread) against the baseline in the same run: the
// same store with SQLite's automatic checkpoint inside the Save that takes the log past
// 1000 pages, as it was before. Each iteration saves once on each store, in alternating
// order, so machine load falls on both alike. state.range(0) is the time between saves in
// microseconds: 1000 stands for a game saving at most once a frame (the thread sleeps
// meanwhile), 0 for saves back to back, which outrun any checkpoint thread and so also
// measure the wait at the log's bound (SqliteStore::kLogFramesBound).
// Counters (microseconds): max_us, p99_us, p50_us of the game's store; base_* the same of
// the baseline; ratio_max and ratio_p99 = game's / baseline's; over_2ms and base_over_2ms
// count the saves above 2 ms; rounds = checkpoint rounds the thread ran. The figure judged:
// max_us <= 2000 at 1000 us between saves.
void BM_WorstSave(benchmark::State& state) {
  ScratchDir dir;
  if (dir.path().empty()) {
    state.SkipWithError("cannot create a scratch directory");
    return;
  }
  auto game = SqliteStore::Open(dir.path() / "game.db", Checkpoints::InBackground);
  auto base = SqliteStore::Open(dir.path() / "base.db", Checkpoints::OnSave);
  for (SqliteStore* s : {game.get(), base.get()}) {
    for (int i = 0; i < 100; ++i) s->SetInt(fmt::format("key{}", i), i);
    if (!s->Save()) {
      state.SkipWithError("the first save failed");
      return;
    }
  }
  const auto gap = std::chrono::microseconds(state.range(0));
  std::vector<double> gameUs, baseUs;
  gameUs.reserve(static_cast<std::size_t>(state.max_iterations));
  baseUs.reserve(static_cast<std::size_t>(state.max_iterations));
  auto timed = [](SqliteStore& s, int32_t n, std::vector<double>& out) {
    const auto start = std::chrono::steady_clock::now();
    const bool saved = WinAMission(s, n);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    out.push_back(took.count() * 1e6);
    return saved;
  };
  int32_t n = 0;
  for (auto _ : state) {
    ++n;
    bool saved = true;
    if (n % 2 == 0) saved = timed(*base, n, baseUs) && saved;
    saved = timed(*game, n, gameUs) && saved;
    if (n % 2 == 1) saved = timed(*base, n, baseUs) && saved;
    state.SetIterationTime(gameUs.back() * 1e-6);
    if (!saved) {
      state.SkipWithError("Save failed");
      break;
    }
    if (gap.count() > 0) std::this_thread::sleep_for(gap);
  }
  std::sort(gameUs.begin(), gameUs.end());
  std::sort(baseUs.begin(), baseUs.end());
  auto over = [](const std::vector<double>& v) {
    return static_cast<double>(v.end() - std::upper_bound(v.begin(), v.end(), 2000.0));
  };
  const double gameMax = gameUs.empty() ? 0 : gameUs.back();
  const double baseMax = baseUs.empty() ? 0 : baseUs.back();
  state.counters["max_us"] = gameMax;
  state.counters["p99_us"] = Percentile(gameUs, 0.99);
  state.counters["p50_us"] = Percentile(gameUs, 0.50);
  state.counters["base_max_us"] = baseMax;
  state.counters["base_p99_us"] = Percentile(baseUs, 0.99);
  state.counters["base_p50_us"] = Percentile(baseUs, 0.50);
  state.counters["ratio_max"] = baseMax > 0 ? gameMax / baseMax : 0;
  const double baseP99 = Percentile(baseUs, 0.99);
  state.counters["ratio_p99"] = baseP99 > 0 ? Percentile(gameUs, 0.99) / baseP99 : 0;
  state.counters["over_2ms"] = over(gameUs);
  state.counters["base_over_2ms"] = over(baseUs);
  state.counters["rounds"] = static_cast<double>(game->checkpointRounds());
}
BENCHMARK(BM_WorstSave)
    ->Arg(5000)
    ->Arg(1000)
    ->Arg(0)
    ->Iterations(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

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
