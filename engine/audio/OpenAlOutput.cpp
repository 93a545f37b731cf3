/*
 * Plays clips as OpenAL sources on a real or a loopback device. Both factories fill in a
 * half-built object and finish it with CreateContext; if a step fails, the destructor cleans up
 * whatever exists so far. Start turns a clip into a cached buffer and a new source, whose OpenAL
 * name serves as the voice id until Release deletes it. Sources do not remove themselves when they
 * finish, so voices_ grows until Release is called. On a loopback device sound moves forward only
 * through Advance; on a real one Advance does nothing.
 */
#include "engine/audio/OpenAlOutput.hpp"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/DistanceModel.hpp"
#include "engine/core/Log.hpp"

namespace pc {

namespace {
// Frames rendered per call into the loopback device: 4096 stereo floats is 32 KiB.
constexpr int kRenderChunk = 4096;

// ALSA's own error lines ("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'")
// would go to standard error on a machine without a sound card; the audio system says
// once in the log that it runs silent instead.
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The static's initializer runs on the first call only. It has to come before the device is
// opened, since opening is what makes the backends print.
void QuietBackends() {
  static const bool once = [] {
    snd_lib_error_set_handler(&QuietAlsa);
    // OpenAL Soft's own error lines too ("AL lib: (EE) ..."), unless asked for.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The value itself is unused; it only gives the static something to hold.
    return true;
  }();
  (void)once;
}
}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenDevice(const std::string& name) {
  QuietBackends();
  ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
  if (!device) return nullptr;
  std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
  // Handing the device over at once means that a failed CreateContext below closes it through the
  // destructor.
  out->device_ = device;
  if (const ALCchar* s = alcGetString(device, ALC_DEVICE_SPECIFIER)) out->deviceName_ = s;
  if (!out->CreateContext(nullptr)) return nullptr;
  return out;
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int rate, bool keepMix) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  // Driver-specific entry points, looked up through the library that will serve them.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  // All three entry points are needed, so one missing counts as having no loopback at all.
  if (!open || !supported || !render) return nullptr;
  ALCdevice* device = open(nullptr);
  if (!device) return nullptr;
  std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
  out->device_ = device;
  out->loopback_ = true;
  out->deviceName_ = "loopback";
  out->render_ = render;
  out->rate_ = rate;
  out->keepMix_ = keepMix;
  // Asked only after device_ is set, so a refused rate still closes the device on return.
  if (!supported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) return nullptr;
  // No HRTF and no output limiter: the mix stays a plain sum of the voices, so levels in
  // a capture can be compared with what was asked for.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               rate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               0};
  if (!out->CreateContext(attributes)) return nullptr;
  return out;
}

// Expects device_ and deviceName_ to be set already. A null attribute list leaves the format to
// the device, while the loopback must name its own.
bool OpenAlOutput::CreateContext(const ALCint* attributes) {
  context_ = alcCreateContext(device_, attributes);
  if (!context_) {
    log::Warningf("OpenAL: no context on '{}' (error {:#x})", deviceName_,
                  static_cast<unsigned>(alcGetError(device_)));
    return false;
  }
  // The al calls below, the extension query included, act on the current context, so this has to
  // come first.
  MakeCurrent();
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alSpeedOfSound(al::kSpeedOfSound);
  alDopplerFactor(al::kDopplerFactor);
  float32_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
  return true;
}

