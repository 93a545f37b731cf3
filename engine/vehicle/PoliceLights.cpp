/*
 * Flashes two groups of lamps in turn from one clock that restarts whenever the switch goes on.
 * Each frame picks a colour, and Show touches lamps only when their state changes.
 */
#include "engine/vehicle/PoliceLights.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

PoliceLights::PoliceLights() {
  UseSteps(kFrameStep);
}

void PoliceLights::OnStart() {
  Show(false, false);
  wasOn_ = false;
}

void PoliceLights::OnFrame() {
  if (!lightsOn) {
    if (wasOn_) Show(false, false);
    wasOn_ = false;
    return;
  }
  if (!wasOn_)
    phaseTime_ = 0.f;
  else
    phaseTime_ += engine().time().deltaTime;
  wasOn_ = true;
  // The 0.01 s floor keeps a zero or negative interval from breaking the division below.
  const float interval = flashInterval > 0.01f ? flashInterval : 0.01f;
  // Even intervals are red: at 0.2 s each, 0.3 s gives 1 (blue) and 0.5 s gives 2 (red).
  const bool red = static_cast<long>(std::floor(phaseTime_ / interval)) % 2 == 0;
  Show(red, !red);
}

void PoliceLights::Show(bool red, bool blue) {
  if (red != redShown_)
    for (const Ref<SceneObject>& l : redLamps)
      if (l) l->SetActive(red);
  if (blue != blueShown_)
    for (const Ref<SceneObject>& l : blueLamps)
      if (l) l->SetActive(blue);
  redShown_ = red;
  blueShown_ = blue;
}

void PoliceLights::Inspect(Inspection& out) const {
  out.Add("lightsOn", lightsOn);
  out.Add("red", redShown_);
  out.Add("blue", blueShown_);
}

}  // namespace pc
