/*
 * Simulates the particles of one emitter. Simulate moves the live particles, then advances
 * emission, then sends the contacts gathered during the move, so contact handlers run when no loop
 * over the particles is active. The emission clock and Emit both create particles through Spawn,
 * which enforces the maximum. Positions and velocities are kept in the space chosen by
 * settings.worldSpace, while collisions are worked out in world space either way.
 */
#include "engine/particles/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/particles/ParticleCollisionQuery.hpp"
#include "engine/particles/ParticleSystemsUpdate.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace pc {

namespace {
constexpr float kGravity = 9.81f;  // m/s², standard gravity
// A bounced particle restarts this far off the surface so that its next segment does not
// begin inside the collider.
constexpr float kSkin = 1e-3f;

// Does not clamp t; Move passes age / lifetime of a particle still alive, which is below 1.
Color Mix(const Color& a, const Color& b, float t) {
  return Color{LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
               LerpUnclamped(a.a, b.a, t)};
}
}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings s) : settings(std::move(s)), rng_(settings.seed) {}

void ParticleSystem::OnCreate() {
  if (settings.seed == 0) rng_ = Random(engine().random().NextU32());
}

void ParticleSystem::OnEnable() {
  if (auto* sys = engine().service<ParticleSystemsUpdate>()) sys->Register(*this);
  // Only the first enable looks at playOnAwake, so a system that was stopped stays stopped when it
  // is disabled and enabled again.
  if (!awoken_) {
    awoken_ = true;
    if (settings.playOnAwake) Play();
  }
}

void ParticleSystem::OnDisable() {
  // Playing state and live particles are left alone, so a system enabled again carries on where it
  // was.
  if (auto* sys = engine().service<ParticleSystemsUpdate>()) sys->Unregister(*this);
}

void ParticleSystem::SetEmissionRate(float perSecond) {
  // The finite test is needed beside the sign test because NaN < 0 is false.
  if (!std::isfinite(perSecond) || perSecond < 0.f) {
    log::Warningf("ParticleSystem on '{}': emission rate {} taken as 0", object().Path(),
                  perSecond);
    perSecond = 0.f;
  }
  settings.rateOverTime = perSecond;
}

void ParticleSystem::Play() {
  // A one-shot past its duration no longer emits, so Play restarts it even while its last
  // particles live and playing_ is still true.
  if (isEmitting()) return;
  playing_ = true;
  time_ = 0.f;
  emitCarry_ = 0.f;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  Spawn(count);
}

bool ParticleSystem::isEmitting() const {
  return playing_ && (settings.looping || time_ < settings.duration);
}

bool ParticleSystem::IsAlive() const {
  if (!particles_.empty()) return true;
  if (!isEmitting()) return false;
  if (settings.rateOverTime > 0.f) return true;
  // With a rate of 0 only bursts can add particles. A burst at exactly time_ still counts for a
  // one-shot, since AdvanceEmission fires bursts up to but not including the end of a step.
  for (const ParticleBurst& b : settings.bursts)
    if (b.count > 0 && (settings.looping || b.time >= time_)) return true;
  return false;
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return settings.worldSpace ? p.position : object().TransformPoint(p.position);
}

void ParticleSystem::Simulate(float dt, ParticleCollisionQuery* query) {
  // Written as a negated test so that a NaN step returns too, along with zero and negative ones.
  if (!(dt > 0.f)) return;
  Move(dt, query);
  AdvanceEmission(dt);
  Deliver();
}

