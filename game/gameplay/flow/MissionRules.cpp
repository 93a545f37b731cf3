#include "game/gameplay/flow/MissionRules.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.hpp"
#include "engine/core/Math.hpp"

namespace pc {

RewardRange NumberedMissionReward(int32_t level) {
  if (level >= 200) return {600, 800};
  // float(level) - 1 rather than level - 1: no overflow for the lowest integers, and
  // exact for every level that is not clamped anyway.
  const float t = Clamp01((static_cast<float>(level) - 1.f) / 199.f);
  const int32_t base = RoundToInt(400.f + 401.f * t);
  return {base, base + 100};
}

std::string MissionLabelEnglish(int32_t level) {
  return "MISSION " + std::to_string(level);
}

std::string MissionLabelTurkish(int32_t level) {
  return "BÖLÜM " + std::to_string(level);
}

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
