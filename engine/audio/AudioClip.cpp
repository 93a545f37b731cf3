/*
 * Builds immutable mono clips from float or 16-bit samples and reads them back as floats. Both
 * factories refuse a bad sample rate before anything is built, so the division in length() never
 * meets a zero rate. The format set there tells which of the two sample vectors is filled, and the
 * counting and reading methods choose the vector by it.
 */
#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"

namespace pc {

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, int sampleRate,
                                                      std::vector<float> samples, bool loopable) {
  if (sampleRate <= 0) {
    log::Errorf("Audio clip '{}' has sample rate {}; it must be positive", name, sampleRate);
    return nullptr;
  }
  std::size_t nonFinite = 0, clamped = 0;
  for (float& s : samples) {
    // Tested first because NaN fails both range comparisons and would pass through unchanged;
    // infinity also becomes silence here instead of a full-scale sample.
    if (!std::isfinite(s)) {
      s = 0.f;
      ++nonFinite;
    } else if (s > 1.f || s < -1.f) {
      s = s > 1.f ? 1.f : -1.f;
      ++clamped;
    }
  }
  if (nonFinite)
    log::Errorf("Audio clip '{}': {} non-finite samples replaced by silence", name, nonFinite);
  if (clamped) log::Warningf("Audio clip '{}': {} samples clamped to [-1, 1]", name, clamped);

  // The constructor is private, so std::make_shared cannot reach it.
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->sampleRate_ = sampleRate;
  clip->format_ = Format::Float32;
  clip->loopable_ = loopable;
  clip->floats_ = std::move(samples);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm16(std::string name, int sampleRate,
                                                      std::vector<int16_t> samples, bool loopable) {
  if (sampleRate <= 0) {
    log::Errorf("Audio clip '{}' has sample rate {}; it must be positive", name, sampleRate);
    return nullptr;
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->sampleRate_ = sampleRate;
  clip->format_ = Format::Pcm16;
  clip->loopable_ = loopable;
  clip->pcm16_ = std::move(samples);
  return clip;
}

std::size_t AudioClip::sampleCount() const {
  return format_ == Format::Float32 ? floats_.size() : pcm16_.size();
}

double AudioClip::length() const {
  // 22050 samples at 44100 Hz give 0.5 seconds; an empty clip gives 0.
  return static_cast<double>(sampleCount()) / static_cast<double>(sampleRate_);
}

float AudioClip::Sample(std::size_t i) const {
  PC_ASSERT(i < sampleCount(), "AudioClip::Sample index out of range");
  if (format_ == Format::Float32) return floats_[i];
  // -32768 maps just below -1; keep the range symmetric.
  return std::max(-1.f, static_cast<float>(pcm16_[i]) / 32767.f);
}

}  // namespace pc
