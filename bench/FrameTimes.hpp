#pragma once
// Times single engine frames inside a Google Benchmark loop and reports their median and
// 95th percentile as counters (milliseconds), which a frame budget is judged by; the
// mean that Google Benchmark prints is pulled up by the rare long frame (a path search,
// a scene's first use of a mesh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace pc::bench {

class FrameTimes {
 public:
  template <class F>
  void Time(F&& frame) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    ms_.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  void Add(double ms) { ms_.push_back(ms); }
  // The share q (0..1) of the frames that took at most the returned time (ms); 0 without frames.
  double Quantile(double q) const {
    if (ms_.empty()) return 0.0;
    std::vector<double> v = ms_;
    const auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
  }
  void Report(benchmark::State& state) const {
    state.counters["median_ms"] = Quantile(0.5);
    state.counters["p95_ms"] = Quantile(0.95);
    state.counters["max_ms"] = Quantile(1.0);
  }
  std::size_t count() const { return ms_.size(); }

 private:
  std::vector<double> ms_;
};

// The engine's frames against a baseline's in one run: blocks of `block` frames of each in
// turn, so that both see the same load on a shared machine. Reports the engine's frames as
// FrameTimes does, and "flat_median_ms" and "ratio" (engine median over baseline median);
// returns the two medians (ms).
struct PairedMedians {
  double engine = 0.0, baseline = 0.0;
};
template <class Engine, class Baseline>
PairedMedians TimeAgainstBaseline(benchmark::State& state, int block, Engine&& engineFrame,
                                  Baseline&& baselineFrame) {
  FrameTimes through, baseline;
  int frame = 0;
  for (auto _ : state) {
    if ((frame++ / block) % 2 == 0)
      through.Time(engineFrame);
    else
      baseline.Time(baselineFrame);
  }
  through.Report(state);
  const PairedMedians m{through.Quantile(0.5), baseline.Quantile(0.5)};
  state.counters["flat_median_ms"] = m.baseline;
  state.counters["ratio"] = m.baseline > 0.0 ? m.engine / m.baseline : 0.0;
  return m;
}

}  // namespace pc::bench
