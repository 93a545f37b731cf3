#pragma once
// The record of the sounds started, kept by the audio system whatever its output (a
// device, silence or the capture), so that a test or an automation script can tell which
// sound a step started: a source's Play (playOnAwake included), a one-shot, or a clip
// swapped in while the source plays. Pauses, resumes, loops coming round and stops are
// not starts. Main thread.
//
// The record holds the latest kCapacity starts; older ones are dropped, and a reader that
// falls that far behind is told how many it missed.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace pc {

struct SoundStart {
  uint64_t serial = 0;  // 0 for the first start of the run, then one more each time
  std::string clip;     // the clip's name
  std::string source;   // the path of the source's object
  double time = 0.0;    // game time (scaled) when it started, seconds
  uint64_t frame = 0;   // engine frame count
  bool oneShot = false;
};

class PlayRecord {
 public:
  // A coin count-up ticks tens of times a second; this keeps minutes of starts.
  static constexpr std::size_t kCapacity = 4096;

  void Add(std::string clip, std::string source, double time, uint64_t frame, bool oneShot);
  // The starts from serial `next` on, oldest first; `next` moves past the last of them.
  // `missed` (when given) is set to how many from `next` on were dropped unread.
  std::vector<SoundStart> Since(uint64_t& next, uint64_t* missed = nullptr) const;
  // Every start still held.
  const std::deque<SoundStart>& starts() const { return starts_; }
  uint64_t total() const { return total_; }

 private:
  std::deque<SoundStart> starts_;
  uint64_t total_ = 0;  // starts ever added; the next serial
};

}  // namespace pc
