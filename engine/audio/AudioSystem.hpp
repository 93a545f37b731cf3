#pragma once
// The audio system: an engine system (it runs in the systems' frame step) and the
// AudioSystem service that sources and listeners find when they are enabled.
//
// Each frame it places the listener and every sounding voice, starts device voices for
// new sounds, lets the frame's real (unscaled) time pass on the output, advances the
// playback state by the same time and retires voices that have finished. Pausing the game
// (timeScale 0) does not pause audio.
//
// Backends:
//   OpenAl   the default output device (alcOpenDevice). When none can be opened (no sound
//            card, a server, CI) it falls back to Silent with one information line.
//   Silent   no output; the playback state runs exactly as with a device.
//   Capture  no output; every play, pause, stop and one-shot is logged as an AudioEvent,
//            and the voices are rendered through OpenAL's loopback device
//            (ALC_SOFT_loopback) frame by frame, so the optional mix is what a device
//            would have played. Without the extension it logs a warning and keeps only
//            the event log.
//
// Spatial sound is OpenAL's own: the listener and every 3D source carry their world
// position and velocity (measured from frame to frame over the scaled frame time, so a
// paused game has no Doppler shift; a jump faster than kMaxTrackedSpeed is a teleport and
// counts as standing still), under AL_INVERSE_DISTANCE_CLAMPED with minDistance as the
// reference distance, maxDistance as the max distance and spatialBlend as the rolloff.
// The same gain and Doppler-shifted pitch are worked out here (DistanceModel.hpp) for the
// event log, the sources' heardGain/heardPitch and the playback clock, so a silent run
// keeps time with what a device plays.
//
// Main thread only. Only one audio system may be installed on an engine at a time, and
// it must be destroyed before the engine.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/PlayRecord.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class AudioSource;
class AudioListener;

struct AudioConfig {
  std::string deviceName;         // OpenAl: device to open; empty for the system default
  int captureSampleRate = 48000;  // Capture: rate of the rendered mix, Hz
  bool captureMix = false;        // Capture: keep the rendered mix (for WriteCaptureWav)
};

enum class AudioEventKind : uint8_t { Play, Pause, UnPause, Stop, OneShot, End };
const char* EventKindName(AudioEventKind k);

// One thing that happened to a sound, as the listener would have heard it.
struct AudioEvent {
  AudioEventKind kind = AudioEventKind::Play;
  std::string clip;    // the clip's name
  std::string source;  // the path of the source's object
  uint64_t frame = 0;  // engine frame count
  double time = 0.0;   // real time since the engine started, seconds
  float volume = 0.f;  // what the source asked for: volume (x the one-shot's scale)
  float gain = 0.f;    // what was heard: volume x distance fade x master volume
};

class AudioSystem final : public EngineSystem {
 public:
  // Creates the system, adds it to the engine's frame, registers it as the service and
  // takes in the sources and listeners that are already enabled.
  static std::unique_ptr<AudioSystem> Install(Engine& engine, AudioBackend kind,
                                              const AudioConfig& config = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // What is running (OpenAl may have fallen back to Silent) and what was asked for.
  AudioBackend backend() const { return output_->kind(); }
  AudioBackend requestedBackend() const { return requested_; }
  // The voices are mixed by OpenAL (a device or the loopback), not only tracked.
  bool rendersWithOpenAl() const { return output_->rendersWithOpenAl(); }
  const std::string& deviceName() const { return deviceName_; }

  float masterVolume() const { return master_; }
  void SetMasterVolume(float volume);  // see AudioListener::SetMasterVolume

  // The listener being heard; null when none is enabled.
  AudioListener* listener() const;
  std::size_t sourceCount() const { return sources_.size(); }
  // Voices the output holds (OpenAL sources on a device); unheard voices are not counted.
  std::size_t liveVoices() const { return output_->liveVoices(); }

  // The sounds started so far, with every backend (see PlayRecord).
  const PlayRecord& plays() const { return plays_; }

  // --- Capture ------------------------------------------------------------------------
  const std::vector<AudioEvent>& events() const { return events_; }
  // The events of one kind, for one clip name when given.
  std::vector<AudioEvent> Events(AudioEventKind kind, std::string_view clip = {}) const;
  void ClearEvents() { events_.clear(); }
  // The rendered mix, interleaved stereo floats at captureSampleRate(); empty unless
  // Capture with captureMix and the loopback device.
  const std::vector<float>& captureMix() const;
  int captureSampleRate() const { return output_->mixRate(); }
  // Writes the mix as a 16-bit stereo WAV file. False (and an error line) when there is
  // no mix or the file cannot be written.
  bool WriteCaptureWav(const std::filesystem::path& file) const;

  void Frame(Engine& engine, float dt) override;

  // Faster than this between two frames (m/s) is a teleport, not motion.
  static constexpr float kMaxTrackedSpeed = 150.f;

 private:
  friend class AudioSource;
  friend class AudioListener;
  struct Ear {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 velocity{0.f};  // m/s, world
  };
  // The voice's OpenAL properties, and what the listener hears of it.
  struct Heard {
    VoiceParams voice;
    float gain = 1.f;   // volume x distance fade
    float pitch = 1.f;  // playback rate x Doppler shift
  };

  AudioSystem(Engine& engine, AudioBackend requested, std::unique_ptr<AudioOutput> output);
  void Register(AudioSource& s);
  void Unregister(AudioSource& s);
  void ListenerEnabled(AudioListener& l);
  void ListenerDisabled(AudioListener& l);
  Ear CurrentEar() const;
  Heard Params(const AudioSource& s, float volume, bool loop, const Ear& ear) const;
  void TrackMotion(float dt);
  void Record(AudioEventKind kind, const AudioSource& s, const AudioClip& clip, float volume);
  void Release(VoiceId v);
  void SyncVoices(AudioSource& s, const Ear& ear);
  void AdvanceVoices(AudioSource& s, double dt);

  Engine& engine_;
  AudioBackend requested_;
  std::unique_ptr<AudioOutput> output_;
  std::string deviceName_;
  float master_ = 1.f;
  double lastRealTime_ = 0.0;  // the engine's unscaled time at the last frame, seconds
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;       // enabled ones, the last enabled at the back
  const AudioListener* trackedListener_ = nullptr;  // whose motion earVelocity_ measures
  Vec3 lastEarPosition_{0.f};
  Vec3 earVelocity_{0.f};
  bool warnedNoListener_ = false;
  bool warnedNoVoice_ = false;
  std::vector<AudioEvent> events_;
  PlayRecord plays_;
};

}  // namespace pc
