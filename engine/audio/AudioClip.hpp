#pragma once
// A mono sound held in memory: PCM samples at a sample rate. Clips are immutable once
// made and shared (std::shared_ptr<const AudioClip>) between every source that plays
// them; the audio output keeps one device buffer per clip. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pc {

class AudioClip {
 public:
  enum class Format : uint8_t { Float32, Pcm16 };

  // Samples in [-1, 1]. A non-finite sample is bad content: it is replaced by silence
  // (with an error line), and a sample outside the range is clamped (with a warning).
  // Null (and an error line) for a sample rate that is not positive.
  // `loopable`: made to repeat, its last sample runs on into its first.
  static std::shared_ptr<const AudioClip> FromFloat(std::string name, int sampleRate,
                                                    std::vector<float> samples,
                                                    bool loopable = false);
  // Signed 16-bit samples, full scale 32767.
  static std::shared_ptr<const AudioClip> FromPcm16(std::string name, int sampleRate,
                                                    std::vector<int16_t> samples,
                                                    bool loopable = false);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }  // Hz
  Format format() const { return format_; }
  bool loopable() const { return loopable_; }
  std::size_t sampleCount() const;
  double length() const;  // seconds
  // Sample i as a float in [-1, 1]; i must be below sampleCount().
  float Sample(std::size_t i) const;
  // The samples in their stored format (the other one is empty).
  std::span<const float> floatSamples() const { return floats_; }
  std::span<const int16_t> pcm16Samples() const { return pcm16_; }

 private:
  AudioClip() = default;

  std::string name_;
  int sampleRate_ = 0;
  Format format_ = Format::Float32;
  bool loopable_ = false;
  std::vector<float> floats_;
  std::vector<int16_t> pcm16_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace pc
