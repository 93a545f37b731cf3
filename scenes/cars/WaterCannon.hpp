#pragma once
// The water cannon on a patrol car's roof: "SuAt", the turret that the cannon's controls
// turn (yaw about its up axis, pitch about its right axis), with the barrel, the jet
// "SuAt/Jet" (silent until the cannon sets a rate) and, on the cars that have one, the
// aiming view "SuAt/Camera" (inactive until the water view opens).
//
// The jet leaves the nozzle at 28 m/s under half of gravity: from a roof about 1.7 m up
// it comes down on a wreck 17 to 29 m ahead at the turret's resting 2 degrees, and
// reaches about 55 m at full elevation before its water runs out. The view rides on the
// turret just above and behind the barrel and looks along the jet, dipped so that where
// the jet comes down at the resting elevation is near the middle of the screen.
#include "engine/core/Scene.hpp"
#include "engine/particles/ParticleSettings.hpp"

namespace pc {

ParticleSettings WaterJetSettings();

inline constexpr float kWaterJetStretch = 0.035f;  // s of travel each drop is drawn over
inline constexpr float kWaterViewDip = 5.f;        // degrees the view looks below the barrel

// Builds "SuAt" on `car` at `mount` (car space, on the roof).
SceneObject& BuildWaterCannon(Scene& s, SceneObject& car, const Vec3& mount, bool withCamera);

}  // namespace pc
