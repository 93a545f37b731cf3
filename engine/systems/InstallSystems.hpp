#pragma once
// The one way to put the engine's systems on an engine: the game, the benchmarks and the
// test fixtures all install through InstallEngineSystems, so that they all run the frame
// in its written order (docs/architecture.md, "The frame"; each system takes its
// SystemStage, so the order holds whichever subset is asked for):
//
//   input step      PhysicsWorld (interpolated bodies back on their simulated pose),
//                   InputSystem (queued input), EventSystem (hit tests, button handlers)
//   fixed steps     PhysicsWorld (trigger and contact callbacks after each step)
//   systems' frame  PhysicsWorld (smoothed poses), AnimationSystem, ParticleSystemsUpdate,
//                   NavMesh (crowd agents), AudioSystem
//
// Drawing (the Renderer with its overlay) needs a window and joins later, at its own stage.
//
// Usage:
//   EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
//   systems.physics->Raycast(...);
//
// The set owns the systems; destroy it before the engine (declare it after the Engine).
// Its destructor takes the systems out in the reverse of the frame's order. Main thread.
#include <memory>

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace pc {

class AnimationSystem;
class Engine;
class EventSystem;
class InputSystem;
class ParticleSystemsUpdate;

// The engine systems, as flags of EngineSystemChoice::systems.
enum EngineSystemFlag : unsigned {
  kPhysicsSystem = 1u << 0,
  kInputSystem = 1u << 1,
  kEventSystem = 1u << 2,  // needs input (it reads the applied pointer and keys)
  kAnimationSystem = 1u << 3,
  kParticleSystem = 1u << 4,
  kNavigationSystem = 1u << 5,
  kAudioSystem = 1u << 6,
  kAllEngineSystems = (1u << 7) - 1,
};

// Which systems to install, and their settings. A fixture that needs only some asks for
// those: {.systems = kPhysicsSystem | kNavigationSystem}.
struct EngineSystemChoice {
  unsigned systems = kAllEngineSystems;
  PhysicsSettings physicsSettings;
  NavMeshSettings navSettings;
  // Silent by default so that tests and benchmarks are the same on every machine.
  AudioBackend audioBackend = AudioBackend::Silent;
  AudioConfig audioConfig;
};

struct EngineSystemSet {
  EngineSystemSet();
  ~EngineSystemSet();
  EngineSystemSet(EngineSystemSet&&) noexcept;
  EngineSystemSet& operator=(EngineSystemSet&&) noexcept;
  EngineSystemSet(const EngineSystemSet&) = delete;
  EngineSystemSet& operator=(const EngineSystemSet&) = delete;

  // Null when not asked for.
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<InputSystem> input;
  std::unique_ptr<EventSystem> events;
  std::unique_ptr<AnimationSystem> animation;
  std::unique_ptr<ParticleSystemsUpdate> particles;
  std::unique_ptr<NavMesh> nav;
  std::unique_ptr<AudioSystem> audio;

  // Takes the systems out of their engine and frees them, last stage first.
  void Reset();
};

// Installs the chosen systems on `engine` (each becomes its service and joins the frame at
// its stage). Events without input is a broken choice (an assert).
EngineSystemSet InstallEngineSystems(Engine& engine, const EngineSystemChoice& choice = {});

}  // namespace pc
