/*
 * Drives the registered sources by real time and mirrors them to an output, which may be a device,
 * a loopback or nothing audible. Components register themselves when enabled, and Install adopts
 * those already active. Each Frame measures motion, places the listener, syncs voices to the
 * output, lets the output advance, then moves the playback positions by the same time step.
 * SyncVoices leaves the heard pitch on the source for AdvanceVoices to use, so that order matters.
 * The end of a clip is found from these positions, not from the output.
 */
#include "engine/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/DistanceModel.hpp"
#include "engine/audio/OpenAlOutput.hpp"
#include "engine/audio/Wav.hpp"
#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

namespace {

float Unit(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}

// OpenAL Soft resamples comfortably in this range; the state advances at the same rate.
float PlaybackRate(float pitch) {
  // std::clamp would hand NaN back, so a non-finite pitch becomes 1. The 0.05 floor keeps
  // positions moving forward even for a zero or negative pitch.
  return std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 4.f) : 1.f;
}

// The engine's world has +Z ahead and is left-handed; OpenAL's is right-handed with -Z
// ahead. Negating Z maps one onto the other and keeps every distance and dot product.
Vec3 ToAl(const Vec3& v) {
  return Vec3(v.x, v.y, -v.z);
}

// Motion measured between two frames; a jump is a teleport, not speed.
Vec3 MeasuredVelocity(const Vec3& from, const Vec3& to, float dt) {
  // Written as a negation so that NaN is caught along with zero and negative steps. Otherwise 0.5
  // m in 0.02 s measures 25 m/s.
  if (!(dt > 0.f)) return Vec3(0.f);
  const Vec3 v = (to - from) / dt;
  return glm::length(v) > AudioSystem::kMaxTrackedSpeed ? Vec3(0.f) : v;
}

const std::vector<float> kNoMix;

}  // namespace

const char* EventKindName(AudioEventKind k) {
  switch (k) {
    case AudioEventKind::Play: return "play";
    case AudioEventKind::Pause: return "pause";
    case AudioEventKind::UnPause: return "unpause";
    case AudioEventKind::Stop: return "stop";
    case AudioEventKind::OneShot: return "oneshot";
    case AudioEventKind::End: return "end";
  }
  return "?";
}

// The caller owns the result; the engine is given only the raw pointer, and the destructor takes
// it back out, so the system must be destroyed before the engine. A backend that cannot open falls
// back to a SilentOutput, yet requested_ keeps the kind asked for, so Capture still logs events
// without a mix.
std::unique_ptr<AudioSystem> AudioSystem::Install(Engine& engine, AudioBackend kind,
                                                  const AudioConfig& config) {
  PC_ASSERT(engine.service<AudioSystem>() == nullptr,
            "an audio system is already installed on this engine");
  std::unique_ptr<AudioOutput> output;
  std::string device;
  switch (kind) {
    case AudioBackend::OpenAl:
      if (auto al = OpenAlOutput::OpenDevice(config.deviceName)) {
        device = al->deviceName();
        log::Infof("Audio: playing on OpenAL device '{}'", device);
        output = std::move(al);
      } else {
        log::Infof("Audio: no output device could be opened{}; running silent",
                   config.deviceName.empty() ? "" : " ('" + config.deviceName + "')");
        output = std::make_unique<SilentOutput>(AudioBackend::Silent);
      }
      break;
    case AudioBackend::Silent: output = std::make_unique<SilentOutput>(AudioBackend::Silent); break;
    case AudioBackend::Capture:
      if (auto al = OpenAlOutput::OpenLoopback(config.captureSampleRate, config.captureMix)) {
        device = al->deviceName();
        output = std::move(al);
      } else {
        log::Warning("Audio capture: OpenAL offers no loopback device; only events are logged");
        output = std::make_unique<SilentOutput>(AudioBackend::Capture);
      }
      break;
  }
  std::unique_ptr<AudioSystem> audio(new AudioSystem(engine, kind, std::move(output)));
  audio->deviceName_ = std::move(device);
  engine.AddSystem(audio.get(), SystemStage::Audio);
  engine.SetService<AudioSystem>(audio.get());
  for (AudioListener* l : engine.FindAll<AudioListener>())
    if (l->isActiveAndEnabled()) {
      // Register sets system_ for sources, but ListenerEnabled leaves it to the caller.
      l->system_ = audio.get();
      audio->ListenerEnabled(*l);
    }
  // A source that was already playing has a voice not yet started, so the first frame starts it at
  // its current position.
  for (AudioSource* s : engine.FindAll<AudioSource>())
    if (s->isActiveAndEnabled()) audio->Register(*s);
  return audio;
}