// Order matters here: OpenAL refuses to delete a buffer that a source still uses, so the sources
// go first, then the buffers, the context and last the device. The null checks cover an object
// whose factory gave up halfway.
OpenAlOutput::~OpenAlOutput() {
  if (context_) {
    MakeCurrent();
    for (ALuint s : voices_) {
      alSourceStop(s);
      alSourcei(s, AL_BUFFER, 0);
      alDeleteSources(1, &s);
    }
    for (auto& [_, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    // A context should not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

void OpenAlOutput::MakeCurrent() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

// Uploads a clip on first use and returns the same buffer for later voices. Entries stay until the
// output is destroyed, so a clip changed after its first upload would keep its old sound here. A
// failure returns 0 and is not cached, so the next Start tries again.
ALuint OpenAlOutput::BufferFor(const ClipPtr& clip) {
  if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.buffer;
  // OpenAL holds on to an error until it is read; clearing an old one keeps it from being blamed
  // on alGenBuffers.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const auto rate = static_cast<ALsizei>(clip->sampleRate());
  if (clip->format() == AudioClip::Format::Pcm16) {
    const auto s = clip->pcm16Samples();
    alBufferData(buffer, AL_FORMAT_MONO16, s.data(), static_cast<ALsizei>(s.size_bytes()), rate);
  } else if (float32_) {
    const auto s = clip->floatSamples();
    alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, s.data(), static_cast<ALsizei>(s.size_bytes()),
                 rate);
  } else {
    // Without float support the samples are scaled to 16 bits: 0.5 * 32767 = 16383.5, which lround
    // takes to 16384.
    std::vector<int16_t> pcm(clip->sampleCount());
    for (std::size_t i = 0; i < pcm.size(); ++i)
      pcm[i] = static_cast<int16_t>(std::lround(clip->Sample(i) * 32767.f));
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), rate);
  }
  if (alGetError() != AL_NO_ERROR) {
    log::Errorf("OpenAL: could not load clip '{}'", clip->name());
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_[clip.get()] = {clip, buffer};
  return buffer;
}

// Writes the whole set of parameters each time, so a voice never keeps a stale value from an
// earlier call. Start and Update share it.
void OpenAlOutput::Apply(ALuint s, const VoiceParams& p) {
  alSourcef(s, AL_GAIN, p.gain);
  alSourcef(s, AL_PITCH, p.pitch);
  alSourcei(s, AL_SOURCE_RELATIVE, p.relative ? AL_TRUE : AL_FALSE);
  alSource3f(s, AL_POSITION, p.position.x, p.position.y, p.position.z);
  alSource3f(s, AL_VELOCITY, p.velocity.x, p.velocity.y, p.velocity.z);
  alSourcef(s, AL_REFERENCE_DISTANCE, p.referenceDistance);
  alSourcef(s, AL_MAX_DISTANCE, p.maxDistance);
  alSourcef(s, AL_ROLLOFF_FACTOR, p.rolloff);
  alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
}

void OpenAlOutput::SetListener(const ListenerParams& l) {
  MakeCurrent();
  alListener3f(AL_POSITION, l.position.x, l.position.y, l.position.z);
  alListener3f(AL_VELOCITY, l.velocity.x, l.velocity.y, l.velocity.z);
  const ALfloat orientation[6] = {l.forward.x, l.forward.y, l.forward.z, l.up.x, l.up.y, l.up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

// Returns 0 when no voice was started: no clip, an empty clip, a failed upload or no free source.
VoiceId OpenAlOutput::Start(const ClipPtr& clip, double offset, const VoiceParams& p) {
  if (!clip || clip->sampleCount() == 0) return 0;
  MakeCurrent();
  const ALuint buffer = BufferFor(clip);
  if (!buffer) return 0;
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;  // out of sources
  alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
  Apply(s, p);
  // Set before playing, so that the first sample heard is already the one at the offset.
  if (offset > 0.0) alSourcef(s, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
  alSourcePlay(s);
  voices_.push_back(s);
  return s;
}

// The id goes to OpenAL without a lookup in voices_, so it must be one that Start returned and
// Release has not yet taken.
void OpenAlOutput::Update(VoiceId v, const VoiceParams& p) {
  MakeCurrent();
  Apply(v, p);
}

// Acts only on the matching state. Without the check, unpausing a voice that had finished would
// play it again from the beginning.
void OpenAlOutput::SetPaused(VoiceId v, bool paused) {
  MakeCurrent();
  ALint state = 0;
  alGetSourcei(v, AL_SOURCE_STATE, &state);
  if (paused && state == AL_PLAYING) alSourcePause(v);
  if (!paused && state == AL_PAUSED) alSourcePlay(v);
}

// An id not in voices_ is ignored, so 0 from a failed Start may be passed here.
void OpenAlOutput::Release(VoiceId v) {
  auto it = std::find(voices_.begin(), voices_.end(), v);
  if (it == voices_.end()) return;
  voices_.erase(it);
  MakeCurrent();
  ALuint s = v;
  // Stopped first because OpenAL rejects a change of buffer on a playing or paused source.
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, 0);
  alDeleteSources(1, &s);
}

void OpenAlOutput::SetMasterGain(float gain) {
  MakeCurrent();
  alListenerf(AL_GAIN, gain);
}

void OpenAlOutput::Advance(double seconds) {
  if (!loopback_ || seconds <= 0.0) return;
  MakeCurrent();
  // Frames follow the running total of time, so rounding never drifts.
  clock_ += seconds;
  // For example, at 22050 Hz steps of 0.01 s are 220.5 frames each: the totals round to 221 and
  // 441, so the first step renders 221 frames and the second 220.
  const long long target = std::llround(clock_ * rate_);
  long long frames = target - rendered_;
  while (frames > 0) {
    // A step of 4800 frames is rendered as 4096 and then 704.
    const int chunk = static_cast<int>(std::min<long long>(frames, kRenderChunk));
    float* out = nullptr;
    if (keepMix_) {
      // Two floats per frame. The pointer is taken after the resize, which may move the whole
      // buffer.
      const std::size_t at = mix_.size();
      mix_.resize(at + 2 * static_cast<std::size_t>(chunk));
      out = mix_.data() + at;
    } else {
      // Rendered even when nobody keeps the result, because rendering is what moves the voices
      // forward.
      scratch_.resize(2 * static_cast<std::size_t>(chunk));
      out = scratch_.data();
    }
    render_(device_, out, chunk);
    frames -= chunk;
    rendered_ += chunk;
  }
}

int OpenAlOutput::VoiceState(VoiceId v) {
  if (std::find(voices_.begin(), voices_.end(), v) == voices_.end()) return 0;
  MakeCurrent();
  ALint state = 0;
  alGetSourcei(v, AL_SOURCE_STATE, &state);
  return state;
}

}  // namespace pc
