#pragma once
// A clip player holding named clips (the simple player, for door opens, blinking lamps,
// fades). One clip plays at a time: playing a clip stops the others. Playing advances in
// AnimationSystem's frame hook, after the components' frame steps; a clip started before
// that hook shows its pose at its current time (the first frame after a stop) in the same
// frame, and moves on by frame time × speed from the next one.
//
// Stop leaves the object where the clip left it and sets the clip's time back to 0.
// Rewind sets the clip's time to 0, applies that pose at once and stops the clip, so the
// object rests on the clip's first frame.
//
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/ClipBinding.hpp"
#include "engine/core/Component.hpp"

namespace pc {

class Animation : public Component {
 public:
  PC_COMPONENT(Animation)

  // Plays the default clip each time the component is enabled.
  bool playAutomatically = true;
  // Advances by real frame time, so that it plays while the game is paused.
  bool useUnscaledTime = false;

  // Adds a clip under its name, replacing a clip of the same name. The first clip added
  // becomes the default one.
  void AddClip(std::shared_ptr<const AnimationClip> clip);
  void AddClip(AnimationClip clip);
  bool HasClip(std::string_view name) const { return Find(name) != nullptr; }
  std::size_t clipCount() const { return states_.size(); }
  const std::string& defaultClip() const { return defaultClip_; }
  // Unknown names are logged and ignored.
  void SetDefaultClip(std::string_view name);

  // Play, Stop, Rewind and the per-clip accessors log a warning and do nothing for an
  // unknown clip name; Play then returns false.
  bool Play();
  bool Play(std::string_view name);
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;
  // Rewinds the default clip.
  void Rewind();
  void Rewind(std::string_view name);
  // Applies the pose of every playing clip at its current time, now.
  void Sample();

  // Per-clip play time (seconds, before wrapping) and speed (1 normal, negative backwards).
  float time(std::string_view name) const;
  void SetTime(std::string_view name, float seconds);
  float speed(std::string_view name) const;
  void SetSpeed(std::string_view name, float speed);

  // One animation step; called by AnimationSystem.
  void Advance(float scaledDt, float unscaledDt);

  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct State {
    std::shared_ptr<const AnimationClip> clip;
    ClipBinding binding;
    float time = 0.f;
    float speed = 1.f;
    bool playing = false;
    bool fresh = false;  // started since the last step: shown before it moves
  };
  State* Find(std::string_view name);
  const State* Find(std::string_view name) const;
  State* FindOrWarn(std::string_view name, std::string_view action);
  void Apply(State& s);

  std::vector<State> states_;
  std::string defaultClip_;
};

}  // namespace pc
