#pragma once
// The numbered missions as data (data/missions/missions.json): which mission is a plain
// drive, a fire or a checkpoint run, where on the street grid it starts, turns and
// finishes, its reward rule and run bonus, how many wrecks its fire has and where they
// burn, where the officer and the motorbike wait, and the fly-in camera over the start.
// The scene turns a mission's grid places into metres against the city it builds.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Types.hpp"
#include "game/core/Economy.hpp"
#include "game/gameplay/flow/MissionRules.hpp"

namespace pc {

// The level objects of the numbered missions, Level0 ... Level24: one per stored
// "Levels" value the series uses (0, reached only by an edited save, repeats mission 1).
inline constexpr int kLevelObjects = kLastNumberedMission + 1;

enum class LevelKind { Drive, Fire, Checkpoints };

// Weather presets of a gameplay scene (HavaDurumu's `yazi`): 0, 1 and 3 clear, 2 storm,
// 4 clear under a blue-tinted ambient light.
inline constexpr int kClearWeather = 0;
inline constexpr int kLastWeather = 4;
// Directions of travel along the grid's streets: +x, +z, -x, -z.
enum class GridHeading { East, North, West, South };

// A crossing of the street grid: column i (west to east) and row j (south to north),
// counted from 0.
struct GridCrossing {
  int i = 0, j = 0;
};

// The fly-in camera over the car's start: its offset from the start (m, world axes), the
// direction it looks in and its far clip (m).
struct FlyInView {
  Vec3 offset{-30.f, 14.f, -34.f};
  Vec3 look{30.f, -12.f, 34.f};
  float farClip = 600.f;
};

struct MissionSpec {
  LevelKind kind = LevelKind::Drive;
  bool motorway = false;     // fires only: along the motorway, the fire is the whole job
  bool fromStation = false;  // starts at the station front (then `start` is unused)
  GridCrossing start;        // else just past this crossing, in the right-hand lane
  GridHeading heading = GridHeading::East;
  std::optional<GridCrossing> turn;  // where the way turns, if it does
  bool toStation = false;            // finishes back at the station (then `finish` is unused)
  GridCrossing finish;
  FlyInView flyIn;
  int weather = kClearWeather;  // the scene's weather preset (HavaDurumu's `yazi`), 0 to 4
};

struct MissionRouteLayout {
  float startPastCrossing = 14.f;    // m: clear of the crossing and its zebra
  int gatesBetween = 3;              // a run's gates before the final one at the finish
  float gateClearOfTurn = 12.f;      // m: no gate in the middle of a crossing
  float gateWidth = 12.f;            // m, nearly the road's width
  Vec3 finishVolume{9.f, 3.f, 9.f};  // m
  float finishVolumeCentre = 1.5f;   // m above the ground
};

// Where a mission's fire burns (shares of the route's length from the start, metres).
struct MissionFireLayout {
  float from = 0.25f, to = 0.75f;              // a city place between these shares of the way
  float besideRoute = 10.f;                    // from the road's middle: the corners of a crossing
  std::vector<float> along{0.4f, 0.5f, 0.6f};  // without a city place: wrecks at these shares
  float kerbSide = 8.75f;                      // to the right of the way in the city
  float motorwaySide = 2.f;                    // to the right of the way on the motorway
};

// The officer's and the motorbike's start places behind the car: `side` metres to its left,
// `back` metres behind it, each further place `step` further back.
struct SpawnRow {
  float side = 0.f, back = 0.f, step = 0.f;
};
struct MissionSpawns {
  int count = 3;
  SpawnRow officer{3.2f, 2.f, 2.5f};
  SpawnRow motorbike{0.8f, 7.f, 3.f};
};

struct MissionTable {
  // Entry n is the level object n; empty when the file could not be read.
  std::vector<MissionSpec> missions;
  RewardRule reward;
  int checkpointBonusBase = 150;       // coins
  int checkpointBonusPerMission = 10;  // coins per mission number
  int fireSpotsLeast = 2, fireSpotsEvery = 3, fireSpotsCycle = 3;
  MissionRouteLayout route;
  MissionFireLayout fire;
  FlyInView flyIn;  // of a start that is no numbered mission's (and every mission's default)
  MissionSpawns spawns;
  // Free drive's weather: one of these presets, drawn for each scene (a preset listed twice
  // comes twice as often).
  std::vector<int> openWorldWeather{kClearWeather};

  // Burning wrecks of mission `level`'s fire: least + (level / every) mod cycle, 1 to 4.
  int FireSpots(int level) const;
  // The run bonus of checkpoint mission `level`, coins.
  int CheckpointBonus(int level) const;
};

// Where the mission table lives, relative to the content directory.
inline constexpr std::string_view kMissionTableFile = "missions/missions.json";

// The table from a parsed file: every field is checked (type, range, the mission count of
// exactly kLevelObjects entries) and each bad one appended to `problems` naming the file,
// the entry and the field. With any problem in the missions list the list is left empty
// (the scene then runs without numbered missions); a bad number elsewhere keeps its default.
MissionTable MissionTableFromJson(const nlohmann::json& doc, std::vector<std::string>& problems,
                                  std::string_view file = kMissionTableFile);
// The table from content, read once; problems are logged.
const MissionTable& Missions();

}  // namespace pc
