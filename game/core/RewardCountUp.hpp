#pragma once
// The two on-screen reward count-ups. The coins themselves are always credited before
// either starts (AddCoins / BookMissionWin); these only show the number.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Sequence.hpp"

namespace pc {

class SceneObject;

// After a mission: the shown amount rises at 10000 coins per second of game time to the
// reward. A frame-stepped counter: call Settle() then read shown() each frame, and
// Advance(dt) after each frame.
class MissionRewardCounter {
 public:
  static constexpr float kCoinsPerSecond = 10000.f;
  void Start() { running_ = true; }
  void SetTarget(int32_t target) { target_ = target; }
  // Stops at the target and clamps the shown amount to it.
  void Settle() {
    if (shown_ >= static_cast<float>(target_)) {
      running_ = false;
      shown_ = static_cast<float>(target_);
    }
  }
  void Advance(float dt) {
    if (running_) shown_ += dt * kCoinsPerSecond;
  }
  float shown() const { return shown_; }
  bool running() const { return running_; }
  int32_t target() const { return target_; }

 private:
  float shown_ = 0.f;
  bool running_ = false;
  int32_t target_ = 0;
};

// After an arrest: shows `label` with "0", counts to the reward over 2 seconds of game
// time (value = round-half-even(clamp(elapsed / 2, 0, 1) * reward), once a frame, in
// plain decimal), shows the exact reward for 2 seconds and hides the label. Does nothing
// when the label is gone.
Sequence ArrestRewardCountUp(Ref<SceneObject> label, std::function<void(std::string)> setText,
                             int32_t reward);

}  // namespace pc
