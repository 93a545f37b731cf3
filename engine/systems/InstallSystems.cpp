#include "engine/systems/InstallSystems.hpp"

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/Assert.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/particles/ParticleSystemsUpdate.hpp"
#include "engine/ui/EventSystem.hpp"

namespace pc {

EngineSystemSet::EngineSystemSet() = default;
EngineSystemSet::~EngineSystemSet() {
  Reset();
}
EngineSystemSet::EngineSystemSet(EngineSystemSet&&) noexcept = default;
EngineSystemSet& EngineSystemSet::operator=(EngineSystemSet&& other) noexcept {
  if (this != &other) {
    Reset();
    physics = std::move(other.physics);
    input = std::move(other.input);
    events = std::move(other.events);
    animation = std::move(other.animation);
    particles = std::move(other.particles);
    nav = std::move(other.nav);
    audio = std::move(other.audio);
  }
  return *this;
}

void EngineSystemSet::Reset() {
  // The reverse of the frame's order: the event system reads the input, particles ask the
  // physics world for colliders, so those go last.
  audio.reset();
  nav.reset();
  particles.reset();
  animation.reset();
  events.reset();
  input.reset();
  physics.reset();
}

EngineSystemSet InstallEngineSystems(Engine& engine, const EngineSystemChoice& choice) {
  const unsigned want = choice.systems;
  PC_ASSERT(!(want & kEventSystem) || (want & kInputSystem),
            "InstallEngineSystems: events need input");
  EngineSystemSet set;
  // Each system joins the frame at its own SystemStage; installing them in that order too
  // keeps the services in place before anything that looks them up at installation.
  if (want & kPhysicsSystem) {
    set.physics = std::make_unique<PhysicsWorld>(choice.physicsSettings);
    set.physics->Install(engine);
  }
  if (want & kInputSystem) set.input = InputSystem::Install(engine);
  if (want & kEventSystem) set.events = EventSystem::Install(engine);
  if (want & kAnimationSystem) set.animation = AnimationSystem::Install(engine);
  if (want & kParticleSystem) set.particles = ParticleSystemsUpdate::Install(engine);
  if (want & kNavigationSystem) {
    set.nav = std::make_unique<NavMesh>(choice.navSettings);
    set.nav->Install(engine);
  }
  if (want & kAudioSystem)
    set.audio = AudioSystem::Install(engine, choice.audioBackend, choice.audioConfig);
  return set;
}

}  // namespace pc
