#include "game/city/ScrollUV_River.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace pc {

ScrollUV_River::ScrollUV_River() {
  UseSteps(kFixedStep);
  Handler("DoActivateTrigger", [this] { DoActivateTrigger(); });
}

void ScrollUV_River::OnStart() {
  renderer_ = object().Get<MeshRenderer>();
  if (!renderer_) SetEnabled(false);
}

void ScrollUV_River::OnFixedStep() {
  if (!scroll) return;
  MeshRenderer* r = renderer_.get();
  if (!r || !r->material) return;
  // Whole texture widths are dropped (the texture repeats), in double, so the offset keeps
  // its precision over hours of play.
  const double t = engine().time().time;
  r->material->textureOffset = {static_cast<float>(std::fmod(t * horizontalScrollSpeed, 1.0)),
                                static_cast<float>(std::fmod(t * verticalScrollSpeed, 1.0))};
}

void ScrollUV_River::Inspect(Inspection& out) const {
  out.Add("scroll", scroll);
  if (const MeshRenderer* r = renderer_.get(); r && r->material)
    out.Add("textureOffset", r->material->textureOffset);
}

}  // namespace pc
