#pragma once
// Keyframed animation data: a clip is a set of tracks, each driving one property of one
// object below the animated object. Clips are plain data (build them in code or load them
// with ClipLoader.hpp) and may be shared by many players; the live play state lives in
// the Animation and Animator components.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Types.hpp"

namespace pc {

// What happens when play time passes the clip's length.
enum class WrapMode : uint8_t {
  Once,      // plays to the end, shows the last frame and stops
  Loop,      // starts over from the first frame
  PingPong,  // plays backwards to the start, then forwards again
};

enum class TrackProperty : uint8_t {
  LocalPosition,  // value xyz
  LocalEuler,  // local rotation as Euler degrees (pitch, yaw, roll) in xyz, interpolated per angle
  LocalRotation,  // local rotation as a quaternion (x, y, z, w), interpolated along the shorter arc
  LocalScale,     // value xyz
  Color,          // rgba, applied through the target's Tinted component
  Active,         // x >= 0.5 is active; a step track (no interpolation)
};

std::string_view TrackPropertyName(TrackProperty p);

struct Keyframe {
  float time = 0.f;  // seconds from the clip's start
  Vec4 value{0.f};   // layout per TrackProperty
};

struct AnimationTrack {
  std::string path;  // "" for the animated object itself, "Lamps/Left" for a descendant
  TrackProperty property = TrackProperty::LocalPosition;
  std::vector<Keyframe> keys;  // at least one, sorted by time

  // The value at `time` (seconds of clip time, already wrapped): held at the first key
  // before it and at the last key after it; linear between keys (quaternions along the
  // shorter arc), the earlier key's value for Active.
  Vec4 Evaluate(float time) const;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  explicit AnimationClip(std::string name, WrapMode wrap = WrapMode::Once)
      : name_(std::move(name)), wrapMode_(wrap) {}

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  WrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode w) { wrapMode_ = w; }

  // Seconds: the length set with SetLength, otherwise the time of the latest key.
  float length() const;
  // A length of 0 or less returns to the time of the latest key.
  void SetLength(float seconds) { length_ = seconds; }

  // Track builders. Keys may be given in any order; they are sorted by time (stably, so
  // two keys at one time make a jump). Every key time must be finite and >= 0.
  AnimationClip& Position(std::string path, std::vector<std::pair<float, Vec3>> keys);
  AnimationClip& Euler(std::string path, std::vector<std::pair<float, Vec3>> keys);
  AnimationClip& Rotation(std::string path, std::vector<std::pair<float, Quat>> keys);
  AnimationClip& Scale(std::string path, std::vector<std::pair<float, Vec3>> keys);
  AnimationClip& Tint(std::string path, std::vector<std::pair<float, Color>> keys);
  AnimationClip& Active(std::string path, std::vector<std::pair<float, bool>> keys);
  // The general form; keys as for the builders above.
  AnimationClip& AddTrack(AnimationTrack track);

  const std::vector<AnimationTrack>& tracks() const { return tracks_; }

  // Clip time for a play time of `t` seconds under the wrap mode: Once clamps to
  // [0, length], Loop repeats, PingPong goes back and forth. 0 for an empty clip.
  float WrapTime(float t) const;

 private:
  std::string name_;
  WrapMode wrapMode_ = WrapMode::Once;
  float length_ = 0.f;
  std::vector<AnimationTrack> tracks_;
};

// Conversions between the key layout and the engine's types.
inline Vec4 QuatToKey(const Quat& q) {
  return Vec4(q.x, q.y, q.z, q.w);
}
inline Quat KeyToQuat(const Vec4& v) {
  return Quat(v.w, v.x, v.y, v.z);
}
inline Vec4 ColorToKey(const Color& c) {
  return Vec4(c.r, c.g, c.b, c.a);
}
inline Color KeyToColor(const Vec4& v) {
  return Color{v.x, v.y, v.z, v.w};
}

}  // namespace pc
