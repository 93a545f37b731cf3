#pragma once
// The mission content of the gameplay scene: the level objects "Level0" ... "Level24" of
// the numbered missions (each with a finish tagged "Target" and a mission of its own: a
// drive, a fire or a checkpoint run), the places of a fire mission's fire on its way, and
// the parking course. The fire itself is in OyunProps.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Scene.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/gameplay/flow/MissionTable.hpp"
#include "game/gameplay/missions/ParkingCourse.hpp"
#include "scenes/city/CityBuilder.hpp"
#include "scenes/oyun/OyunHud.hpp"

namespace pc {

class AudioSource;
class CheckpointRun;
class Component;
class FinishNew;
class MissionClock;
class Rigidbody;

// What a level asks of the patrol car.
struct MissionCar {
  SceneObject* root = nullptr;                 // the chosen car
  std::array<Rigidbody*, kCarCount> bodies{};  // every car's body, by car index
};

struct MissionSounds {
  AudioSource* finish = nullptr;  // mission complete
  AudioSource* click = nullptr;   // buttons
  AudioSource* checkpoint = nullptr;
  AudioSource* success = nullptr;  // a checkpoint run's end
  AudioSource* timeUp = nullptr;
};

struct LevelPlan {
  bool planned = false;  // false: the mission table had no sound entry for it
  LevelKind kind = LevelKind::Drive;
  bool motorway = false;  // a fire on the motorway: done as soon as it is out
  Vec3 start{0.f};        // where the car starts, in the right-hand lane
  Vec3 startHeading{0.f, 0.f, 1.f};
  Vec3 finish{0.f};
  // The way along the roads from the start: the crossing where it turns (if it does), then
  // the finish. The mission's fire burns on it; its gates stand on it.
  std::vector<Vec3> route;
  // A checkpoint run's gates in order, the last one (the final gate) at the finish, and the
  // direction of travel through each.
  std::vector<Vec3> checkpoints;
  std::vector<Vec3> checkpointHeadings;
  FlyInView flyIn;  // the fly-in camera over the start
};

// The plan of every level, from the city and the mission table: the same city gives the
// same missions. A table without its full list of missions plans none (every plan unplanned).
std::array<LevelPlan, kLevelObjects> PlanLevels(const CityInfo& city,
                                                const MissionTable& table = Missions());

struct BuiltLevels {
  SceneObject* root = nullptr;                      // "Levels", with LevelsGenel
  std::array<SceneObject*, kLevelObjects> level{};  // inactive; LevelsGenel enables one
  std::array<FinishNew*, kLevelObjects> finish{};
  std::array<SceneObject*, kLevelObjects> finishCollider{};  // the finish volume
  // A checkpoint run's gates in order; its NextTarget() is the gate to head for, then the
  // finish (null for the levels without a run).
  std::array<CheckpointRun*, kLevelObjects> run{};
  SceneObject* targetHome = nullptr;  // way-back guidance of fire levels
  SceneObject* backStation = nullptr;
};

// Every level object, each with its finish (tag "Target") and, for a checkpoint run, the
// run "CheckpointRun" (a CheckpointRun with its gates "Marker1" ... each holding its volume
// "CheckpointN"). A run ends at the mission's finish: its final gate shares the finish
// volume, and it shows its bonus ("CheckpointBonus") on the mission's finish screen, so
// that a numbered mission has one objective, one countdown and one final screen. Every
// finish stops `clock` (the scene manager's) when its mission is won.
BuiltLevels BuildLevels(Scene& s, const std::array<LevelPlan, kLevelObjects>& plans,
                        const MissionCar& car, MissionClock* clock, const OyunHud& hud,
                        const MissionSounds& sounds, const MissionTable& table = Missions());

// The places among `cityPlaces` where the fire of a fire mission may burn: beside its
// route, between a quarter and three quarters of the way; on the motorway, in the lane
// ahead. None for the other missions (they have no fire). Markers of their own under
// "MissionFirePlaces" where the city has no place on the way.
std::vector<SceneObject*> LevelFirePlaces(Scene& s, const LevelPlan& plan,
                                          const std::vector<SceneObject*>& cityPlaces,
                                          const MissionFireLayout& fire = Missions().fire);

struct BuiltParking {
  SceneObject* root = nullptr;  // "ParkCity", inactive until the parking mode enables it
  Vec3 start{0.f};              // where the car starts, facing the bays
  Vec3 startHeading{0.f, 0.f, 1.f};
  Vec3 freeBay{0.f};
};

// The parking course on the city's parking block: a row of bays with parked cars, the bay
// of parking mission `mission` left free and marked by "ParkingZone" volumes.
BuiltParking BuildParkingCourse(Scene& s, const CityInfo& city, int mission,
                                const ParkingCourse& course = Parking());

}  // namespace pc
