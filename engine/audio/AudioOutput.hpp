#pragma once
// Where the mix goes: the seam between the audio system's playback state (the same for
// every backend) and a device. Internal to the audio module. Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Types.hpp"

namespace pc {

enum class AudioBackend : uint8_t {
  OpenAl,   // the system's default output device; Silent when none can be opened
  Silent,   // no device: playback state only
  Capture,  // no device: an event log and, on request, the rendered mix
};
const char* BackendName(AudioBackend b);

// Where the listener is this frame, in the output's space (OpenAL's: right-handed, +Y up;
// the audio system turns the engine's +Z-ahead world into it by negating Z).
struct ListenerParams {
  Vec3 position{0.f};
  Vec3 velocity{0.f};  // m/s, for the Doppler shift
  Vec3 forward{0.f, 0.f, -1.f};
  Vec3 up{0.f, 1.f, 0.f};
};

// What one playing voice is this frame: OpenAL's source properties. The output applies
// the inverse-distance-clamped model and the Doppler shift to them (a device and the
// loopback through OpenAL itself; see DistanceModel.hpp for the same numbers in code).
struct VoiceParams {
  float gain = 1.f;   // [0, 1], the source's own volume (AL_GAIN); the master gain comes on top
  float pitch = 1.f;  // playback rate before the Doppler shift (AL_PITCH)
  // A 2D sound is relative to the listener, at its ear, and never moves; a 3D one is
  // placed in the world.
  bool relative = true;
  Vec3 position{0.f};             // output space, metres
  Vec3 velocity{0.f};             // output space, m/s
  float referenceDistance = 1.f;  // AL_REFERENCE_DISTANCE: full volume within it
  float maxDistance = 500.f;      // AL_MAX_DISTANCE: no further fade beyond it
  float rolloff = 0.f;            // AL_ROLLOFF_FACTOR: 0 no fade, 1 the full inverse law
  bool loop = false;
};

using VoiceId = uint32_t;  // 0 names no voice

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual AudioBackend kind() const = 0;
  // Starts `clip` at `offset` seconds. 0 when the output has no voice to give (its limit
  // is reached); the caller then plays the voice unheard.
  virtual VoiceId Start(const ClipPtr& clip, double offset, const VoiceParams& p) = 0;
  virtual void Update(VoiceId v, const VoiceParams& p) = 0;
  virtual void SetPaused(VoiceId v, bool paused) = 0;
  virtual void Release(VoiceId v) = 0;
  virtual void SetMasterGain(float gain) = 0;
  virtual void SetListener(const ListenerParams& listener) = 0;
  // Lets `seconds` of audio pass: a loopback output renders them now; a device output
  // plays on its own clock and ignores this.
  virtual void Advance(double seconds) = 0;
  virtual std::size_t liveVoices() const = 0;
  // The rendered mix, interleaved stereo at mixRate(), when the output keeps it.
  virtual const std::vector<float>* mix() const { return nullptr; }
  virtual int mixRate() const { return 0; }
  // The mix is rendered by OpenAL (a device or its loopback), not only tracked.
  virtual bool rendersWithOpenAl() const { return false; }
};

// Gives out voice names and counts them; renders nothing.
class SilentOutput final : public AudioOutput {
 public:
  explicit SilentOutput(AudioBackend kind) : kind_(kind) {}
  AudioBackend kind() const override { return kind_; }
  VoiceId Start(const ClipPtr&, double, const VoiceParams&) override;
  void Update(VoiceId, const VoiceParams&) override {}
  void SetPaused(VoiceId, bool) override {}
  void Release(VoiceId v) override;
  void SetMasterGain(float) override {}
  void SetListener(const ListenerParams&) override {}
  void Advance(double) override {}
  std::size_t liveVoices() const override { return live_.size(); }

 private:
  AudioBackend kind_;
  VoiceId next_ = 1;
  std::vector<VoiceId> live_;
};

}  // namespace pc
