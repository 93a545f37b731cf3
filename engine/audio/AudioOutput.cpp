/*
 * Names the backends and hands out voice ids for the output that renders nothing.
 */
#include "engine/audio/AudioOutput.hpp"

#include <algorithm>

namespace pc {

const char* BackendName(AudioBackend b) {
  switch (b) {
    case AudioBackend::OpenAl: return "OpenAL";
    case AudioBackend::Silent: return "silent";
    case AudioBackend::Capture: return "capture";
  }
  return "?";
}

VoiceId SilentOutput::Start(const ClipPtr&, double, const VoiceParams&) {
  const VoiceId v = next_++;
  // Unsigned wrap-around would reach 0, which means no voice, so it is skipped.
  if (next_ == 0) next_ = 1;
  live_.push_back(v);
  return v;
}

void SilentOutput::Release(VoiceId v) {
  std::erase(live_, v);
}

}  // namespace pc
