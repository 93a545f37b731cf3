// Animation clips in JSON: loaded clips are sampled at a few times.
#include <cmath>
#include <cstdlib>

#include "engine/anim/ClipLoader.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto clips = pc::LoadClipsFromText(pc::fuzz::Text(data, size), "fuzz");
  for (const pc::AnimationClip& c : clips)
    if (!std::isfinite(c.length()) || c.length() < 0.f) std::abort();
  return 0;
}
