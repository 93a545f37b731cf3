/*
 * Keeps a bounded queue of numbered starts; each reader holds its own cursor, so reading takes
 * nothing away from other readers.
 */
#include "engine/audio/PlayRecord.hpp"

#include <utility>

namespace pc {

void PlayRecord::Add(std::string clip, std::string source, double time, uint64_t frame,
                     bool oneShot) {
  if (starts_.size() >= kCapacity) starts_.pop_front();
  starts_.push_back(SoundStart{total_++, std::move(clip), std::move(source), time, frame, oneShot});
}

std::vector<SoundStart> PlayRecord::Since(uint64_t& next, uint64_t* missed) const {
  // After 4100 starts serials 0 to 3 are gone, so a reader at 0 has missed 4.
  const uint64_t oldest = starts_.empty() ? total_ : starts_.front().serial;
  if (missed) *missed = next < oldest ? oldest - next : 0;
  std::vector<SoundStart> out;
  for (const SoundStart& s : starts_)
    if (s.serial >= next) out.push_back(s);
  next = total_;
  return out;
}

}  // namespace pc
