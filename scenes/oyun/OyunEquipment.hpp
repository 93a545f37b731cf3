#pragma once
// The patrol car's equipment in the gameplay scene: the equipment panel (AracGenel) with its
// sounds on the chosen car, its buttons on the driving interface, the brake and reversing
// lamps (FrenSystem) following the car's brake, the pedal clips (GasFrenScript), the wheel-set
// buttons, the controller's jolt on crashes and the help overlay that lists the keys.
//
// Layout, on the 1920 x 1080 reference canvas: a block of three columns of buttons on the
// left edge, between the RESET button and the mission plate (y 400 to 830, so it fits the
// 980 units of a phone-shaped screen), with the help and wheel panels opening beside it.
// Every equipment button shows the panel's tints (off white, on grey) with a dark caption.
#include "engine/core/Scene.hpp"
#include "scenes/cars/PatrolCars.hpp"
#include "scenes/oyun/OyunHud.hpp"

namespace pc {

struct OyunEquipment {
  SceneObject* panel = nullptr;       // "AracGenel": the equipment panel's object
  SceneObject* buttons = nullptr;     // "Canvas1/Driving/Equipment"
  SceneObject* help = nullptr;        // the help overlay, hidden at first
  SceneObject* wheelPanel = nullptr;  // the wheel-set buttons, hidden at first
};

OyunEquipment BuildOyunEquipment(Scene& s, const PatrolCars& cars, const OyunHud& hud);

}  // namespace pc
