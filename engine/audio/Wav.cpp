/*
 * Lays out a whole WAV file in memory, header first and samples after, then writes it with one
 * call. Arguments and total size are checked before the file is opened, so a refused call leaves
 * an existing file untouched. The Put helpers append to one byte vector, so the order of their
 * calls is the file's layout.
 */
#include "engine/audio/Wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/core/Log.hpp"

namespace pc {

namespace {
// Low byte first whatever the host's byte order, as RIFF requires.
void Put16(std::vector<char>& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::vector<char>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<char>& out, const char (&tag)[5]) {
  out.insert(out.end(), tag, tag + 4);
}
}  // namespace

bool WriteWav16(const std::filesystem::path& file, std::span<const float> samples, int channels,
                int sampleRate) {
  if (channels <= 0 || sampleRate <= 0 || samples.size() % static_cast<std::size_t>(channels)) {
    log::Errorf("WAV '{}': {} samples in {} channels at {} Hz is not a sound", file.string(),
                samples.size(), channels, sampleRate);
    return false;
  }
  // The RIFF size fields are 32-bit.
  const std::size_t dataBytes = samples.size() * 2;
  // 36 is the number of header bytes after the first size field: 200 bytes of samples give a RIFF
  // size of 236.
  if (dataBytes > std::numeric_limits<uint32_t>::max() - 36) {
    log::Errorf("WAV '{}': {} bytes is too long for a WAV file", file.string(), dataBytes);
    return false;
  }
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  Put32(out, static_cast<uint32_t>(36 + dataBytes));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<uint32_t>(channels));
  Put32(out, static_cast<uint32_t>(sampleRate));
  Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
  Put16(out, static_cast<uint32_t>(channels * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, static_cast<uint32_t>(dataBytes));
  for (float s : samples) {
    // A NaN would pass through clamp and has no defined lround result, so non-finite samples
    // become silence.
    const float c = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
    // 1 becomes 32767, -1 becomes -32767 and 0.5 becomes 16384, as lround rounds halves away from
    // zero.
    const auto v = static_cast<int16_t>(std::lround(c * 32767.f));
    Put16(out, static_cast<uint16_t>(v));
  }
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f || !f.write(out.data(), static_cast<std::streamsize>(out.size()))) {
    log::Errorf("WAV '{}' could not be written", file.string());
    return false;
  }
  return true;
}

}  // namespace pc
