/*
 * Draws a particle system's live particles as sphere objects from a pool that grows to the most
 * shown at once and is emptied only on destruction. Each late frame takes the first particles up
 * to the limit, adds missing shapes, then poses, sizes and tints one shape per particle by index.
 * Spare shapes are deactivated and wait for reuse.
 */
#include "engine/particles/ParticleView.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"

namespace pc {

ParticleView::ParticleView() {
  UseSteps(kLateFrameStep);
}

void ParticleView::OnStart() {
  if (!system) system = object().Get<ParticleSystem>();
  if (!material) {
    material = MakeMaterial({1.f, 1.f, 1.f, 1.f}, "Particle");
    material->unlit = true;
  }
}

void ParticleView::Hide(std::size_t from) {
  for (std::size_t i = from; i < pool_.size(); ++i)
    if (SceneObject* o = pool_[i].get(); o && o->activeSelf()) o->SetActive(false);
}

void ParticleView::OnDisable() {
  Hide(0);
}

void ParticleView::OnDestroy() {
  // The shapes are roots, so destroying the view's own object would not take them along.
  for (const Ref<SceneObject>& o : pool_) engine().Destroy(o.get());
  pool_.clear();
}

void ParticleView::OnLateFrame() {
  ParticleSystem* ps = system.get();
  if (!ps) {
    Hide(0);
    shown_ = 0;
    return;
  }
  const auto particles = ps->particles();
  // A negative limit becomes 0 before the cast; cast directly, -1 would turn into a huge unsigned
  // count and lift the limit.
  const std::size_t n = std::min(particles.size(), static_cast<std::size_t>(std::max(maxShown, 0)));
  // Shapes are roots so that the view's own pose and scale never move them.
  while (pool_.size() < n) {
    SceneObject& o = engine().CreateObject("Particle");
    o.Add<MeshRenderer>(Primitives::Sphere(), material);
    pool_.emplace_back(&o);
  }
  for (std::size_t i = 0; i < n; ++i) {
    SceneObject* o = pool_[i].get();
    if (!o) continue;
    const Particle& p = particles[i];
    o->SetActive(true);
    const float size = p.size * sizeScale;
    const Vec3 v = ps->settings.worldSpace ? p.velocity : ps->object().rotation() * p.velocity;
    const float length = glm::length(v) * stretch;
    // At speed 10 and stretch 0.05 the length is 0.5, so a shape of size 0.1 is drawn long.
    if (length > size) {
      // Centred on the particle, lying along its motion.
      o->SetPositionAndRotation(ps->WorldPosition(p), LookRotation(v / glm::length(v)));
      o->SetLocalScale(Vec3(size, size, length));
    } else {
      o->SetPosition(ps->WorldPosition(p));
      o->SetLocalScale(Vec3(size));
    }
    if (auto* r = o->Get<MeshRenderer>()) r->color = p.color;
  }
  Hide(n);
  shown_ = static_cast<int>(n);
}

}  // namespace pc
