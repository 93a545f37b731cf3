/*
 * Builds keyframe tracks and reads values back from them. The typed builders turn their keys into
 * Vec4 keys through MakeTrack and pass the track to AddTrack, which checks, sorts and normalises
 * it; Evaluate relies on that order. Play time has to go through WrapTime first, since Evaluate
 * holds the end keys outside their range and knows nothing of looping.
 */
#include "engine/anim/AnimationClip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.hpp"
#include "engine/core/Math.hpp"

namespace pc {

std::string_view TrackPropertyName(TrackProperty p) {
  switch (p) {
    case TrackProperty::LocalPosition: return "position";
    case TrackProperty::LocalEuler: return "euler";
    case TrackProperty::LocalRotation: return "rotation";
    case TrackProperty::LocalScale: return "scale";
    case TrackProperty::Color: return "color";
    case TrackProperty::Active: return "active";
  }
  return "?";
}

Vec4 AnimationTrack::Evaluate(float time) const {
  PC_ASSERT(!keys.empty(), "an animation track needs at least one key");
  if (keys.empty()) return Vec4(0.f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // First key strictly after `time`; the one before it is at or before `time`.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  // The returns above leave a time strictly between the first and last key, so next is neither
  // begin nor end. With two middle keys at 2 s, a time of 2 takes the second as a, which makes the
  // jump.
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (property == TrackProperty::Active) return a.value;
  const float span = b.time - a.time;
  const float u = span > 0.f ? (time - a.time) / span : 1.f;
  if (property == TrackProperty::LocalRotation)
    return QuatToKey(Slerp(KeyToQuat(a.value), KeyToQuat(b.value), u));
  // Keys of 10 at 1 s and 20 at 3 s give u = 0.25 at 1.5 s, and so 12.5.
  return a.value + (b.value - a.value) * u;
}

// Walks the tracks on each call unless a length is set. A set length may end before the last key,
// which is then not reached, or after it, which holds the last pose for the rest.
float AnimationClip::length() const {
  if (length_ > 0.f) return length_;
  float last = 0.f;
  for (const AnimationTrack& t : tracks_)
    if (!t.keys.empty()) last = std::max(last, t.keys.back().time);
  return last;
}

float AnimationClip::WrapTime(float t) const {
  const float len = length();
  // Also keeps a zero length out of Repeat.
  if (len <= 0.f) return 0.f;
  switch (wrapMode_) {
    case WrapMode::Once: return Clamp(t, 0.f, len);
    case WrapMode::Loop: return Repeat(t, len);
    case WrapMode::PingPong: {
      // With a length of 2 s, a time of 3 is past the turn and gives 4 - 3 = 1; a time of 5
      // repeats to 1, on the way forward again.
      const float r = Repeat(t, 2.f * len);
      return r <= len ? r : 2.f * len - r;
    }
  }
  return 0.f;
}

AnimationClip& AnimationClip::AddTrack(AnimationTrack track) {
  PC_ASSERT(!track.keys.empty(), "an animation track needs at least one key");
  for (const Keyframe& k : track.keys)
    PC_ASSERT(std::isfinite(k.time) && k.time >= 0.f, "key times must be finite and >= 0");
  // Evaluate does a binary search, so keys out of order would give it the wrong neighbours.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  // Done once here, so that Evaluate blends unit quaternions without normalising the keys at each
  // sample.
  if (track.property == TrackProperty::LocalRotation)
    for (Keyframe& k : track.keys) k.value = QuatToKey(glm::normalize(KeyToQuat(k.value)));
  tracks_.push_back(std::move(track));
  return *this;
}

namespace {
// toKey decides the Vec4 layout for the property. The keys keep the order given; AddTrack sorts
// them.
template <class V, class F>
AnimationTrack MakeTrack(std::string path, TrackProperty p, std::vector<std::pair<float, V>> keys,
                         F&& toKey) {
  AnimationTrack t{std::move(path), p, {}};
  t.keys.reserve(keys.size());
  for (const auto& [time, v] : keys) t.keys.push_back({time, toKey(v)});
  return t;
}
Vec4 FromVec3(const Vec3& v) {
  return Vec4(v, 0.f);
}
}  // namespace

AnimationClip& AnimationClip::Position(std::string path, std::vector<std::pair<float, Vec3>> keys) {
  return AddTrack(
      MakeTrack(std::move(path), TrackProperty::LocalPosition, std::move(keys), FromVec3));
}
AnimationClip& AnimationClip::Euler(std::string path, std::vector<std::pair<float, Vec3>> keys) {
  return AddTrack(MakeTrack(std::move(path), TrackProperty::LocalEuler, std::move(keys), FromVec3));
}
AnimationClip& AnimationClip::Rotation(std::string path, std::vector<std::pair<float, Quat>> keys) {
  return AddTrack(
      MakeTrack(std::move(path), TrackProperty::LocalRotation, std::move(keys), QuatToKey));
}
AnimationClip& AnimationClip::Scale(std::string path, std::vector<std::pair<float, Vec3>> keys) {
  return AddTrack(MakeTrack(std::move(path), TrackProperty::LocalScale, std::move(keys), FromVec3));
}
AnimationClip& AnimationClip::Tint(std::string path, std::vector<std::pair<float, Color>> keys) {
  return AddTrack(MakeTrack(std::move(path), TrackProperty::Color, std::move(keys), ColorToKey));
}
// Stores 1 or 0 in x, and Evaluate does not blend this property, so no value in between comes out.
AnimationClip& AnimationClip::Active(std::string path, std::vector<std::pair<float, bool>> keys) {
  return AddTrack(MakeTrack(std::move(path), TrackProperty::Active, std::move(keys),
                            [](bool on) { return Vec4(on ? 1.f : 0.f, 0.f, 0.f, 0.f); }));
}

}  // namespace pc
