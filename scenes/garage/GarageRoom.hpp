#pragma once
// The garage's 3D showroom: a lit hall (floor, walls, ceiling lamps), a turntable that
// turns slowly, the thirteen box-built car models "car1" ... "car13" under "Cars" on the
// turntable (all active as built; the Showroom keeps one on show), and the camera that
// looks at the car on show, with the scene's audio listener.
#include <array>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/garage/Turntable.hpp"

namespace pc {

struct GarageRoom {
  SceneObject* root = nullptr;                 // "Showroom3D"
  SceneObject* turntable = nullptr;            // "Showroom3D/Turntable", carries the Turntable
  SceneObject* carsRoot = nullptr;             // "Showroom3D/Turntable/Cars"
  std::array<SceneObject*, kCarCount> cars{};  // car1 ... car13
  SceneObject* camera = nullptr;               // "ShowroomCamera"
};

// One car model of the catalogue entry under `parent`, its wheels on the parent's origin
// plane, nose along +Z: body, side stripe, cabin, windows, wheels, lamps and a light bar.
SceneObject& BuildShowroomCar(Scene& scene, SceneObject& parent, std::string name,
                              const CarEntry& entry);

GarageRoom BuildGarageRoom(Scene& scene);

}  // namespace pc
