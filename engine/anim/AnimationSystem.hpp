#pragma once
// Advances every enabled Animation and Animator in the engine's system frame hook (after
// the components' frame steps and the timed sequences, before the after-frame steps), in
// the order they were enabled. Components register themselves while enabled; nothing is
// looked up per frame.
//
//   Engine engine;
//   auto animation = AnimationSystem::Install(engine);  // keep it; destroy it before the engine
//
// Install registers the system and the service (Engine::service<AnimationSystem>()) and
// takes in components that were enabled before it. The destructor takes both back out.
// Main thread only.
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"

namespace pc {

class Animation;
class Animator;

class AnimationSystem : public EngineSystem {
 public:
  static std::unique_ptr<AnimationSystem> Install(Engine& engine);
  explicit AnimationSystem(Engine& engine) : engine_(engine) {}
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void Frame(Engine& engine, float dt) override;

  // Called by the components as they are enabled and disabled. Registering twice is harmless.
  void Register(Animation& a);
  void Unregister(Animation& a);
  void Register(Animator& a);
  void Unregister(Animator& a);

  std::size_t animationCount() const;
  std::size_t animatorCount() const;

 private:
  // Slots go null when a component leaves during a walk and are compacted afterwards;
  // components that arrive during a walk wait for the next frame.
  template <class T>
  struct List {
    std::vector<T*> items;
    bool dirty = false;
    void Add(T* t);
    void Remove(T* t);
    void Compact();
    std::size_t Count() const;
  };
  Engine& engine_;
  List<Animation> animations_;
  List<Animator> animators_;
};

}  // namespace pc