// lastRealTime_ starts at the current clock, so a system installed at 12 s does not advance clips
// by 12 s on its first frame.
AudioSystem::AudioSystem(Engine& engine, AudioBackend requested,
                         std::unique_ptr<AudioOutput> output)
    : engine_(engine),
      requested_(requested),
      output_(std::move(output)),
      lastRealTime_(engine.time().unscaledTime) {}

AudioSystem::~AudioSystem() {
  // Runs while output_ still exists, because Detach releases voices through it; the components
  // then hold no pointer to this system.
  for (const Ref<AudioSource>& r : sources_)
    if (AudioSource* s = r.get()) s->Detach();
  for (const Ref<AudioListener>& r : listeners_)
    if (AudioListener* l = r.get()) l->system_ = nullptr;
  engine_.RemoveSystem(this);
  if (engine_.service<AudioSystem>() == this) engine_.SetService<AudioSystem>(nullptr);
}

void AudioSystem::SetMasterVolume(float volume) {
  if (!std::isfinite(volume)) {
    log::Errorf("Master volume {} is not a number; it stays at {}", volume, master_);
    return;
  }
  master_ = std::clamp(volume, 0.f, 1.f);
  output_->SetMasterGain(master_);
}

AudioListener* AudioSystem::listener() const {
  // Walks back from the last enabled. With A then B enabled, B is heard; once B is disabled, A is
  // heard again.
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
    if (AudioListener* l = it->get()) return l;
  return nullptr;
}

void AudioSystem::Register(AudioSource& s) {
  s.system_ = this;
  // A source listed twice would advance twice in each frame.
  if (std::none_of(sources_.begin(), sources_.end(), [&](const auto& r) { return r.get() == &s; }))
    sources_.emplace_back(&s);
}

void AudioSystem::Unregister(AudioSource& s) {
  std::erase_if(sources_, [&](const Ref<AudioSource>& r) { return !r || r.get() == &s; });
  s.system_ = nullptr;
}

void AudioSystem::ListenerEnabled(AudioListener& l) {
  // Removing it first moves a re-enabled listener to the back, where listener() looks first, and
  // avoids a duplicate.
  std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return !r || r.get() == &l; });
  listeners_.emplace_back(&l);
  warnedNoListener_ = false;
  if (listeners_.size() > 1)
    log::Warningf("{} audio listeners are enabled; only the last enabled, on '{}', is heard",
                  listeners_.size(), l.object().Path());
}

void AudioSystem::ListenerDisabled(AudioListener& l) {
  // Cleared so that a listener later created at the same address is not taken for the tracked one.
  if (trackedListener_ == &l) trackedListener_ = nullptr;
  std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return !r || r.get() == &l; });
  l.system_ = nullptr;
}

AudioSystem::Ear AudioSystem::CurrentEar() const {
  Ear ear;
  if (const AudioListener* l = listener()) {
    ear.position = l->object().position();
    ear.rotation = l->object().rotation();
    if (l == trackedListener_) ear.velocity = earVelocity_;
  }
  return ear;
}

void AudioSystem::TrackMotion(float dt) {
  const AudioListener* l = listener();
  const Vec3 earAt = l ? l->object().position() : Vec3(0.f);
  // Another listener (or none) is a new ear: it has no speed yet.
  earVelocity_ =
      l && l == trackedListener_ ? MeasuredVelocity(lastEarPosition_, earAt, dt) : Vec3(0.f);
  trackedListener_ = l;
  lastEarPosition_ = earAt;
  for (const Ref<AudioSource>& r : sources_) {
    // Dereferenced without a check because Frame removes dead references just before.
    AudioSource& s = *r;
    const Vec3 at = s.object().position();
    // The first frame has no earlier position, and measuring from the default origin would give a
    // false speed.
    s.velocity_ = s.tracked_ ? MeasuredVelocity(s.lastPosition_, at, dt) : Vec3(0.f);
    s.lastPosition_ = at;
    s.tracked_ = true;
  }
}

