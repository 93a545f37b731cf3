#pragma once
// The garage's side buttons that open the reward panels (the daily rewards and the free
// coins): a column at the left of the garage's screen, under CREDITS and above the arrow.
// They sit on a canvas of their own drawn under the garage's, so the garage's dialogs and
// its loading screen cover them as they cover the garage's own buttons; the panels they
// open go on the garage's canvas, over everything (they are modal, so no mode can start
// behind them).
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace pc {

// What a reward panel's builder needs of the garage.
struct GarageSideTargets {
  SceneObject* canvas = nullptr;  // "GarageCanvas"
  Text* coinText = nullptr;       // the balance at the top right
  AudioSource* click = nullptr;   // the click of the garage's buttons
};

// The canvas of the side buttons ("GarageSideButtons"), made by the first caller.
SceneObject& GarageSideCanvas(Scene& scene);

// The side button in `slot` (0 the first under CREDITS), pressing `target`'s `handler` and
// answering `control`.
Button& SideButton(Scene& scene, int slot, std::string name, std::string_view caption,
                   SceneObject& target, std::string handler, std::string control);

// A small red badge ("!") just right of a side button, hidden at first.
SceneObject& SideBadge(Scene& scene, Button& button, std::string_view text);

}  // namespace pc
