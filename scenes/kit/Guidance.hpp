#pragma once
// The guidance of a driving scene, built in one piece: the target marker on a canvas (an
// icon with the distance under it), the arrow over the patrol car, and the GuidanceTarget
// that chooses what both point at. The scene then gives the guidance its candidates
// (suspects, fire, gates, finishes) and its end screens.
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"

namespace pc {
class GuidanceTarget;
}

namespace pc::kit {

struct TargetMarkerWidgets {
  UiImage* icon = nullptr;  // "TargetMarker", hidden until there is a target
  Text* meters = nullptr;   // "TargetMarker/Meters", under the icon
};
// The marker on `canvas`. It moves over the whole screen, so it catches no clicks.
TargetMarkerWidgets TargetMarker(Scene& s, SceneObject& canvas);

struct GuidanceHud {
  UiImage* marker = nullptr;
  Text* meters = nullptr;
  std::string unit = "m";
  // Canvases whose widgets the marker keeps clear of while they show.
  std::vector<SceneObject*> keepClearOf;
};

// The look of the arrow over the car: a lit gold with a glow of its own, so that its faces
// are told apart by the light and it still shows in the shade.
MaterialPtr TargetArrowLook();

// The marker's waypoint rides on `car` (the distance shown is the car's), the arrow
// ("TargetArrow") hangs over its roof; the guidance itself is the root "Guidance".
GuidanceTarget& BuildGuidance(Scene& s, SceneObject& car, const GuidanceHud& hud);
// A second arrow, `height` metres over `vehicle` and `scale` times the car's, shown in place
// of the car's while `aboard` is active (the officer rides that vehicle).
void AddRiddenArrow(Scene& s, GuidanceTarget& guidance, SceneObject& vehicle, SceneObject& aboard,
                    float height, float scale);

}  // namespace pc::kit