void ParticleSystem::Move(float dt, ParticleCollisionQuery* query) {
  Vec3 gravity = Down() * (kGravity * settings.gravityModifier);
  // Local velocities turn with the emitter, so world down is brought into its frame; particles of
  // a tilted emitter still fall straight down.
  if (!settings.worldSpace) gravity = glm::inverse(object().rotation()) * gravity;
  const bool collide = settings.collision.enabled && query;
  const SceneObject* ignore = collide && settings.collision.ignoreOwnTree ? &OwnTree() : nullptr;
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    // Age is checked before moving, so a particle that expires in this step neither travels nor
    // hits anything.
    bool dead = p.age >= p.lifetime;
    if (!dead) {
      // Velocity changes before position: from rest, with a gravityModifier of 1 and a dt of 0.1,
      // the particle gains 0.981 m/s and already falls 0.0981 m in this step.
      p.velocity += gravity * dt;
      const Vec3 to = p.position + p.velocity * dt;
      if (collide)
        dead = Collide(p, p.position, to, ignore, *query);
      else
        p.position = to;
      p.color = Mix(settings.startColor, settings.endColor, p.age / p.lifetime);
    }
    if (dead) {
      // Order does not matter to anyone; swap with the last, which is not yet stepped.
      particles_[i] = particles_.back();
      // The index stays put, so the particle moved into this slot is stepped next.
      particles_.pop_back();
    } else {
      ++i;
    }
  }
}

const SceneObject& ParticleSystem::OwnTree() const {
  if (const Rigidbody* body = object().GetInParent<Rigidbody>()) return body->object();
  return object();
}

bool ParticleSystem::Collide(Particle& p, const Vec3& from, const Vec3& to,
                             const SceneObject* ignoreTree, ParticleCollisionQuery& query) {
  const bool local = !settings.worldSpace;
  ParticleSegment seg;
  seg.from = local ? object().TransformPoint(from) : from;
  seg.to = local ? object().TransformPoint(to) : to;
  seg.ignoreTree = ignoreTree;
  seg.layerMask = settings.collision.layerMask;
  seg.hitTriggers = settings.collision.hitTriggers;
  ParticleHit hit;
  if (!query.Segment(seg, hit)) {
    p.position = to;
    return false;
  }
  // Counts every hit, including those that raise no event because sendContacts is off or the hit
  // has no object.
  ++contacts_;
  SceneObject* hitObject = hit.object.get();
  if (settings.collision.sendContacts && hitObject) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const PendingContact& c) { return c.object.get() == hitObject; });
    if (it == pending_.end())
      pending_.push_back({hitObject, hit.point, 1});
    else
      ++it->count;
  }
  // The contact is recorded before this, so killed particles are reported too. Their position is
  // not updated, as Move removes them.
  if (settings.collision.response == ParticleCollisionResponse::Kill) return true;
  // Bounce: reflect, keep `bounce` of the speed into the surface and lose `dampen` of all.
  // The rest of this step's travel is dropped.
  Vec3 v = local ? object().rotation() * p.velocity : p.velocity;
  const Vec3 n = hit.normal;
  // The normal faces the segment's start, so the dot product is negative for a particle moving in.
  // With v (3, -4, 0), n (0, 1, 0) and bounce 0.5 it is -4, and v becomes (3, 2, 0); a dampen of
  // 0.5 then gives (1.5, 1, 0).
  v -= (1.f + Clamp01(settings.collision.bounce)) * glm::dot(v, n) * n;
  v *= 1.f - Clamp01(settings.collision.dampen);
  const Vec3 rest = hit.point + n * kSkin;
  p.velocity = local ? glm::inverse(object().rotation()) * v : v;
  p.position = local ? object().InverseTransformPoint(rest) : rest;
  return false;
}

