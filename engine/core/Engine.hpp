#pragma once
// The engine: owns the scenes, the clock, the timed sequences and the services, and runs
// the frame. The order of work in one frame is written down in docs/architecture.md and
// implemented in Engine::Frame; keep the two in step.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Sequence.hpp"
#include "engine/core/Time.hpp"

namespace pc {

class PersistentStore;

// An engine-level service that takes part in the frame (physics, animation, audio,
// input, rendering ...). Every hook is optional.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame(Engine&) {}        // input is read here
  virtual void FixedStep(Engine&, float) {}  // after components' fixed steps
  virtual void Frame(Engine&, float) {}      // after sequences, before late frame
  virtual void Render(Engine&) {}
  virtual void SceneUnloading(Engine&, Scene&) {}  // before the old scene's objects die
};

// Where an engine system's hooks run among the other systems'. Each hook (BeginFrame,
// FixedStep, Frame, Render, SceneUnloading) visits the systems stage by stage in this
// order, whatever order they were installed in; systems of one stage keep the order they
// were added in. This is the frame's order as docs/architecture.md ("The frame") writes it
// down; keep the two in step.
enum class SystemStage : uint8_t {
  Physics,     // BeginFrame: interpolated bodies back on their simulated pose, so that
               // the input and button handlers after it see where bodies really are
  Input,       // BeginFrame: the queued input applied
  Events,      // BeginFrame: hit tests and widget events (button handlers) on that input
  Animation,   // Frame: after the physics world has put the bodies' smoothed poses
  Particles,   // Frame: particles collide with the colliders where physics left them
  Navigation,  // Frame: the crowd moves its agents
  Audio,       // Frame: after everything that moves a source or the listener
  Drawing,     // Render: the 3D cameras, then the user-interface overlay
  Game,        // the game's own systems (settings appliers, test probes), after the engine's
};

struct EngineConfig {
  uint64_t seed = 1;
  float fixedDeltaTime = 0.02f;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  // What the engine was made with (its seed: for a component that keeps a random stream of
  // its own, so as not to shift the draws of the game's one stream).
  const EngineConfig& config() const { return config_; }
  SequenceScheduler& sequences() { return sequences_; }

  // Services by type, set up by the application or a test; lookups belong at start-up.
  template <class T>
  void SetService(T* service) {
    services_[std::type_index(typeid(T))] = service;
  }
  template <class T>
  T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // The persistent store (kept apart from the typed services: nearly every part uses it).
  PersistentStore* store() const { return store_; }
  void SetStore(PersistentStore* store) { store_ = store; }

  // Adds `s` to the frame at its stage (after the systems already at that stage). The
  // system must outlive its place in the frame: it removes itself before it dies.
  void AddSystem(EngineSystem* s, SystemStage stage = SystemStage::Game);
  void RemoveSystem(EngineSystem* s);
  // The systems in the order their hooks run.
  const std::vector<EngineSystem*>& systems() const { return systems_; }

  // --- Objects ---
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  SceneObject& Instantiate(const ObjectTemplate& t, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  // Queued; applied at the end of the frame. Safe on a null or already queued object.
  void Destroy(SceneObject* o);
  void Destroy(Component* c);
  // Moves the object's root into the persistent scene, which survives loads.
  void KeepAcrossLoads(SceneObject& o);

  // Look-ups that find only active objects. A name with '/' is a path; a leading '/'
  // anchors it at a scene root.
  SceneObject* Find(std::string_view nameOrPath) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindFirst() const {
    for (Scene* s : LiveScenes())
      for (const auto& r : s->roots())
        if (T* t = r->GetInChildren<T>(false)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Scene* s : LiveScenes())
      for (const auto& r : s->roots()) r->GetAllInChildren<T>(out, includeInactive);
    return out;
  }
  // The first component with that TypeName() on an active object (with `includeInactive`,
  // on any object of the live scenes).
  Component* FindFirstByTypeName(std::string_view typeName, bool includeInactive = false) const;
  // Any object (active or not) by full path from a root.
  SceneObject* FindByPathIncludingInactive(std::string_view path) const;

  // Calls the named handler on the first component of `o` that has one.
  bool CallHandler(SceneObject& o, std::string_view handler, const HandlerArg& arg = {});

  // --- Scenes ---
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  std::vector<std::string> SceneNames() const;
  // Switches at the end of this frame. An unknown name logs an error and changes nothing.
  void LoadScene(std::string name);
  // Builds the scene in the background; see SceneLoad. Loads complete in the order
  // started. A request for a scene whose load is already queued joins that load: the same
  // SceneLoad comes back, so one scene is never queued twice. A load held back
  // (allowSceneActivation false) that nobody holds any more (its requester ended with its
  // component or its scene) can never be allowed: it is dropped at the next switch point
  // and the loads behind it go on. An unknown name gives a load that is done and failed.
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string name);
  // A scene switch is on its way: an immediate load at the end of this frame, or a
  // background load that can still complete.
  bool sceneLoadPending() const;
  const std::string& activeSceneName() const { return active_->name(); }

  // --- Frame ---
  // One frame of `realDeltaSeconds` of real time.
  void Frame(double realDeltaSeconds);
  void RunFrames(int count, double realDeltaSeconds);
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Step bookkeeping, used by components.
  void ComponentCreated(Component& c);
  void ComponentEnabled(Component& c);
  void ComponentDisabled(Component& c);
  // Every component of the subtree that is active in the hierarchy runs its creation step,
  // then every enabled one its enable step.
  void Awaken(SceneObject& root);
  void Awaken(const std::vector<SceneObject*>& roots);
  std::size_t frameStepCount() const;

 private:
  std::vector<Scene*> LiveScenes() const;
  void RunPendingStarts();
  void RegisterSteps(Component& c);
  void RunStep(int kind);
  void ApplyDeferred();
  void DropAbandonedLoads();
  void TearDown(SceneObject& o);
  void FinishTearDown(SceneObject& o);
  void ReleaseObject(SceneObject& o);
  void ActivateScene(std::unique_ptr<Scene> next);
  std::unique_ptr<Scene> BuildScene(const std::string& name);
  void CompactStepLists();

  EngineConfig config_;
  Time time_;
  Random random_;
  SequenceScheduler sequences_;
  std::unordered_map<std::type_index, void*> services_;
  PersistentStore* store_ = nullptr;
  std::vector<EngineSystem*> systems_;     // in hook order
  std::vector<SystemStage> systemStages_;  // the stage of each, parallel to systems_
  std::unordered_map<std::string, SceneBuilder> builders_;

  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::string pendingLoad_;
  std::deque<std::shared_ptr<SceneLoad>> asyncLoads_;

  std::vector<Component*> stepLists_[3];
  bool stepListsDirty_ = false;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<SceneObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  double accumulator_ = 0.0;
  bool quitRequested_ = false;
};

}  // namespace pc
