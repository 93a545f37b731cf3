#pragma once
// A particle emitter. Emission (a rate per second plus bursts) runs while the system is
// playing, for `duration` seconds or in cycles of it when looping; each particle lives
// its lifetime, falls under its share of gravity, changes colour over its life and, when
// collision is on, is moved along a segment test each step.
//
// Steps come from ParticleSystemsUpdate in the engine's system frame hook, by scaled frame
// time: paused, nothing moves. Particles are born at the end of a step at the emitter and
// move from the next one.
//
// Contacts are batched per step: one ParticleContactEvent per hit object per step, with
// `count` the number of particles that hit it in that step (each hit counts, bounces
// included) and `point` where the first of them hit. Each event is sent to the hit object
// and then to the emitter's object (once when they are the same); `other` is the hit
// object in both. Events go out after all particles have moved.
//
// Main thread only.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Random.hpp"
#include "engine/particles/ParticleSettings.hpp"

namespace pc {

class ParticleCollisionQuery;

struct Particle {
  Vec3 position{0.f};  // world space, or relative to the emitter in local space
  Vec3 velocity{0.f};  // metres per second, in the same space
  float age = 0.f;     // seconds
  float lifetime = 1.f;
  float size = 1.f;  // metres
  Color color;       // at its current age
};

class ParticleSystem : public Component {
 public:
  PC_COMPONENT(ParticleSystem)
  explicit ParticleSystem(ParticleSettings settings = {});

  ParticleSettings settings;

  // Particles per second. Setting 0 stops new particles while the live ones finish their
  // lifetime. A negative or non-finite rate is logged and taken as 0.
  float emissionRate() const { return settings.rateOverTime; }
  void SetEmissionRate(float perSecond);

  // Starts emission from the start of the cycle (bursts again) unless it is emitting now.
  void Play();
  // Stops emission; the live particles finish their lifetime unless `clear` is set.
  void Stop(bool clear = false);
  // Removes every live particle at once.
  void Clear();
  // Emits `count` particles now (up to the maximum), playing or not.
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  // Playing and within the emission time (always, when looping).
  bool isEmitting() const;
  // Has live particles or will make more.
  bool IsAlive() const;
  std::size_t particleCount() const { return particles_.size(); }
  float time() const { return time_; }                  // seconds into the current cycle
  long long contactCount() const { return contacts_; }  // particle hits since creation

  // For renderers: the live particles, read only, valid until the next step.
  std::span<const Particle> particles() const { return particles_; }
  Vec3 WorldPosition(const Particle& p) const;

  // One simulation step of `dt` seconds; called by ParticleSystemsUpdate.
  void Simulate(float dt, ParticleCollisionQuery* query);

  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct PendingContact {
    Ref<SceneObject> object;
    Vec3 point;
    int count;
  };
  void Move(float dt, ParticleCollisionQuery* query);
  bool Collide(Particle& p, const Vec3& from, const Vec3& to, const SceneObject* ignoreTree,
               ParticleCollisionQuery& query);
  const SceneObject& OwnTree() const;
  void AdvanceEmission(float dt);
  void Spawn(int count);
  void Deliver();

  Random rng_;
  std::vector<Particle> particles_;
  std::vector<PendingContact> pending_;
  float time_ = 0.f;
  float emitCarry_ = 0.f;  // fraction of a particle owed by the rate
  long long contacts_ = 0;
  bool playing_ = false;
  bool awoken_ = false;
};

}  // namespace pc
