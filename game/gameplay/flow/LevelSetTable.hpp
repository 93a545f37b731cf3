#pragma once
// The second level set as data (data/levels/levelset.json): per level the reward label, the
// arrests it asks for, where the car starts and where a level set-up moves the player, and
// how the scene places the level's suspects and its patrol beacon.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Types.hpp"

namespace pc {

// Levels 1 to 20: the one place the level set's size is written; the file lists exactly
// this many levels.
inline constexpr int kLevelSetCount = 20;

struct LevelSetRow {
  std::string reward = "400";  // the reward label (text only)
  int kills = 0;               // arrests asked for, shown as "n Kill"; 0: a patrol to a beacon
  std::optional<int>
      carCrossing;  // the car's start: this crossing (modulo their count); none: the station
  std::optional<Vec3> playerStart;  // m; none: the player is left where the scene put it
  int weather = 0;  // the level's weather preset (HavaDurumu's `yazi`): 0 clear, 2 storm ...
};

struct LevelSetTable {
  std::vector<LevelSetRow> levels;  // level n is levels[n - 1]; empty when the file is bad
  float spawnClearance = 30.f;      // m: suspects' loops keep this clear of the car's start
  float patrolDistance = 170.f;     // m: a patrol's beacon lies about this far from the start

  // Row of level n (1..kLevelSetCount); a patrol from the station when the table is empty.
  const LevelSetRow& Row(int n) const;
};

inline constexpr std::string_view kLevelSetFile = "levels/levelset.json";
// Most arrests a level may ask for: far beyond what a level's loops can send out.
inline constexpr int kMaxLevelKills = 50;
// Weather presets run from 0 to this (as the numbered missions').
inline constexpr int kLastLevelWeather = 4;

// The table from a parsed file: every field is checked (type, range, exactly kLevelSetCount
// levels) and each bad one appended to `problems` naming the file, the level and the field;
// with any bad level the list is left empty.
LevelSetTable LevelSetTableFromJson(const nlohmann::json& doc, std::vector<std::string>& problems,
                                    std::string_view file = kLevelSetFile);
// The table from content, read once; problems are logged.
const LevelSetTable& LevelSet();

}  // namespace pc
