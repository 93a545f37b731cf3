#pragma once
// The garage's settings, privacy and frame-rate pieces, over its screen: the SETTINGS
// button (key O, the controller's Back) under RATE US with the settings panel it opens
// (with the privacy options), the consent form and the consent flow that shows it on a
// first run, the no-network warning under the car's price, and the frame-rate label.
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

class Button;

// The SETTINGS button on `canvas` ("GarageCanvas"): one of the garage's own buttons, built
// with them, under every panel that opens over it.
Button& BuildSettingsButton(Scene& s, SceneObject& canvas);

// The rest, over every other widget of the garage, which must already be on `canvas`;
// `settingsButton` opens the settings panel.
void BuildGarageMenus(Scene& s, SceneObject& canvas, Button& settingsButton);

}  // namespace pc
