#pragma once
// The look of one patrol car, made of boxes and cylinders from the scene kit: the body, the
// lamps under "Chassis" and the interior. Used by BuildPatrolCars; every car shares the same
// materials (tinted per car), so a car adds few draw calls.
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/vehicle/CarSettings.hpp"
#include "game/core/CarCatalogue.hpp"

namespace pc::cars {

// How high the car's origin rides above the road at rest: the wheel mounts sit at the
// origin, and 0.36 m wheels hang on 0.30 m springs that sag about 0.03 m under the car.
inline constexpr float kRideHeight = 0.63f;

// Heights and lengths of the body, in the car's space (origin at the wheel mounts, +Z
// forward), derived from the catalogue's outer size.
struct CarShape {
  float width = 1.85f;
  float length = 4.6f;
  float bottom = 0.f;    // underside of the body
  float beltline = 0.f;  // top of the body, foot of the cabin
  float roof = 0.f;      // top of the cabin
  float cabinZ = 0.f;    // centre of the cabin along the car
  float cabinLength = 0.f;

  static CarShape From(const Vec3& size);  // width, height, length in metres
  float cabinFront() const { return cabinZ + cabinLength * 0.5f; }
  float cabinRear() const { return cabinZ - cabinLength * 0.5f; }
};

// "Chassis" with the body, the light bar, the grille flashers, "Lights" with its five
// groups, the brake and reversing lamps and the dashboard tell-tales.
SceneObject& BuildChassis(Scene& scene, SceneObject& car, const CarEntry& entry,
                          const CarShape& shape);

// Wheel sets a car carries: on every wheel, the rims "Rim0" (standard) to "Rim6".
inline constexpr int kWheelSets = 7;

// "Wheels" with one wheel model per wheel of `settings`, in that order, each with its tyre
// and the rims of the seven wheel sets (only "Rim0" shown).
std::vector<SceneObject*> BuildWheels(Scene& scene, SceneObject& car, const CarSettings& settings);

// "polisIc" (seats and the officer at the wheel), "BlockIcCamera" (the dashboard, seen only
// from inside) and the interior cameras "IcCamera" ... "IcCamera5".
void BuildInterior(Scene& scene, SceneObject& car, const CarShape& shape);

}  // namespace pc::cars
