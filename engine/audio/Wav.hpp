#pragma once
// Writing sound to RIFF/WAVE files (16-bit PCM), for captures and tools.
#include <filesystem>
#include <span>

namespace pc {

// `samples` are interleaved frames of `channels` floats in [-1, 1] (clamped). False (and
// an error line) when the file cannot be written or the arguments make no sound file.
bool WriteWav16(const std::filesystem::path& file, std::span<const float> samples, int channels,
                int sampleRate);

}  // namespace pc
