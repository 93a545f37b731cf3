#pragma once
// The garage's settings, privacy and frame-rate pieces, over its screen: the SETTINGS
// button (key O, the controller's Back) under RATE US with the settings panel it opens
// (with the privacy options), the consent form and the consent flow that shows it on a
// first run, the no-network warning under the car's price, and the frame-rate label.
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

// `canvas`: "GarageCanvas", with every other widget of the garage already on it.
void BuildGarageMenus(Scene& s, SceneObject& canvas);

}  // namespace pc
