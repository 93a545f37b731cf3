/*
 * Formats the mission labels and clock texts, and takes a mission's reward bounds from the rule in
 * the loaded mission table.
 */
#include "game/gameplay/flow/MissionRules.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.hpp"
#include "engine/core/Math.hpp"
#include "game/gameplay/flow/MissionTable.hpp"

namespace pc {

RewardRange NumberedMissionReward(int32_t level) {
  return RewardFor(Missions().reward, level);
}

std::string MissionLabelEnglish(int32_t level) {
  return "MISSION " + std::to_string(level);
}

std::string MissionLabelTurkish(int32_t level) {
  return "BÖLÜM " + std::to_string(level);
}

// Each part is rounded down, not to the nearest: 75.5 gives 1 minute, 15 seconds and 7550 mod 100
// = 50 hundredths, so 01:15:50.
std::string CountdownText(float remainingSeconds) {
  const float t = std::max(remainingSeconds, 0.f);
  const int minutes = FloorToInt(t / 60.f);
  const int seconds = FloorToInt(std::fmod(t, 60.f));
  const int hundredths = FloorToInt(std::fmod(t * 100.f, 100.f));
  return TwoDigits(minutes) + ":" + TwoDigits(seconds) + ":" + TwoDigits(hundredths);
}

std::string ElapsedClockText(int32_t minutes, int32_t seconds) {
  return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

}  // namespace pc
