#pragma once
// ParticleCollisionQuery on the physics world's ray casts.
#include "engine/particles/ParticleCollisionQuery.hpp"

namespace pc {

class PhysicsWorld;

class PhysicsParticleQuery final : public ParticleCollisionQuery {
 public:
  explicit PhysicsParticleQuery(PhysicsWorld& world) : world_(&world) {}
  PhysicsWorld& world() const { return *world_; }
  bool Segment(const ParticleSegment& segment, ParticleHit& out) override;

 private:
  PhysicsWorld* world_;
};

}  // namespace pc
