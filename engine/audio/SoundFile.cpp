/*
 * Reads a whole file through libsndfile as interleaved floats, averages the channels and hands the
 * mono samples to AudioClip. Each failure logs a line and returns null.
 */
#include "engine/audio/SoundFile.hpp"

#include <sndfile.h>

#include <memory>
#include <vector>

#include "engine/core/Log.hpp"

namespace pc {

ClipPtr DecodeSoundFile(std::string name, const std::filesystem::path& file, bool loopable) {
  SF_INFO info{};
  // The deleter closes the file on every return path.
  std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> sf(sf_open(file.c_str(), SFM_READ, &info), &sf_close);
  if (!sf) {
    // With no handle to ask, a null one gives the reason for the failed open.
    log::Errorf("sound file {} cannot be read: {}", file.string(), sf_strerror(nullptr));
    return nullptr;
  }
  if (info.channels <= 0 || info.frames <= 0 || info.samplerate <= 0) {
    log::Errorf("sound file {} holds no sound", file.string());
    return nullptr;
  }
  // Full scale is [-1, 1] whatever the file's own format.
  sf_command(sf.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
  const auto channels = static_cast<std::size_t>(info.channels);
  std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * channels);
  const sf_count_t got = sf_readf_float(sf.get(), interleaved.data(), info.frames);
  if (got <= 0) {
    log::Errorf("sound file {} could not be decoded: {}", file.string(), sf_strerror(sf.get()));
    return nullptr;
  }
  // Sized by the frames actually read, so a truncated file gives a shorter clip, not trailing
  // silence.
  std::vector<float> mono(static_cast<std::size_t>(got));
  for (std::size_t f = 0; f < mono.size(); ++f) {
    float sum = 0.f;
    for (std::size_t c = 0; c < channels; ++c) sum += interleaved[f * channels + c];
    // Dividing keeps the mix within full scale: 0.8 and 0.6 give 0.7, not 1.4.
    mono[f] = sum / static_cast<float>(channels);
  }
  return AudioClip::FromFloat(std::move(name), info.samplerate, std::move(mono), loopable);
}

}  // namespace pc
