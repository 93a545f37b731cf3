#pragma once
// The level scene of the kill-count level set (registered as kMenuLevelScene): the city,
// the thirteen patrol cars with the chosen one at the wheel, the driving interface, and
// the level objects Level1 ... Level20 under "Levels", enabled one at a time by LevelsOyun.
// Each level object carries a LevelKills with the level's kill target and its suspects on
// foot, sent out on the sidewalks around the level's start; the patrol levels (target 0)
// carry a patrol point to drive to instead.
//
// The car starts at the level's own start point in this city (the station for level 3, and
// when the stored numbers select no level): the level set's table of start points belongs
// to another map, so LevelsOyun is given no player to move.
#include <optional>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/core/Types.hpp"
#include "game/gameplay/flow/LevelSetTable.hpp"
#include "scenes/city/CityBuilder.hpp"

namespace pc {

// A suspect's place: where it is copied and the sidewalk loop it runs (it starts at a
// random point of that loop).
struct KillSpawn {
  Vec3 position{0.f};
  SceneObject* route = nullptr;
};

// Where a level of the set takes place in the city.
struct KillLevelPlan {
  std::optional<Vec3> start;        // on the road; none: the station front
  Vec3 heading{0.f, 0.f, 1.f};      // the way the car faces there
  std::vector<KillSpawn> spawns;    // one per kill of the target
  std::optional<Vec3> patrolPoint;  // the crossing to reach, for a target of 0
};

// Plans of levels 1 ... 20 ([0] is level 1), from the level-set table and the city's
// crossings and sidewalks.
std::vector<KillLevelPlan> PlanKillLevels(const CityInfo& city,
                                          const LevelSetTable& table = LevelSet());

void BuildMenuLevelScene(Scene& s);

}  // namespace pc
