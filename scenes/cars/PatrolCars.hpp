#pragma once
// The thirteen patrol cars of the gameplay scene, and the police motorbike.
//
// BuildPatrolCars makes the root "Cars" with "Cars/test/PoliceCar1" ... "PoliceCar13", one
// car per catalogue entry (game/core/CarCatalogue.hpp: look, size and driving tuning), all at
// one place and only the chosen one active. Every car carries what the gameplay components
// look up (docs/patrol-cars.md lists it all):
//   - on its root: the tag "Player", the collision box, a Rigidbody (the body that missions
//     stop and freeze), the CarController with the catalogue's settings, ArabaCrash;
//   - "Chassis": the body look, "Chassis/Lights/SinyalSol", "SinyalSag", "Lamps", "Lamps2",
//     "Isiklar" (the headlight spots tagged "Spotlights"), the brake and reversing lamps
//     tagged "SolFren", "SagFren", "SolReverse", "SagReverse", the light bar (tag
//     "AracSiren", clip "CarSiren"), the grille flashers (tag "AracLamp", clip "CarLamp") and
//     the dashboard tell-tales (tags "AracSinyalSol", "AracSinyalSol2" with clip
//     "CarArrowLight", "AracFar", "AracFarUzun");
//   - "Wheels" (posed by the controller), "polisIc" (the interior with the officer at the
//     wheel), "BlockIcCamera", the interior cameras tagged "IcCamera" ... "IcCamera5";
//   - "Rain" (CarRain.hpp), "SuAt" with the water jet "SuAt/Jet" on every car and the
//     water-cannon camera "SuAt/Camera" (inactive) on cars 1 to 10;
//   - "CarCamera": the chase camera with the car's AudioListener, "Driver": the player's
//     input and the engine-start and horn sounds (DriverSounds), "Engine": the engine sound,
//     "CarSounds": the source of the recorded crash (ImpactSound on the root), horn and
//     engine start.
// Everything that the gameplay components look up by tag or path starts active, because
// those look-ups see active objects only; the components switch the lamps and cameras off
// themselves when they start. The water-cannon camera starts off: it is found by a search
// that includes inactive objects and is switched on only for the water cannon.
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Scene.hpp"
#include "game/core/CarCatalogue.hpp"

namespace pc {

class AudioListener;
class CarController;
class PlayerCarInput;
class Rigidbody;

inline constexpr int kPatrolCarCount = kCarCount;  // one per entry of cars/cars.json

// Where the cars stand: the point of the road under the root and the heading in degrees
// (0 along +Z, 90 along +X). Each car stands at its own rest height over that point
// (RestRideHeight of its settings), on its wheels from the first physics step.
struct CarPlacement {
  Vec3 position{0.f};
  float headingDegrees = 0.f;
};

// What the scene keeps of the cars it built (all of them belong to the scene).
struct PatrolCars {
  SceneObject* root = nullptr;     // "Cars"
  std::vector<SceneObject*> cars;  // by car index: cars[0] is "Cars/test/PoliceCar1"
  int chosen = 0;                  // index of the active car
  SceneObject* car = nullptr;      // the active car's root
  Rigidbody* body = nullptr;       // its body
  CarController* controller = nullptr;
  PlayerCarInput* input = nullptr;    // on its "Driver" object
  SceneObject* driver = nullptr;      // "Driver": off while the officer is on foot
  SceneObject* camera = nullptr;      // "CarCamera": its chase camera object
  AudioListener* listener = nullptr;  // on "Listener", at the driver's head
};

// The car to show for a stored "whichCar": 0 to 12 as they are; any other value (a damaged
// or foreign store) shows car 1, so that the player always has a car to drive. The
// components that read "whichCar" themselves still skip their car step for such a value.
int PatrolCarIndex(int storedWhichCar);

PatrolCars BuildPatrolCars(Scene& scene, int chosenIndex, const CarPlacement& at = {});

// The police motorbike "motor", parked on its stand (a kinematic body) at `position` with
// the heading `headingDegrees`, under `parent` (a scene root when null). It is moved to a
// spawn point by the scene manager; BuildRideableMotorbike (PoliceMotorbike.hpp) returns
// its parts for riding.
SceneObject& BuildPoliceMotorbike(Scene& scene, SceneObject* parent = nullptr,
                                  const Vec3& position = Vec3(0.f), float headingDegrees = 0.f);

}  // namespace pc