// Builds both views of a voice: the properties sent to the output, in its space, and the gain and
// pitch the listener hears, computed in engine space. The two agree because the Z flip changes no
// distance. Master volume is left out of both.
AudioSystem::Heard AudioSystem::Params(const AudioSource& s, float volume, bool loop,
                                       const Ear& ear) const {
  Heard h;
  VoiceParams& p = h.voice;
  p.gain = volume;
  p.pitch = PlaybackRate(s.pitch);
  p.loop = loop;
  h.gain = volume;
  h.pitch = p.pitch;
  const float blend = Unit(s.spatialBlend);
  if (blend <= 0.f) return h;  // 2D: at the ear, relative, unmoving
  const Vec3 at = s.object().position();
  p.relative = false;
  p.position = ToAl(at);
  p.velocity = ToAl(s.velocity_);
  p.referenceDistance = std::isfinite(s.minDistance) ? std::max(s.minDistance, 0.01f) : 1.f;
  // Never below the reference distance: minDistance 5 with maxDistance 2 gives 5 and 5, so there
  // is no fade.
  p.maxDistance = std::isfinite(s.maxDistance) ? std::max(s.maxDistance, p.referenceDistance)
                                               : p.referenceDistance;
  p.rolloff = blend;
  // By the inverse law with reference distance 1, a source 3 m away gets a third of its volume at
  // blend 1 and half at blend 0.5.
  h.gain = volume * al::InverseDistanceClampedGain(glm::distance(at, ear.position),
                                                   p.referenceDistance, p.maxDistance, p.rolloff);
  h.pitch = p.pitch * al::DopplerShift(ear.position, ear.velocity, at, s.velocity_);
  return h;
}

void AudioSystem::Record(AudioEventKind kind, const AudioSource& s, const AudioClip& clip,
                         float volume) {
  if (requested_ != AudioBackend::Capture) return;
  AudioEvent e;
  e.kind = kind;
  e.clip = clip.name();
  e.source = s.object().Path();
  e.frame = engine_.time().frameCount;
  e.time = engine_.time().unscaledTime;
  e.volume = volume;
  e.gain = Params(s, volume, false, CurrentEar()).gain * master_;
  events_.push_back(std::move(e));
}

std::vector<AudioEvent> AudioSystem::Events(AudioEventKind kind, std::string_view clip) const {
  std::vector<AudioEvent> out;
  for (const AudioEvent& e : events_)
    if (e.kind == kind && (clip.empty() || e.clip == clip)) out.push_back(e);
  return out;
}

const std::vector<float>& AudioSystem::captureMix() const {
  const std::vector<float>* mix = output_->mix();
  return mix ? *mix : kNoMix;
}

bool AudioSystem::WriteCaptureWav(const std::filesystem::path& file) const {
  if (!output_->mix()) {
    log::Errorf("Audio capture has no mix to write to '{}' (use Capture with captureMix)",
                file.string());
    return false;
  }
  return WriteWav16(file, *output_->mix(), 2, output_->mixRate());
}

void AudioSystem::Release(VoiceId v) {
  output_->Release(v);
}

