#pragma once
// Shared pieces of the action tests: an engine stepped at a fixed 0.02 s with a seed and
// a memory store, and a stand-in for the mission finish that books a win once, as the real
// finish does, behind its own guard.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Economy.hpp"
#include "game/core/Keys.hpp"
#include "game/gameplay/contracts/MissionFinish.hpp"

namespace pc::test {

inline constexpr double kFrame = 0.02;
inline constexpr int kFramesPerSecond = 50;

// A mission finish as its contract promises: the first GorevBitti books the win, later
// ones only count.
class FinishStandIn : public Component, public MissionFinish {
 public:
  PC_COMPONENT(FinishNew)
  explicit FinishStandIn(int32_t reward) : reward_(reward) {}
  void GorevBitti() override {
    ++calls;
    if (birKere) return;
    birKere = true;
    BookMissionWin(*engine().store(), keys::kLevels, keys::kSavedReward, reward_);
  }
  void Continue() override { ++continues; }
  int calls = 0;
  int continues = 0;
  bool birKere = false;

 private:
  int32_t reward_;
};

struct ActionFixture : ::testing::Test {
  MemoryStore store;
  Engine engine{EngineConfig{.seed = 7, .fixedDeltaTime = 0.02f}};
  ActionFixture() { engine.SetStore(&store); }
  void Run(int frames) { engine.RunFrames(frames, kFrame); }
  void RunSeconds(double seconds) { Run(static_cast<int>(seconds * kFramesPerSecond + 0.5)); }
};

}  // namespace pc::test
