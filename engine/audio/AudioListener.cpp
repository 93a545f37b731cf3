/*
 * Ties a listener component to the engine's audio system: enabling registers it, and disabling or
 * destroying it takes it off the list. The system does the choosing, so isCurrent asks it which
 * listener is heard.
 */
#include "engine/audio/AudioListener.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace pc {

AudioListener::~AudioListener() {
  if (system_) system_->ListenerDisabled(*this);
}

void AudioListener::OnEnable() {
  // Null when no system is installed yet; AudioSystem::Install then picks up active listeners
  // itself.
  system_ = engine().service<AudioSystem>();
  if (system_) system_->ListenerEnabled(*this);
}

void AudioListener::OnDisable() {
  if (system_) system_->ListenerDisabled(*this);
}

void AudioListener::SetMasterVolume(Engine& engine, float volume) {
  AudioSystem* audio = engine.service<AudioSystem>();
  if (!audio) {
    log::Warning("No audio system is installed; the master volume is not set");
    return;
  }
  audio->SetMasterVolume(volume);
}

float AudioListener::volume(const Engine& engine) {
  const AudioSystem* audio = engine.service<AudioSystem>();
  return audio ? audio->masterVolume() : 1.f;
}

bool AudioListener::isCurrent() const {
  return system_ && system_->listener() == this;
}

void AudioListener::Inspect(Inspection& out) const {
  out.Add("isCurrent", isCurrent());
  out.Add("volume", static_cast<double>(volume(engine())));
}

}  // namespace pc
