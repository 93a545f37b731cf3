#pragma once
// A clip's tracks resolved against one animated object: the target of each track is
// looked up by path once, when the binding is made, and kept as a handle. Applying a
// pose then costs no lookups. A target that is missing at bind time (logged once) or
// destroyed later is skipped.
#include <vector>

#include "engine/anim/AnimationClip.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class Component;
class SceneObject;
class Tinted;

class ClipBinding {
 public:
  // Resolves every track of `clip` below `root`. The clip must outlive the binding's use.
  void Bind(const AnimationClip& clip, SceneObject& root);
  bool boundTo(const AnimationClip& clip) const { return clip_ == &clip; }
  void Reset() {
    clip_ = nullptr;
    targets_.clear();
  }

  // Applies the clip's pose at `clipTime` (already wrapped) to the bound targets.
  void Apply(float clipTime) const;

 private:
  struct Target {
    Ref<SceneObject> object;
    Ref<Component> tintOwner;  // the Tinted component of a colour track
    Tinted* tint = nullptr;    // valid while tintOwner is alive
  };
  const AnimationClip* clip_ = nullptr;
  std::vector<Target> targets_;  // one per track, in track order
};

}  // namespace pc
