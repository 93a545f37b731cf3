#pragma once
// Steps every enabled ParticleSystem in the engine's system frame hook, by scaled frame
// time, in the order they were enabled. Collision tests go to the engine service
// Engine::service<ParticleCollisionQuery>() when one is set, else to the PhysicsWorld
// service (ray casts against its colliders, as of its last fixed step), else nowhere.
// Systems register themselves while enabled; a disabled system keeps its particles, frozen.
//
//   auto particles = ParticleSystemsUpdate::Install(engine);  // destroy it before the engine
//
// Install registers the engine system and the service and takes in particle systems
// enabled before it; the destructor takes both back out. Main thread only.
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"

namespace pc {

class ParticleSystem;
class ParticleCollisionQuery;
class PhysicsParticleQuery;
class PhysicsWorld;

class ParticleSystemsUpdate : public EngineSystem {
 public:
  static std::unique_ptr<ParticleSystemsUpdate> Install(Engine& engine);
  explicit ParticleSystemsUpdate(Engine& engine);
  ~ParticleSystemsUpdate() override;
  ParticleSystemsUpdate(const ParticleSystemsUpdate&) = delete;
  ParticleSystemsUpdate& operator=(const ParticleSystemsUpdate&) = delete;

  void Frame(Engine& engine, float dt) override;

  // Called by the components as they are enabled and disabled; registering twice is harmless.
  void Register(ParticleSystem& s);
  void Unregister(ParticleSystem& s);
  std::size_t systemCount() const;

  // The query the next step will use (null: none).
  ParticleCollisionQuery* collisionQuery();

 private:
  Engine& engine_;
  std::unique_ptr<PhysicsParticleQuery> physicsQuery_;  // on the world it was made for
  // Slots go null when a system leaves during the walk and are compacted after it;
  // systems that arrive during the walk wait for the next frame.
  std::vector<ParticleSystem*> systems_;
  bool dirty_ = false;
};

}  // namespace pc
