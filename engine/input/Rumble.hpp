#pragma once
// A game controller's rumble motors, as a service the game asks for a jolt (a ram, a
// crash). The real one drives SDL's game-controller rumble on every opened controller; a
// run without controllers (headless, or none plugged in) feels nothing. Tests install
// RecordingRumble. Main thread only.
#include <cstdint>
#include <vector>

namespace pc {

class Rumble {
 public:
  virtual ~Rumble() = default;
  // Strength 0..1 of the low- and high-frequency motors for `milliseconds`; a new call
  // replaces a running one. True when some controller took it.
  virtual bool Play(float low, float high, uint32_t milliseconds) = 0;
};

// Test double: records every request and says it was felt.
class RecordingRumble final : public Rumble {
 public:
  struct Request {
    float low = 0.f;
    float high = 0.f;
    uint32_t milliseconds = 0;
  };
  std::vector<Request> requests;
  bool Play(float low, float high, uint32_t milliseconds) override {
    requests.push_back({low, high, milliseconds});
    return true;
  }
};

}  // namespace pc
