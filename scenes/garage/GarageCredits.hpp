#pragma once
// The garage's credits: a CREDITS button under the exit button and a panel over the whole
// screen listing every asset of the game with its author and licence, read from the
// content's credits.json. The panel closes with its CLOSE button, Escape or the
// controller's Start (the "pause" control, which the garage uses for nothing else), and
// gives way to the loading screen when a mode starts behind it (keys 1-3 still work).
// Self-contained: it only adds its own objects to the garage's canvas.
//
// credits.json: {"version": 1, "sections": [{"title": ..., "entries": [{"what", "author",
// "licence", "source"?, "licenceUrl"?, "files"}]}]}. Missing or malformed, the panel says
// that the list could not be read (the start-up check makes that a rare case).
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/garage/CreditsPanel.hpp"

namespace pc {

// The credits as the panel shows them: one paragraph per entry, under its section title.
std::string CreditsText();

// The button, with the switch it presses ("GarageCanvas/CreditsSwitch"). Built with the
// other buttons, before the notice and the loading screen, which are drawn over it.
Button& BuildCreditsButton(Scene& scene, SceneObject& canvas, AudioSource* click);
// The panel, over everything else on the canvas ("GarageCanvas/CreditsPanel"), starting
// hidden; null when the button was not built first.
SceneObject* BuildCreditsPanel(Scene& scene, SceneObject& canvas, SceneObject* loading);

}  // namespace pc
