#pragma once
// The mission content of the gameplay scene: the level objects "Level0" ... "Level24" of the numbered missions (each with a finish
// tagged "Target" and a mission of its own), and the parking course.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Scene.hpp"
#include "scenes/city/CityBuilder.hpp"
#include "scenes/oyun/OyunHud.hpp"

namespace pc {

class AudioSource;
class Component;
class FinishNew;
class Rigidbody;

inline constexpr int kLevelObjects = 25;  // Level0 ... Level24

// What a level asks of the patrol car.
struct MissionCar {
  SceneObject* root = nullptr;                // the chosen car
  std::array<Rigidbody*, 13> bodies{};        // every car's body, by car index
};

struct MissionSounds {
  AudioSource* finish = nullptr;     // mission complete
  AudioSource* click = nullptr;      // buttons
  AudioSource* checkpoint = nullptr;
  AudioSource* success = nullptr;    // a checkpoint run's end
  AudioSource* timeUp = nullptr;
};

enum class LevelKind { Drive, Fire, Checkpoints };

struct LevelPlan {
  LevelKind kind = LevelKind::Drive;
  bool motorway = false;  // a fire on the motorway: done as soon as it is out
  Vec3 start{0.f};        // where the car starts
  Vec3 startHeading{0.f, 0.f, 1.f};
  Vec3 finish{0.f};
  std::vector<Vec3> checkpoints;  // in order; the last is the final one
};

// The plan of every level, from the city: the same city gives the same missions.
std::array<LevelPlan, kLevelObjects> PlanLevels(const CityInfo& city);

struct BuiltLevels {
  SceneObject* root = nullptr;                      // "Levels", with LevelsGenel
  std::array<SceneObject*, kLevelObjects> level{};  // inactive; LevelsGenel enables one
  std::array<FinishNew*, kLevelObjects> finish{};
  std::array<SceneObject*, kLevelObjects> finishCollider{};  // the finish volume
  SceneObject* targetHome = nullptr;   // way-back guidance of fire levels
  SceneObject* backStation = nullptr;
};

BuiltLevels BuildLevels(Scene& s, const std::array<LevelPlan, kLevelObjects>& plans,
                        const MissionCar& car, Component* genel, const OyunHud& hud,
                        const MissionSounds& sounds, int currentLevel);

struct BuiltParking {
  SceneObject* root = nullptr;  // "ParkCity", inactive until the parking mode enables it
  Vec3 start{0.f};              // where the car starts, facing the bays
  Vec3 startHeading{0.f, 0.f, 1.f};
  Vec3 freeBay{0.f};
};

// The parking course on the city's parking block: a row of bays with parked cars, the bay
// of parking mission `mission` left free and marked by "ParkingZone" volumes.
BuiltParking BuildParkingCourse(Scene& s, const CityInfo& city, int mission);

}  // namespace pc
