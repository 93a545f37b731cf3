#pragma once
// The city's small props, laid out once the city stands: the motorway's variant of this
// scene (roadworks at one end or the other, lorries parked on the shoulder, or a quiet
// road: one of them shows, through Otoyol), the police station's front door that opens for
// the player (TriggerAnimationController with the clips "KapiTrigger" and "KapiTrigger2"),
// a ventilator turning on the station's wall (Donme) and a turning sign at its corner
// (Rotate), and the river's flowing surface (ScrollUV_River on a material of its own).
#include "engine/core/Scene.hpp"
#include "game/city/CityLayout.hpp"

namespace pc {

struct CityInfo;

// Under "City": "Otoyol" gets its variants, the station block its door and spinners, and
// "River" its flowing water.
void BuildStreetProps(Scene& scene, const CityLayout& layout, const CityInfo& city);

}  // namespace pc
