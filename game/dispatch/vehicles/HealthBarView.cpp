/*
 * Fits the fill to the slider's share each late frame, shrinking it towards the bar's left end.
 */
#include "game/dispatch/vehicles/HealthBarView.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Slider.hpp"

namespace pc {

void HealthBarView::OnLateFrame() {
  const Slider* s = slider.get();
  SceneObject* f = fill.get();
  if (!s || !f) return;
  const float share = std::clamp(s->normalizedValue(), 0.f, 1.f);
  f->SetLocalScale(Vec3(std::max(share * width, 0.001f), f->localScale().y, f->localScale().z));
  // With width 2 and share 0.25 the centre lies at -1 + 0.25 = -0.75.
  f->SetLocalPosition(
      Vec3(-width * 0.5f + share * width * 0.5f, f->localPosition().y, f->localPosition().z));
}

}  // namespace pc
