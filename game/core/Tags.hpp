#pragma once
// Every tag and object path that a component looks up and a scene builder sets, in one
// place. The values are part of the content contract (scene content, automation scripts and
// tests name them too): they are case-sensitive and never change.
#include <array>
#include <string>

namespace pc::tags {

// Bodies that others react to.
inline constexpr const char* kPlayer = "Player";        // the patrol car's collision body
inline constexpr const char* kOyuncu = "Oyuncu";        // the officer on foot
inline constexpr const char* kPeople = "People";        // persons the collision reaction hands over
inline constexpr const char* kSuspect = "Suspect";      // the marker over a suspect on the run
inline constexpr const char* kBina = "Bina";            // buildings: a fleeing car slows on them
inline constexpr const char* kTrafikDur = "TrafikDur";  // where traffic stops at a light
inline constexpr const char* kTrafikGec = "TrafikGec";  // where traffic held at a light goes on

// Missions.
inline constexpr const char* kTarget = "Target";            // a numbered mission's finish
inline constexpr const char* kParkingZone = "ParkingZone";  // the trigger volumes of a bay
inline constexpr const char* kTeleport = "Teleport";        // the exit point beside the car
// The burning spots 1 to 4 of a fire: root, flames, smoke, and the object the water hits.
inline constexpr std::array<const char*, 4> kFireRoots{"NewFireGenel", "NewFireGenel2",
                                                       "NewFireGenel3", "NewFireGenel4"};
inline constexpr std::array<const char*, 4> kFireFlames{"NewFire", "NewFire2", "NewFire3",
                                                        "NewFire4"};
inline constexpr std::array<const char*, 4> kFireSmokes{"NewSmoke", "NewSmoke2", "NewSmoke3",
                                                        "NewSmoke4"};
inline constexpr std::array<const char*, 4> kFireHits{"Fire", "Fire2", "Fire3", "Fire4"};

// Cameras and screens.
inline constexpr const char* kMainCamera = "MainCamera";
inline constexpr const char* kCanvas1 = "Canvas1";          // the gameplay interface
inline constexpr const char* kBreakingNew = "BreakingNew";  // the fly-in's news overlay
inline constexpr const char* kBlackScreen = "BlackScreen";  // the board/leave fade

// The patrol car's parts (each car carries them all).
inline constexpr const char* kPolisIc = "polisIc";                // the interior
inline constexpr const char* kBlockIcCamera = "BlockIcCamera";    // the dashboard seen inside
inline constexpr const char* kAracSiren = "AracSiren";            // the light bar
inline constexpr const char* kAracLamp = "AracLamp";              // the grille flashers
inline constexpr const char* kSpotlights = "Spotlights";          // the headlamps' lights
inline constexpr const char* kAracFar = "AracFar";                // dipped-beam tell-tale
inline constexpr const char* kAracFarUzun = "AracFarUzun";        // main-beam tell-tale
inline constexpr const char* kAracSinyalSol = "AracSinyalSol";    // left indicator tell-tale
inline constexpr const char* kAracSinyalSol2 = "AracSinyalSol2";  // right indicator tell-tale
inline constexpr const char* kSolFren = "SolFren";  // brake and reversing lamps, left/right
inline constexpr const char* kSagFren = "SagFren";
inline constexpr const char* kSolReverse = "SolReverse";
inline constexpr const char* kSagReverse = "SagReverse";
// The interior cameras: the driver's eye first. Every interior camera's tag begins with
// kIcCamera.
inline constexpr const char* kIcCamera = "IcCamera";
inline constexpr std::array<const char*, 5> kIcCameras{"IcCamera", "IcCamera2", "IcCamera3",
                                                       "IcCamera4", "IcCamera5"};
inline bool IsIcCamera(const std::string& tag) {
  return tag.rfind(kIcCamera, 0) == 0;
}

// The police motorbike's parts: its indicator lamps, rear and front; the rider shown while
// the officer is aboard; the exit point beside it.
inline constexpr const char* kSinyalLeft = "sinyalLeft";
inline constexpr const char* kSinyalRight = "sinyalRight";
inline constexpr const char* kSinyalFrontLeft = "sinyalFrontLeft";
inline constexpr const char* kSinyalFrontRight = "sinyalFrontRight";
inline constexpr const char* kMotorIc = "motorIc";
inline constexpr const char* kMotorTeleport = "MotorTeleport";

// Traffic: the traffic cars' bodies (the lights' stop and go volumes are kTrafikDur and
// kTrafikGec above), the volumes that switch traffic cars on near the player, and the name
// of the object whose leaving a BotCarEnable volume switches its car off.
inline constexpr const char* kBotCar = "BotCar";
inline constexpr const char* kBotCarEnable = "BotCarEnable";
inline constexpr const char* kBotCarTaxi = "BotCarTaxi";

}  // namespace pc::tags

namespace pc::paths {

// The patrol cars: car i (0 to 12, "whichCar") is "Cars/test/PoliceCar" followed by i + 1.
inline constexpr const char* kCars = "Cars";
inline constexpr const char* kCarsGroup = "test";  // under kCars
inline std::string PoliceCarName(int i) {
  return "PoliceCar" + std::to_string(i + 1);
}
inline std::string PoliceCar(int i) {
  return std::string(kCars) + "/" + kCarsGroup + "/" + PoliceCarName(i);
}
// Under a patrol car: the water cannon's turret, its jet and its view.
inline constexpr const char* kSuAt = "SuAt";
inline constexpr const char* kSuAtJet = "SuAt/Jet";
inline constexpr const char* kSuAtCamera = "SuAt/Camera";

// Weather: under a patrol car (and the motorbike), its rain effect.
inline constexpr const char* kRain = "Rain";

// The police-radio chatter of the gameplay scene.
inline constexpr const char* kTelsizGarage = "TelsizGarage";

}  // namespace pc::paths
