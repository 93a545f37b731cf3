#pragma once
// OpenAL Soft output: either the system's playback device, or a loopback device
// (ALC_SOFT_loopback) that renders only when asked, into memory, so a headless run hears
// exactly what the device would have played, sample for sample, on any machine.
//
// OpenAL does the spatial work: the distance model is AL_INVERSE_DISTANCE_CLAMPED, 3D
// voices and the listener carry world positions and velocities (so the Doppler shift is
// OpenAL's own, at AL_SPEED_OF_SOUND 343.3 m/s), and 2D voices sit at the listener's ear,
// relative to it. Master gain is the listener's AL_GAIN. Main thread only; the context is
// made current on every call, so only one output should be alive at a time.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioOutput.hpp"

namespace pc {

class OpenAlOutput final : public AudioOutput {
 public:
  // Null when the device cannot be opened (no sound card, no server); `name` empty means
  // the default device.
  static std::unique_ptr<OpenAlOutput> OpenDevice(const std::string& name);
  // Null when the library has no loopback device or cannot render stereo float at `rate`.
  // With `keepMix` every rendered sample is kept (see mix()).
  static std::unique_ptr<OpenAlOutput> OpenLoopback(int rate, bool keepMix);
  ~OpenAlOutput() override;
  OpenAlOutput(const OpenAlOutput&) = delete;
  OpenAlOutput& operator=(const OpenAlOutput&) = delete;

  AudioBackend kind() const override {
    return loopback_ ? AudioBackend::Capture : AudioBackend::OpenAl;
  }
  VoiceId Start(const ClipPtr& clip, double offset, const VoiceParams& p) override;
  void Update(VoiceId v, const VoiceParams& p) override;
  void SetPaused(VoiceId v, bool paused) override;
  void Release(VoiceId v) override;
  void SetMasterGain(float gain) override;
  void SetListener(const ListenerParams& listener) override;
  void Advance(double seconds) override;
  std::size_t liveVoices() const override { return voices_.size(); }
  const std::vector<float>* mix() const override { return keepMix_ ? &mix_ : nullptr; }
  int mixRate() const override { return loopback_ ? rate_ : 0; }
  bool rendersWithOpenAl() const override { return true; }

  const std::string& deviceName() const { return deviceName_; }
  // The OpenAL state of a voice (AL_PLAYING, AL_PAUSED, AL_STOPPED ...), 0 if unknown.
  int VoiceState(VoiceId v);

 private:
  OpenAlOutput() = default;
  bool CreateContext(const ALCint* attributes);
  void MakeCurrent() const;
  ALuint BufferFor(const ClipPtr& clip);
  void Apply(ALuint source, const VoiceParams& p);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  bool loopback_ = false;
  bool float32_ = false;  // AL_EXT_FLOAT32: float clips upload as they are
  std::string deviceName_;
  LPALCRENDERSAMPLESSOFT render_ = nullptr;
  int rate_ = 0;
  double clock_ = 0.0;      // seconds asked for (loopback)
  long long rendered_ = 0;  // frames rendered (loopback)
  bool keepMix_ = false;
  std::vector<float> mix_;
  std::vector<float> scratch_;
  struct ClipBuffer {
    ClipPtr clip;  // held so the address cannot be reused while the buffer exists
    ALuint buffer = 0;
  };
  std::unordered_map<const AudioClip*, ClipBuffer> buffers_;
  std::vector<ALuint> voices_;
};

}  // namespace pc
