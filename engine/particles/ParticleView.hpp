#pragma once
// Shows the live particles of a particle system as small shapes: a pool of mesh objects
// under the view's object, posed each frame at the particles (nearest-first cut at
// `maxShown`), sized and tinted as the particles are, and drawn long along their motion
// when `stretch` is set. The shapes share one mesh and one
// material, so the whole view is one instanced draw.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/render/Material.hpp"

namespace pc {

class ParticleSystem;
class SceneObject;

class ParticleView final : public Component {
 public:
  PC_COMPONENT(ParticleView)
  ParticleView();

  Ref<ParticleSystem> system;  // default: the one on this object
  MaterialPtr material;        // default: an unlit white
  int maxShown = 120;
  float sizeScale = 1.f;  // shape size per particle size
  // Seconds of travel: a shape is drawn stretched along its particle's velocity to the
  // distance it covers in this time (a jet of water reads as a stream); 0 keeps it round.
  float stretch = 0.f;

  int shown() const { return shown_; }

 protected:
  void OnStart() override;
  void OnLateFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Hide(std::size_t from);
  std::vector<Ref<SceneObject>> pool_;
  int shown_ = 0;
};

}  // namespace pc
