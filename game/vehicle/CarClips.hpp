#pragma once
// The animation clips of a patrol car's lamps. Plain data, made once and shared by every
// car. All loop, and each rests with its lamps dark on its first frame, so that rewinding a
// clip (setting it to 0 and stopping) leaves the lamps off.
#include <memory>

#include "engine/anim/AnimationClip.hpp"

namespace pc::cars {

// Clip and track names: the clip names are what the equipment panel plays.
inline constexpr const char* kArrowLightClip = "CarArrowLight";  // track "Arrow"
inline constexpr const char* kLampClip = "CarLamp";              // tracks "Left", "Right"
inline constexpr const char* kSirenClip = "CarSiren";            // tracks "RedOn", "BlueOn"
inline constexpr const char* kBlinkClip = "Blink";               // tracks "Front", "Rear"

// Indicator tell-tale on the dashboard: dark 0.4 s, lit 0.4 s (75 blinks a minute, in step
// with the "indicator" relay sound).
std::shared_ptr<const AnimationClip> ArrowLightClip();
// Grille flashers: left and right lamps in turn, 0.15 s each, dark for a moment between.
std::shared_ptr<const AnimationClip> LampClip();
// Light bar: red then blue, 0.25 s each.
std::shared_ptr<const AnimationClip> SirenClip();
// An indicator lamp blinking by itself while its object is enabled (the car's exterior
// indicators play it automatically): lit 0.4 s, dark 0.4 s.
std::shared_ptr<const AnimationClip> IndicatorBlinkClip();

}  // namespace pc::cars
