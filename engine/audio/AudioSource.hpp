#pragma once
// A sound emitter on a scene object. It has one main clip (Play, Pause, UnPause, Stop)
// and any number of one-shots laid over it (PlayOneShot). The playback state lives here
// and is the same with every backend: the audio system advances it each frame by the
// real (unscaled) frame time, so time() and isPlaying() are exact and repeatable in
// headless runs; a device only renders it.
//
// The settings are read every frame. Where the sound is heard from follows the object.
// Disabling the component, or deactivating its object, stops it (a Stop with the
// position back at 0); destroying it frees its device voices.
// Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/core/Component.hpp"

namespace pc {

class AudioSystem;

class AudioSource : public Component {
 public:
  PC_COMPONENT(AudioSource)
  AudioSource() = default;
  explicit AudioSource(ClipPtr clip) : clip_(std::move(clip)) {}
  ~AudioSource() override;

  // --- Settings ---------------------------------------------------------------------
  float volume = 1.f;  // [0, 1]
  float pitch = 1.f;   // playback rate, clamped to [0.05, 4]; 2 is an octave up and twice as fast
  bool loop = false;   // the main clip repeats (one-shots never do)
  bool playOnAwake = true;  // Play() each time the source is enabled (if it has a clip)
  // 0: 2D, heard as is at the listener's ear; above 0: 3D, placed at the object, panned,
  // shifted by the Doppler effect and faded with distance, the fade's rolloff being the
  // blend (1: the full inverse-distance law, OpenAL's AL_ROLLOFF_FACTOR).
  float spatialBlend = 0.f;
  float minDistance = 1.f;    // metres; 3D sounds are at full volume within it
  float maxDistance = 500.f;  // metres; beyond it a 3D sound fades no further

  // --- The main clip ------------------------------------------------------------------
  const ClipPtr& clip() const { return clip_; }
  // Assigning another clip puts the position back at 0. A playing source goes straight on
  // with the new clip from its start; a paused one stays paused; null stops it.
  void SetClip(ClipPtr clip);
  // From the start (again, if it was playing or paused). Needs a clip and an enabled
  // source on an active object; otherwise a warning and nothing happens.
  void Play();
  // Holds the position; no-op unless playing. Pauses the playing one-shots too.
  void Pause();
  // Goes on from where Pause left off; no-op unless paused.
  void UnPause();
  // Stops the main clip and every one-shot; the position returns to 0.
  void Stop();
  // The main clip is playing (not paused, not finished).
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  // Position in the main clip, seconds; 0 when stopped.
  double time() const { return main_.position; }
  // Moves the playback position of the main clip (clamped into the clip).
  void SetTime(double seconds);

  // --- One-shots ----------------------------------------------------------------------
  // Plays `clip` once at volume * volumeScale, over whatever is playing; several can
  // sound at once (the oldest is cut beyond kMaxOneShots).
  void PlayOneShot(ClipPtr clip, float volumeScale = 1.f);
  std::size_t oneShotCount() const { return oneShots_.size(); }
  // Keeps a burst of quick repeats (coin ticks, clicks) from using up the device's voices.
  static constexpr std::size_t kMaxOneShots = 16;

  // What the listener hears of the main clip and the one-shots this frame, by OpenAL's
  // model: the gain after the distance fade (before the master volume) and the playback
  // rate with the Doppler shift. 1 and the volume until the audio system has placed it.
  float heardGain() const { return heardGain_; }
  float heardPitch() const { return heardPitch_; }
  // The object's velocity as the audio system measures it from frame to frame, m/s.
  const Vec3& velocity() const { return velocity_; }

  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  enum class State : uint8_t { Stopped, Playing, Paused };
  struct Voice {
    ClipPtr clip;
    double position = 0.0;  // seconds into the clip
    float scale = 1.f;      // one-shot volume scale
    bool paused = false;
    VoiceId id = 0;        // the output's voice, 0 until the audio system starts it
    bool started = false;  // the output was asked for a voice (id 0 after: none to give)
    bool devicePaused = false;
  };
  void ReleaseVoice(Voice& v);
  void Detach();  // the audio system is going away
  bool CanPlay(const ClipPtr& clip, std::string_view what) const;
  void RecordStart(const AudioClip& clip, bool oneShot);  // into the system's PlayRecord
  float OneShotVolume(const Voice& v) const;

  ClipPtr clip_;
  State state_ = State::Stopped;
  Voice main_;
  std::vector<Voice> oneShots_;
  AudioSystem* system_ = nullptr;  // set while registered; the system clears it on exit
  // Motion, measured by the audio system.
  Vec3 lastPosition_{0.f};
  Vec3 velocity_{0.f};
  bool tracked_ = false;
  float heardGain_ = 1.f;
  float heardPitch_ = 1.f;
};

}  // namespace pc