void AudioSystem::SyncVoices(AudioSource& s, const Ear& ear) {
  auto sync = [&](AudioSource::Voice& v, float volume, bool loop) {
    const Heard h = Params(s, volume, loop, ear);
    s.heardGain_ = h.gain;
    s.heardPitch_ = h.pitch;
    const VoiceParams& p = h.voice;
    if (!v.started) {
      // Set before asking, so a refused voice is not requested again every frame; its id stays 0
      // and its position still advances.
      v.started = true;
      v.id = output_->Start(v.clip, v.position, p);
      if (!v.id && !warnedNoVoice_) {
        warnedNoVoice_ = true;
        log::Warningf("Audio: the output has no free voice for '{}' on '{}'; it plays unheard",
                      v.clip->name(), s.object().Path());
      }
      // Start has no paused option, so a voice paused before it began is started and then held.
      if (v.id && v.paused) output_->SetPaused(v.id, true);
      v.devicePaused = v.paused;
      return;
    }
    if (!v.id) return;
    output_->Update(v.id, p);
    if (v.devicePaused != v.paused) {
      output_->SetPaused(v.id, v.paused);
      v.devicePaused = v.paused;
    }
  };
  for (AudioSource::Voice& v : s.oneShots_) sync(v, s.OneShotVolume(v), false);
  // The main clip last: the source reports what its main clip is heard as.
  if (s.state_ != AudioSource::State::Stopped) sync(s.main_, Unit(s.volume), s.loop);
}

// Moves positions by real time multiplied by the heard pitch: 0.02 s at pitch 2 advances 0.04 s of
// clip. Clips that reach their length end here, whether or not the output gave them a voice.
void AudioSystem::AdvanceVoices(AudioSource& s, double dt) {
  // The Doppler shift changes how fast the clip plays through, as on the device.
  const double step = dt * static_cast<double>(s.heardPitch_);
  if (s.state_ == AudioSource::State::Playing) {
    AudioSource::Voice& v = s.main_;
    v.position += step;
    const double length = v.clip->length();
    if (v.position >= length) {
      if (s.loop) {
        // The remainder rather than 0 keeps the loop in step: in a 1.5 s clip, 1.52 becomes 0.02.
        // It also copes with a step longer than the clip.
        v.position = std::fmod(v.position, length);
      } else {
        // Recorded first, because resetting the voice drops the clip it names.
        Record(AudioEventKind::End, s, *v.clip, Unit(s.volume));
        s.ReleaseVoice(v);
        v = AudioSource::Voice{};
        s.state_ = AudioSource::State::Stopped;
      }
    }
  }
  for (std::size_t i = 0; i < s.oneShots_.size();) {
    AudioSource::Voice& v = s.oneShots_[i];
    if (!v.paused) v.position += step;
    if (v.position >= v.clip->length()) {
      Record(AudioEventKind::End, s, *v.clip, s.OneShotVolume(v));
      s.ReleaseVoice(v);
      // The next one-shot slides into slot i, so i moves on only when nothing is erased.
      s.oneShots_.erase(s.oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void AudioSystem::Frame(Engine& engine, float) {
  // Audio runs on real time: a paused game (timeScale 0) still sounds. The step is taken
  // from the double-precision clock so long runs do not drift from it.
  const double now = engine.time().unscaledTime;
  const double dt = std::max(0.0, now - lastRealTime_);
  lastRealTime_ = now;
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
  TrackMotion(engine.time().deltaTime);
  const Ear ear = CurrentEar();
  ListenerParams lp;
  lp.position = ToAl(ear.position);
  lp.velocity = ToAl(ear.velocity);
  lp.forward = ToAl(ear.rotation * Vec3(0.f, 0.f, 1.f));
  lp.up = ToAl(ear.rotation * Vec3(0.f, 1.f, 0.f));
  output_->SetListener(lp);
  if (!listener() && !warnedNoListener_) {
    const bool sounding = std::any_of(sources_.begin(), sources_.end(), [](const auto& r) {
      return r->state_ != AudioSource::State::Stopped || !r->oneShots_.empty();
    });
    if (sounding) {
      warnedNoListener_ = true;
      log::Warning("No audio listener is enabled; sounds are heard from the world origin");
    }
  }
  // Comes before both advances so that a voice starts at the position its state holds now.
  for (const Ref<AudioSource>& r : sources_) SyncVoices(*r, ear);
  output_->Advance(dt);
  // Copied: an End event never changes registration, but keep the walk independent of it.
  const std::vector<Ref<AudioSource>> walk = sources_;
  for (const Ref<AudioSource>& r : walk)
    if (AudioSource* s = r.get()) AdvanceVoices(*s, dt);
}

}  // namespace pc