void ParticleSystem::AdvanceEmission(float dt) {
  if (!playing_) return;
  // The minimum bounds the loop below: a looping step of 0.1 s takes about 100 passes at worst.
  const float duration = std::max(settings.duration, 1e-3f);
  int burstCount = 0;
  float emitTime = 0.f;  // seconds of this step within the emission time
  float t = time_;
  float left = dt;
  // Walk the step through cycle ends so that each cycle's bursts (times in
  // [0, duration)) fire once.
  while (left > 0.f && t < duration) {
    // Looping with duration 1, time_ 0.9 and a step of 0.3, the first pass covers 0.9 to 1 and the
    // second 0 to 0.2, where a burst at 0 fires again. A one-shot leaves the loop at its duration,
    // so the rest of the step emits nothing.
    const bool crossesEnd = t + left >= duration;
    const float end = crossesEnd ? duration : t + left;
    for (const ParticleBurst& b : settings.bursts)
      if (b.time >= t && b.time < end) burstCount += std::max(b.count, 0);
    emitTime += end - t;
    left = crossesEnd ? left - (duration - t) : 0.f;
    t = end;
    if (crossesEnd && settings.looping) t = 0.f;  // the next cycle
  }
  time_ = t;
  // At a rate of 10 and steps of 0.0625 s, each step owes 0.625: the first spawns none, the second
  // reaches 1.25, spawns one and carries 0.25.
  emitCarry_ += settings.rateOverTime * emitTime;
  const float whole = std::floor(emitCarry_);
  emitCarry_ -= whole;
  // Particles that Spawn has no room for are lost, not owed, since the carry has already been
  // reduced.
  Spawn(static_cast<int>(whole) + burstCount);
  // A finished one-shot stops playing once its last particle has died.
  if (!settings.looping && time_ >= duration && particles_.empty()) playing_ = false;
}

void ParticleSystem::Spawn(int count) {
  // Room goes negative when maxParticles is lowered below the live count; nothing is spawned then,
  // and the live particles stay.
  const int room = std::max(settings.maxParticles, 0) - static_cast<int>(particles_.size());
  count = std::min(count, room);
  if (count <= 0) return;
  const bool world = settings.worldSpace;
  // Local particles start at the origin, unrotated; WorldPosition and Collide apply the emitter's
  // transform later.
  const Vec3 origin = world ? object().position() : Vec3(0.f);
  const Quat turn = world ? object().rotation() : QuatIdentity();
  // At 0 degrees the cosine is 1 and all particles leave along +Z; at 180 it is -1 and the cap is
  // the whole sphere.
  const float cosSpread = std::cos(Clamp(settings.spreadAngle, 0.f, 180.f) * kDeg2Rad);
  for (int k = 0; k < count; ++k) {
    // Uniform over the spherical cap of the cone.
    const float cosTheta = 1.f - rng_.Value() * (1.f - cosSpread);
    // The max keeps rounding from producing the square root of a negative number, which would be
    // NaN.
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = rng_.Value() * 2.f * kPi;
    const Vec3 dir(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    Particle p;
    p.position = origin;
    p.velocity = turn * dir * settings.startSpeed;
    p.lifetime = std::max(settings.startLifetime, 1e-4f);
    p.size = settings.startSize;
    p.color = settings.startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Deliver() {
  if (pending_.empty()) return;
  std::vector<PendingContact> due;
  // Emptied before any handler runs, so contacts recorded from inside a handler cannot disturb the
  // loop below.
  due.swap(pending_);
  for (const PendingContact& c : due) {
    ParticleContactEvent e;
    e.other = c.object;
    e.emitter = this;
    e.point = c.point;
    e.count = c.count;
    SceneObject* hit = c.object.get();
    if (hit) hit->SendParticleContact(e);
    // When the reference has come up empty, the emitter's object still gets the event, since null
    // differs from it.
    if (hit != &object()) object().SendParticleContact(e);
  }
}

void ParticleSystem::Inspect(Inspection& out) const {
  out.Add("particleCount", static_cast<int64_t>(particles_.size()));
  out.Add("emissionRate", static_cast<double>(settings.rateOverTime));
  out.Add("playing", playing_);
  out.Add("emitting", isEmitting());
  out.Add("alive", IsAlive());
  out.Add("time", static_cast<double>(time_));
  out.Add("contacts", static_cast<int64_t>(contacts_));
}

}  // namespace pc
