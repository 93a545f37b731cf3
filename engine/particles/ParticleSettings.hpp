#pragma once
// Tuning data of a particle system. The live particles and play state are in
// ParticleSystem; these fields may be changed while it plays and take effect for the
// particles emitted from then on (colour over life and gravity act on every particle).
#include <cstdint>
#include <vector>

#include "engine/core/Types.hpp"

namespace pc {

struct ParticleBurst {
  float time = 0.f;  // seconds into each cycle of `duration`
  int count = 0;
};

enum class ParticleCollisionResponse : uint8_t {
  Kill,    // the particle dies where it hits
  Bounce,  // the particle rebounds off the surface and lives on
};

struct ParticleCollision {
  bool enabled = false;
  ParticleCollisionResponse response = ParticleCollisionResponse::Kill;
  float bounce = 0.5f;  // share of the speed into the surface kept on a bounce, 0..1
  float dampen = 0.f;   // share of the whole speed lost on a bounce, 0..1
  // Raise ParticleContactEvent on the hit object and on the emitter's object.
  bool sendContacts = true;
  // Pass through the emitter's own colliders: those of the object tree of the rigid body
  // the emitter rides on (the nearest Rigidbody at or above it), or of the emitter's own
  // object and below when it rides on none. A water cannon never hits its own car.
  bool ignoreOwnTree = true;
  uint32_t layerMask = 0xffffffffu;  // collider layers hit, bit per layer
  bool hitTriggers = false;          // trigger volumes are passed through unless set
};

struct ParticleSettings {
  float duration = 5.f;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;  // starts playing the first time the component is enabled
  int maxParticles = 1000;

  float startLifetime = 5.f;  // seconds
  float startSpeed = 5.f;     // metres per second along the emission direction
  float startSize = 1.f;      // metres
  float spreadAngle =
      25.f;  // half-angle of the emission cone about the emitter's forward (+Z), degrees, 0..180
  float gravityModifier = 0.f;           // multiple of the standard 9.81 m/s² downwards
  Color startColor{1.f, 1.f, 1.f, 1.f};  // colour at birth ...
  Color endColor{1.f, 1.f, 1.f, 1.f};    // ... blended linearly to this at the end of life

  float rateOverTime = 10.f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;

  // World space: particles stay where they were emitted when the emitter moves. Local
  // space: they move with it (positions are kept relative to the emitter).
  bool worldSpace = true;
  // Seed of the system's own generator; 0 draws one from the engine's Random when the
  // component is created, so that a run replays with the engine's seed.
  uint64_t seed = 0;

  ParticleCollision collision;
};

}  // namespace pc
