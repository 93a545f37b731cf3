#pragma once
// The city's street furniture from the game's models (scenes/kit/Models.hpp): street lamps
// along every block's kerbs (each a SokakLambasi on a kinematic post that the player's car
// knocks over, with a glow where its light is), a bench with a bin beside it on every side
// of a block, a few groups of traffic cones at kerbs, cypresses in the blocks' courtyards,
// and a row of parked vehicles (a small car, a van, a truck, a bus) in the car park.
//
// Everything goes under "City/StreetFurniture". The same layout always gives the same
// furniture.
#include "engine/core/Scene.hpp"
#include "game/city/CityLayout.hpp"

namespace pc {

// Where the furniture stands, in metres. Plain tuning: the city's layout gives the blocks.
struct FurnitureLayout {
  float lampInset = 0.4f;    // a lamp's post from the block's edge
  float lampHeight = 7.4f;   // the model's height
  float lampMass = 150.f;    // kg, once it is knocked loose
  float benchInset = 3.0f;   // a bench's middle from the block's edge: clear of the walkers
  float binAlong = 2.2f;     // a bin from its bench, along the kerb
  float binInset = 0.5f;     // a bin's middle from the block's edge
  int coneEvery = 3;         // one block in this many has a group of cones at a corner
  float coneMass = 4.f;      // kg: the car sends them flying
  float treeHeight = 5.5f;   // a cypress
  float treeSpread = 0.28f;  // trees at this share of the inner yard from its centre
  // How far off each kind is still drawn, m: beyond, a few pixels would cost all their
  // triangles (a lamp is 871, a bench 1,280). The city is about 310 m across.
  float lampDrawDistance = 150.f;
  float smallDrawDistance = 70.f;  // benches, bins, cones
  float treeDrawDistance = 110.f;
  float vehicleDrawDistance = 160.f;
};

void BuildStreetFurniture(Scene& scene, SceneObject& city, const CityLayout& layout,
                          const FurnitureLayout& furniture = {});

}  // namespace pc
