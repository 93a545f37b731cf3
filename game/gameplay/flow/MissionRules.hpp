#pragma once
// Rules of the numbered missions shared by the scene manager, the level set-up and the
// finish: the reward table, the mission labels and the clock texts.
#include <cstdint>
#include <optional>
#include <string>

#include "game/core/Economy.hpp"

namespace pc {

// The numbered missions run 1 to 24 and then start over at 1: the one place the count is
// written (the mission table, data/missions/missions.json, lists one entry more, for 0).
inline constexpr int32_t kLastNumberedMission = 24;

// Reward bounds (inclusive) of numbered mission `level`, by the mission table's reward rule
// (RewardFor): as shipped, up to 199 the base is 400 + 401 * t with t = (level - 1) / 199
// clamped to [0, 1], computed in single precision and rounded half to even, and the reward
// runs from the base to base + 100; from 200 on it is 600 to 800.
RewardRange NumberedMissionReward(int32_t level);

// "MISSION 3" / "BÖLÜM 3".
std::string MissionLabelEnglish(int32_t level);
std::string MissionLabelTurkish(int32_t level);

// The countdown text "mm:ss:hh" (minutes, seconds, hundredths, two digits each) of
// `remainingSeconds`; a negative time shows as 00:00:00.
std::string CountdownText(float remainingSeconds);
// The elapsed-time text "mm:ss".
std::string ElapsedClockText(int32_t minutes, int32_t seconds);

}  // namespace pc
