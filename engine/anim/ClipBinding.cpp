/*
 * Connects a clip's tracks to live scene objects and writes sampled values into them. Bind does
 * the path and component lookups and stores one target per track; Apply then walks tracks and
 * targets side by side, samples each track that still has an object, and passes the value to the
 * setter for its property.
 */
#include "engine/anim/ClipBinding.hpp"

#include "engine/anim/Tinted.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

void ClipBinding::Bind(const AnimationClip& clip, SceneObject& root) {
  clip_ = &clip;
  targets_.clear();
  targets_.reserve(clip.tracks().size());
  for (const AnimationTrack& track : clip.tracks()) {
    Target t;
    SceneObject* o = track.path.empty() ? &root : root.FindChild(track.path);
    if (!o) {
      log::Warningf("clip '{}' on '{}': no object at '{}'; its {} track is skipped", clip.name(),
                    root.Path(), track.path, TrackPropertyName(track.property));
    } else {
      t.object = o;
      if (track.property == TrackProperty::Color) {
        // The first Tinted component in component order wins. The owner handle is stored beside
        // the raw interface pointer because it is what tells Apply whether that pointer can still
        // be used.
        for (const auto& c : o->components()) {
          if (auto* tint = dynamic_cast<Tinted*>(c.get())) {
            t.tintOwner = c.get();
            t.tint = tint;
            break;
          }
        }
        if (!t.tint)
          log::Warningf(
              "clip '{}': '{}' has no colour-carrying component; its colour track is skipped",
              clip.name(), o->Path());
      }
    }
    // Pushed even when nothing was found: Apply pairs tracks and targets by index, so a skipped
    // entry would shift the later ones.
    targets_.push_back(t);
  }
}

void ClipBinding::Apply(float clipTime) const {
  if (!clip_) return;
  const auto& tracks = clip_->tracks();
  for (std::size_t i = 0; i < tracks.size() && i < targets_.size(); ++i) {
    SceneObject* o = targets_[i].object.get();
    // Tested per track, since an Active track earlier in this loop can cause the object to be
    // destroyed.
    if (!o) continue;
    const AnimationTrack& track = tracks[i];
    const Vec4 v = track.Evaluate(clipTime);
    switch (track.property) {
      case TrackProperty::LocalPosition: o->SetLocalPosition(Vec3(v)); break;
      case TrackProperty::LocalEuler: o->SetLocalRotation(pc::Euler(Vec3(v))); break;
      case TrackProperty::LocalRotation: o->SetLocalRotation(KeyToQuat(v)); break;
      case TrackProperty::LocalScale: o->SetLocalScale(Vec3(v)); break;
      case TrackProperty::Color:
        if (targets_[i].tintOwner) targets_[i].tint->SetColor(KeyToColor(v));
        break;
      case TrackProperty::Active: {
        // Sampled values may lie between keys, so 0.5 is the cut: 0.4 is off, 0.5 is on.
        const bool on = v.x >= 0.5f;
        // Activation runs enable and disable steps at once; the object may be gone after.
        if (o->activeSelf() != on) o->SetActive(on);
        break;
      }
    }
  }
}

}  // namespace pc
