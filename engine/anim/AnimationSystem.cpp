/*
 * Steps the registered Animation and Animator components once a frame, from two lists of raw
 * pointers. Components can come and go in the middle of Frame, so removal only blanks an entry,
 * and Compact closes the gaps after both loops.
 */
#include "engine/anim/AnimationSystem.hpp"

#include <algorithm>

#include "engine/anim/Animation.hpp"
#include "engine/anim/Animator.hpp"

namespace pc {

template <class T>
void AnimationSystem::List<T>::Add(T* t) {
  if (std::find(items.begin(), items.end(), t) == items.end()) items.push_back(t);
}

// Erasing here would break Frame's loop: if A in [A, B, C] disables B, C would slip to index 1 and
// the count of 3 would run past the end.
template <class T>
void AnimationSystem::List<T>::Remove(T* t) {
  auto it = std::find(items.begin(), items.end(), t);
  if (it == items.end()) return;
  *it = nullptr;
  dirty = true;
}

template <class T>
void AnimationSystem::List<T>::Compact() {
  if (!dirty) return;
  dirty = false;
  std::erase(items, nullptr);
}

template <class T>
std::size_t AnimationSystem::List<T>::Count() const {
  return static_cast<std::size_t>(
      std::count_if(items.begin(), items.end(), [](T* t) { return t; }));
}

std::unique_ptr<AnimationSystem> AnimationSystem::Install(Engine& engine) {
  auto sys = std::make_unique<AnimationSystem>(engine);
  engine.AddSystem(sys.get(), SystemStage::Animation);
  engine.SetService<AnimationSystem>(sys.get());
  // Components enabled before the service was set could not register themselves.
  for (Animation* a : engine.FindAll<Animation>())
    if (a->isActiveAndEnabled()) sys->Register(*a);
  for (Animator* a : engine.FindAll<Animator>())
    if (a->isActiveAndEnabled()) sys->Register(*a);
  return sys;
}

AnimationSystem::~AnimationSystem() {
  engine_.RemoveSystem(this);
  // Another system may have taken over the service by now, and its entry must stay.
  if (engine_.service<AnimationSystem>() == this) engine_.SetService<AnimationSystem>(nullptr);
}

void AnimationSystem::Frame(Engine& engine, float dt) {
  const float unscaled = engine.time().unscaledDeltaTime;
  // By index up to the count at the start: a pose may enable or disable components.
  const std::size_t na = animations_.items.size();
  for (std::size_t i = 0; i < na; ++i)
    if (Animation* a = animations_.items[i]) a->Advance(dt, unscaled);
  // Counted after the animations have run, so an animator enabled by one of their poses is stepped
  // in this same frame; an animation enabled then waits for the next.
  const std::size_t nr = animators_.items.size();
  for (std::size_t i = 0; i < nr; ++i)
    if (Animator* a = animators_.items[i]) a->Advance(dt, unscaled);
  animations_.Compact();
  animators_.Compact();
}

void AnimationSystem::Register(Animation& a) {
  animations_.Add(&a);
}
void AnimationSystem::Unregister(Animation& a) {
  animations_.Remove(&a);
}
void AnimationSystem::Register(Animator& a) {
  animators_.Add(&a);
}
void AnimationSystem::Unregister(Animator& a) {
  animators_.Remove(&a);
}
std::size_t AnimationSystem::animationCount() const {
  return animations_.Count();
}
std::size_t AnimationSystem::animatorCount() const {
  return animators_.Count();
}

}  // namespace pc
