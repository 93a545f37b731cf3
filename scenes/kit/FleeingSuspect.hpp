#pragma once
// The suspect vehicle that flees: a car or truck of the suspects' looks driven on the
// navigation mesh by CriminalCarAI, away from the nearest police car ("Player") within its
// detection range, and rammed and arrested as every suspect vehicle is (AICarController
// without a route: health bar, marker, arrest notice and reward).
//
// The driver pitches its object by CriminalCarAI::kPitch, so the template's root carries
// only the driving (agent, driver, kinematic body, health and arrest); everything seen sits
// under "Upright", which turns the pitch back, and the marker over the roof is the root's
// child "Marker" (found by that name by the guidance), upright in the same way.
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/Types.hpp"
#include "game/core/SuspectLooks.hpp"

namespace pc {

class Text;

namespace kit {

// The navigation mesh's agent type of the fleeing vehicles: a car's clearance from walls.
inline constexpr const char* kCarAgentType = "Car";

// A fleeing suspect vehicle of `look` (look.speed is its escape speed). Its copy stands on
// the navigation mesh at its position, on the ground (not at RideHeight), until a police
// car comes within look.detectionRange; it counts its reward up on `rewardLabel`.
ObjectTemplate FleeingSuspectVehicle(std::string name, const SuspectVehicleLook& look,
                                     Text* rewardLabel);

// The rotation a fleeing vehicle's copy starts with: heading `yawDeg`, pitched as its driver
// keeps it.
Quat FleeingVehicleRotation(float yawDeg);

}  // namespace kit
}  // namespace pc
