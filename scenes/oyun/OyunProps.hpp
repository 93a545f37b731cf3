#pragma once
// The gameplay scene's fire: the fire of a numbered mission and its places. The car's
// water cannon and speed readout, which the scene puts on the car, are in game/vehicle.
#include <memory>
#include <vector>

#include "engine/core/Scene.hpp"
#include "game/vehicle/SpeedReadout.hpp"
#include "game/vehicle/WaterCannon.hpp"
#include "scenes/city/CityBuilder.hpp"

namespace pc {

// --- The fire -----------------------------------------------------------------------------
//
// A fire is one to four burning spots, each a wreck (what the water hits, tagged "Fire",
// "Fire2" ...) with its flames ("NewFire" ...) and smoke ("NewSmoke" ...) under a root
// tagged "NewFireGenel" ...; the fire mission (SuFirlat) finds them by those tags. The
// wrecks stand in a row along the fire's own +Z, every other one a little towards its +X:
// a place puts +Z along the road and +X towards the carriageway, so that a car stopped in
// the lane 20 to 30 m short of the fire sees every wreck past the one before it.
inline constexpr float kFireSpotSpacing = 7.f;  // m between wrecks along the road
inline constexpr float kFireSpotStagger = 2.f;  // m the second and fourth stand nearer the road

std::shared_ptr<const ObjectTemplate> FireTemplate(int spots = 2);
// How many spots the fire of numbered mission `level` has: 2, 3, 4 on the fire missions in
// turn (missions 2, 5, 8, then 11 again with two).
int FireSpotsForLevel(int level);

// The drive a numbered mission asks for: the fire is to be on its way.
struct FireRoute {
  Vec3 start{0.f};
  Vec3 finish{0.f};
  bool motorway = false;  // the fire is on the motorway that leads to the finish
};
// Candidate places for the fire of a mission, markers under "FirePlaces" with the place's
// pose: on a motorway mission the hard shoulder of the carriageway it ends on, else the
// sidewalks in the middle of the blocks' sides (clear of the lamps and the crossings)
// within the streets spanned by the start and the finish. Every place is far enough from
// the start to stop short of it and from the finish not to be driven into.
std::vector<SceneObject*> FirePlaces(Scene& s, const CityInfo& city, const FireRoute& route);
inline constexpr float kFireClearOfStart = 45.f;   // m, flat
inline constexpr float kFireClearOfFinish = 40.f;  // m, flat
inline constexpr float kFireRouteMargin = 12.f;    // m beyond the box of start and finish

}  // namespace pc
