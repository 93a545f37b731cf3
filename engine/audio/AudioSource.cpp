/*
 * Keeps a source's playback state: one main voice that is stopped, playing or paused, and a list
 * of one-shots that are each playing or paused. These methods only change that state and release
 * output voices; AudioSystem starts a voice on its next frame when `started` is false, and moves
 * the positions on. The system is reached only while system_ is set, so without one the state
 * still changes but nothing advances it. Stop events are recorded before a voice is reset, because
 * they read its clip.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

namespace {
// Non-finite values become 0, so an infinite volume is silent rather than full.
float Unit(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}
}  // namespace

AudioSource::~AudioSource() {
  if (system_) {
    ReleaseVoice(main_);
    for (Voice& v : oneShots_) ReleaseVoice(v);
    system_->Unregister(*this);
  }
}

void AudioSource::OnEnable() {
  system_ = engine().service<AudioSystem>();
  if (system_) system_->Register(*this);
  // Runs after registration so that the start reaches the play record and the event log.
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  // Must come before Unregister, which clears system_; ReleaseVoice could not free the output's
  // voices after that.
  Stop();
  if (system_) system_->Unregister(*this);
}

void AudioSource::OnDestroy() {
  // OnDisable has stopped everything; a source destroyed before it was ever enabled has
  // nothing to free.
  Stop();
}

bool AudioSource::CanPlay(const ClipPtr& clip, std::string_view what) const {
  if (!isActiveAndEnabled()) {
    log::Warningf("AudioSource on '{}' is disabled or inactive; {} is ignored", object().Path(),
                  what);
    return false;
  }
  if (!clip || clip->sampleCount() == 0) {
    log::Warningf("AudioSource on '{}' has no clip to play; {} is ignored", object().Path(), what);
    return false;
  }
  return true;
}

void AudioSource::RecordStart(const AudioClip& clip, bool oneShot) {
  if (!system_) return;
  const Time& t = engine().time();
  system_->plays_.Add(clip.name(), object().Path(), t.time, t.frameCount, oneShot);
}

float AudioSource::OneShotVolume(const Voice& v) const {
  // The scale may exceed 1 and lift a quiet source: volume 0.25 with scale 2 gives 0.5, while 0.5
  // with scale 3 stops at 1.
  return Unit(Unit(volume) * v.scale);
}

// Clearing `started` is what makes the next frame ask for a new voice. Clip, position and paused
// are kept, so playback can go on from where it was.
void AudioSource::ReleaseVoice(Voice& v) {
  if (v.id && system_) system_->Release(v.id);
  v.id = 0;
  v.started = false;
  v.devicePaused = false;
}

// State and positions survive, so a system installed later restarts these voices from where they
// stood.
void AudioSource::Detach() {
  ReleaseVoice(main_);
  for (Voice& v : oneShots_) ReleaseVoice(v);
  system_ = nullptr;
}

void AudioSource::SetClip(ClipPtr clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  if (state_ == State::Stopped) return;
  if (!clip_) {
    // main_ still holds the old clip, so the Stop event names that one.
    Stop();
    return;
  }
  const bool paused = state_ == State::Paused;
  ReleaseVoice(main_);
  main_ = Voice{};
  main_.clip = clip_;
  main_.paused = paused;
  // A paused source records no start for the new clip; a later UnPause logs only its own event.
  if (!paused) RecordStart(*clip_, false);
  if (!paused && system_) system_->Record(AudioEventKind::Play, *this, *clip_, Unit(volume));
}

void AudioSource::Play() {
  if (!CanPlay(clip_, "Play")) return;
  ReleaseVoice(main_);
  main_ = Voice{};
  main_.clip = clip_;
  state_ = State::Playing;
  RecordStart(*clip_, false);
  if (system_) system_->Record(AudioEventKind::Play, *this, *clip_, Unit(volume));
}

void AudioSource::Pause() {
  if (state_ == State::Playing) {
    state_ = State::Paused;
    main_.paused = true;
    if (system_) system_->Record(AudioEventKind::Pause, *this, *main_.clip, Unit(volume));
  }
  for (Voice& v : oneShots_) {
    if (v.paused) continue;
    v.paused = true;
    if (system_) system_->Record(AudioEventKind::Pause, *this, *v.clip, OneShotVolume(v));
  }
}

void AudioSource::UnPause() {
  if (state_ == State::Paused) {
    state_ = State::Playing;
    main_.paused = false;
    if (system_) system_->Record(AudioEventKind::UnPause, *this, *main_.clip, Unit(volume));
  }
  for (Voice& v : oneShots_) {
    if (!v.paused) continue;
    v.paused = false;
    if (system_) system_->Record(AudioEventKind::UnPause, *this, *v.clip, OneShotVolume(v));
  }
}

void AudioSource::Stop() {
  if (state_ != State::Stopped) {
    if (system_) system_->Record(AudioEventKind::Stop, *this, *main_.clip, Unit(volume));
    ReleaseVoice(main_);
    main_ = Voice{};
    state_ = State::Stopped;
  }
  for (Voice& v : oneShots_) {
    if (system_) system_->Record(AudioEventKind::Stop, *this, *v.clip, OneShotVolume(v));
    ReleaseVoice(v);
  }
  oneShots_.clear();
}

void AudioSource::SetTime(double seconds) {
  if (state_ == State::Stopped) return;  // Play starts from the beginning anyway
  if (!std::isfinite(seconds)) {
    log::Errorf("AudioSource on '{}': time {} is not a number of seconds", object().Path(),
                seconds);
    return;
  }
  const double len = main_.clip->length();
  // Kept just below the end, since a position equal to the length counts as finished. For a 2
  // second clip, -1 becomes 0 and 5 becomes the last double under 2.
  main_.position = std::clamp(seconds, 0.0, std::nextafter(len, 0.0));
  // The device voice restarts at the new position on the next frame.
  const bool paused = main_.paused;
  ReleaseVoice(main_);
  main_.paused = paused;
}

void AudioSource::PlayOneShot(ClipPtr clip, float volumeScale) {
  if (!CanPlay(clip, "PlayOneShot")) return;
  if (oneShots_.size() >= kMaxOneShots) {
    // The list is in start order, so the front is the oldest; a 17th one-shot cuts the first.
    Voice& oldest = oneShots_.front();
    if (system_) system_->Record(AudioEventKind::Stop, *this, *oldest.clip, OneShotVolume(oldest));
    ReleaseVoice(oldest);
    oneShots_.erase(oneShots_.begin());
  }
  Voice v;
  v.clip = std::move(clip);
  v.scale = std::isfinite(volumeScale) ? std::max(0.f, volumeScale) : 0.f;
  oneShots_.push_back(std::move(v));
  RecordStart(*oneShots_.back().clip, true);
  if (system_)
    system_->Record(AudioEventKind::OneShot, *this, *oneShots_.back().clip,
                    OneShotVolume(oneShots_.back()));
}

void AudioSource::Inspect(Inspection& out) const {
  out.Add("clip", clip_ ? clip_->name() : std::string());
  out.Add("isPlaying", isPlaying());
  out.Add("isPaused", isPaused());
  out.Add("time", time());
  out.Add("volume", static_cast<double>(volume));
  out.Add("pitch", static_cast<double>(pitch));
  out.Add("loop", loop);
  out.Add("oneShots", static_cast<int64_t>(oneShots_.size()));
  out.Add("heardGain", static_cast<double>(heardGain_));
  out.Add("heardPitch", static_cast<double>(heardPitch_));
}

}  // namespace pc
