/*
 * Keeps a list of named clips with their play state and turns that state into poses. Play only
 * marks a state as playing and fresh; the pose comes when AnimationSystem calls Advance, which
 * moves the time and hands the state to Apply. Rewind and Sample call Apply directly. OnDisable
 * leaves the play state alone, so a clip can go on once the component is enabled again.
 */
#include "engine/anim/Animation.hpp"

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip || clip->name().empty()) {
    log::Warning("Animation::AddClip: a clip needs a name; ignored");
    return;
  }
  // A clip of the same name keeps its place in the list but gets a new State: it is stopped, at
  // time 0 and speed 1, with no binding.
  if (State* s = Find(clip->name())) {
    *s = State{};
    s->clip = std::move(clip);
    return;
  }
  if (defaultClip_.empty()) defaultClip_ = clip->name();
  states_.push_back(State{});
  states_.back().clip = std::move(clip);
}

void Animation::AddClip(AnimationClip clip) {
  AddClip(std::make_shared<const AnimationClip>(std::move(clip)));
}

void Animation::SetDefaultClip(std::string_view name) {
  if (FindOrWarn(name, "SetDefaultClip")) defaultClip_ = std::string(name);
}

// The pointer is into states_, so adding a clip under a new name can make it invalid.
Animation::State* Animation::Find(std::string_view name) {
  for (State& s : states_)
    if (s.clip->name() == name) return &s;
  return nullptr;
}

const Animation::State* Animation::Find(std::string_view name) const {
  for (const State& s : states_)
    if (s.clip->name() == name) return &s;
  return nullptr;
}

Animation::State* Animation::FindOrWarn(std::string_view name, std::string_view action) {
  State* s = Find(name);
  if (!s)
    log::Warningf("Animation on '{}': {} of unknown clip '{}'", object().Path(), action, name);
  return s;
}

bool Animation::Play() {
  if (defaultClip_.empty()) {
    log::Warningf("Animation on '{}': Play without any clip", object().Path());
    return false;
  }
  return Play(defaultClip_);
}

bool Animation::Play(std::string_view name) {
  State* target = FindOrWarn(name, "Play");
  if (!target) return false;
  for (State& s : states_) {
    if (&s == target || !s.playing) continue;
    s.playing = false;
    s.time = 0.f;
  }
  if (!target->playing) {
    // Already playing goes on where it is; otherwise starts from its current time.
    target->playing = true;
    // Without this mark, a clip started at 0 with 0.02 s frames would first be seen at 0.02.
    target->fresh = true;
  }
  return true;
}

void Animation::Stop() {
  for (State& s : states_) {
    s.playing = false;
    s.time = 0.f;
  }
}

void Animation::Stop(std::string_view name) {
  if (State* s = FindOrWarn(name, "Stop")) {
    s->playing = false;
    s->time = 0.f;
  }
}

bool Animation::IsPlaying(std::string_view name) const {
  const State* s = Find(name);
  return s && s->playing;
}

bool Animation::isPlaying() const {
  for (const State& s : states_)
    if (s.playing) return true;
  return false;
}

void Animation::Rewind() {
  if (!defaultClip_.empty()) Rewind(defaultClip_);
}

// Changes only the named clip; another one that is playing goes on and writes its own pose at the
// next step.
void Animation::Rewind(std::string_view name) {
  State* s = FindOrWarn(name, "Rewind");
  if (!s) return;
  s->time = 0.f;
  s->playing = false;
  s->fresh = false;
  Apply(*s);
}

// Leaves time and fresh as they are, so sampling does not use up the first step of a clip just
// started.
void Animation::Sample() {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].playing) Apply(states_[i]);
}

// Reads use the quiet lookup: an unknown name gives 0 with no warning, the same as a clip at its
// start.
float Animation::time(std::string_view name) const {
  const State* s = Find(name);
  return s ? s->time : 0.f;
}

// Shows nothing until the next Advance or Sample. To play a Once clip backwards, set its length
// here first: from 0 with a negative speed, the first moving step already counts as the end.
void Animation::SetTime(std::string_view name, float seconds) {
  if (State* s = FindOrWarn(name, "SetTime")) s->time = seconds;
}

float Animation::speed(std::string_view name) const {
  const State* s = Find(name);
  return s ? s->speed : 0.f;
}

void Animation::SetSpeed(std::string_view name, float speed) {
  if (State* s = FindOrWarn(name, "SetSpeed")) s->speed = speed;
}

void Animation::Apply(State& s) {
  // Binding waits until a pose is needed, so AddClip does not touch the scene.
  if (!s.binding.boundTo(*s.clip)) s.binding.Bind(*s.clip, object());
  s.binding.Apply(s.clip->WrapTime(s.time));
}

void Animation::Advance(float scaledDt, float unscaledDt) {
  const float dt = useUnscaledTime ? unscaledDt : scaledDt;
  // By index: applying a pose can run enable steps that play or add clips here.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    State& s = states_[i];
    if (!s.playing) continue;
    if (s.fresh) {
      s.fresh = false;
      Apply(s);
      continue;
    }
    s.time += dt * s.speed;
    const AnimationClip& clip = *s.clip;
    const float len = clip.length();
    if (clip.wrapMode() == WrapMode::Once) {
      // Speed 0 counts as forward. With a length of 1 s and a step of 0.05, a time of 0.98 becomes
      // 1.03, is set to 1 for the last pose, and the clip stops.
      const bool ended = s.speed >= 0.f ? s.time >= len : s.time <= 0.f;
      if (ended) {
        s.time = s.speed >= 0.f ? len : 0.f;
        Apply(s);
        // The object rests on the end pose; the clip stops and its time is back at 0.
        State& again = states_[i];
        // Apply may have led to an AddClip that moved the states in memory, so s must not be used
        // from here on.
        again.playing = false;
        again.time = 0.f;
        continue;
      }
    } else if (len > 0.f) {
      // Keep the time small so that a long-running loop does not lose precision.
      const float period = clip.wrapMode() == WrapMode::Loop ? len : 2.f * len;
      // A PingPong period covers both ways: with a length of 2 s, 4.5 becomes 0.5, but 3 stays 3
      // so that WrapTime can mirror it to 1.
      s.time = Repeat(s.time, period);
    }
    Apply(s);
  }
}

void Animation::OnEnable() {
  // With no system installed yet, nothing is registered here; AnimationSystem::Install picks up
  // the enabled components later.
  if (auto* sys = engine().service<AnimationSystem>()) sys->Register(*this);
  if (playAutomatically && !defaultClip_.empty()) Play();
}

void Animation::OnDisable() {
  if (auto* sys = engine().service<AnimationSystem>()) sys->Unregister(*this);
}

void Animation::Inspect(Inspection& out) const {
  std::string playing;
  for (const State& s : states_) {
    if (!s.playing) continue;
    if (!playing.empty()) playing += ',';
    playing += s.clip->name();
  }
  out.Add("playing", playing);
  out.Add("defaultClip", defaultClip_);
  out.Add("clipCount", static_cast<int64_t>(states_.size()));
  // Play stops the other clips, so at most one state gets past the check and each key is added
  // once at most.
  for (const State& s : states_) {
    if (!s.playing) continue;
    out.Add("time", static_cast<double>(s.time));
    out.Add("speed", static_cast<double>(s.speed));
  }
  out.Add("useUnscaledTime", useUnscaledTime);
}

}  // namespace pc
