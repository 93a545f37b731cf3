#pragma once
// Helpers shared by the audio tests: log lines by substring, and levels of a captured mix.
#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Log.hpp"

namespace pc::test {

inline std::size_t CountContaining(const LogCapture& logs, std::string_view part, LogLevel level) {
  std::size_t n = 0;
  for (const LogLine& l : logs.lines())
    n += l.level == level && l.text.find(part) != std::string::npos;
  return n;
}

// Root mean square of one channel (0 left, 1 right, -1 both) of an interleaved stereo
// mix between two times in seconds.
inline double MixRms(const std::vector<float>& mix, int rate, double from, double to,
                     int channel = -1) {
  const std::size_t frames = mix.size() / 2;
  auto a = static_cast<std::size_t>(from * rate), b = static_cast<std::size_t>(to * rate);
  b = std::min(b, frames);
  if (a >= b) return 0.0;
  double sum = 0.0;
  std::size_t count = 0;
  for (std::size_t f = a; f < b; ++f)
    for (int c = 0; c < 2; ++c) {
      if (channel >= 0 && c != channel) continue;
      const double s = mix[2 * f + static_cast<std::size_t>(c)];
      sum += s * s;
      ++count;
    }
  return std::sqrt(sum / static_cast<double>(count));
}

}  // namespace pc::test
