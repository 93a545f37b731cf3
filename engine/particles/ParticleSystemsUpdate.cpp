/*
 * Steps the registered particle systems, all with the one collision query chosen at the start of
 * the frame. Systems join when enabled and leave when disabled, which a contact handler may cause
 * in the middle of the loop. Joining therefore only appends and leaving only blanks a slot; Frame
 * removes the blanks once its loop is over.
 */
#include "engine/particles/ParticleSystemsUpdate.hpp"

#include <algorithm>

#include "engine/particles/ParticleCollisionQuery.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/PhysicsParticleQuery.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace pc {

ParticleSystemsUpdate::ParticleSystemsUpdate(Engine& engine) : engine_(engine) {}

std::unique_ptr<ParticleSystemsUpdate> ParticleSystemsUpdate::Install(Engine& engine) {
  auto sys = std::make_unique<ParticleSystemsUpdate>(engine);
  engine.AddSystem(sys.get(), SystemStage::Particles);
  engine.SetService<ParticleSystemsUpdate>(sys.get());
  // Picks up systems enabled before this service existed, whose OnEnable found nothing to register
  // with.
  for (ParticleSystem* p : engine.FindAll<ParticleSystem>())
    if (p->isActiveAndEnabled()) sys->Register(*p);
  return sys;
}

ParticleCollisionQuery* ParticleSystemsUpdate::collisionQuery() {
  if (ParticleCollisionQuery* q = engine_.service<ParticleCollisionQuery>()) return q;
  PhysicsWorld* world = engine_.service<PhysicsWorld>();
  if (!world) return nullptr;
  // The adapter is bound to one world, so it is made anew when the service changes.
  if (!physicsQuery_ || &physicsQuery_->world() != world)
    physicsQuery_ = std::make_unique<PhysicsParticleQuery>(*world);
  return physicsQuery_.get();
}

ParticleSystemsUpdate::~ParticleSystemsUpdate() {
  engine_.RemoveSystem(this);
  // A service set by another instance since then is left in place.
  if (engine_.service<ParticleSystemsUpdate>() == this)
    engine_.SetService<ParticleSystemsUpdate>(nullptr);
}

void ParticleSystemsUpdate::Frame(Engine&, float dt) {
  ParticleCollisionQuery* query = collisionQuery();
  // Systems registered during the loop wait for the next frame. Indexing stays valid when
  // push_back reallocates; iterators would not.
  const std::size_t n = systems_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (ParticleSystem* s = systems_[i]) s->Simulate(dt, query);
  if (dirty_) {
    dirty_ = false;
    std::erase(systems_, nullptr);
  }
}

void ParticleSystemsUpdate::Register(ParticleSystem& s) {
  if (std::find(systems_.begin(), systems_.end(), &s) == systems_.end()) systems_.push_back(&s);
}

void ParticleSystemsUpdate::Unregister(ParticleSystem& s) {
  auto it = std::find(systems_.begin(), systems_.end(), &s);
  if (it == systems_.end()) return;
  *it = nullptr;
  dirty_ = true;
}

std::size_t ParticleSystemsUpdate::systemCount() const {
  return static_cast<std::size_t>(
      std::count_if(systems_.begin(), systems_.end(), [](ParticleSystem* s) { return s; }));
}

}  // namespace pc
