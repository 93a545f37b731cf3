#pragma once
// The corner minimap of the gameplay scene, on a canvas of its own under the interface
// ("MinimapCanvas": the Minimap, its map "Map" and the MAP button "MapButton", key N).
//
// Placed for the 1920 x 1080 reference canvas and a phone-shaped one (980 units high):
// from the top-left corner, right of the equipment block and below the top band (the
// mission plate, the report banner), so that it covers none of the interface's buttons;
// it hides with the interface (the fly-in) and while a panel that reaches into its corner
// shows (the call prompt, the equipment keys' help and the wheel sets, the water view's
// arrows). The target marker, part of the interface, draws over it.
#include "engine/core/Scene.hpp"
#include "scenes/cars/PatrolCars.hpp"
#include "scenes/cars/PoliceMotorbike.hpp"
#include "scenes/city/CityBuilder.hpp"
#include "scenes/officer/Officer.hpp"
#include "scenes/oyun/OyunHud.hpp"

namespace pc {

class GuidanceTarget;

void BuildOyunMinimap(Scene& s, const CityInfo& city, const PatrolCars& cars,
                      const PoliceMotorbike& bike, const OfficerHandles& officer,
                      GuidanceTarget& guidance, const OyunHud& hud);

}  // namespace pc
