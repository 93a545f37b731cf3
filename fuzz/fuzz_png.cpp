// PNG images: nothing larger than the bound is ever allocated; what is read is whole.
#include <cstdlib>

#include "engine/render/Png.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pc::PngRead r = pc::ReadPngFromMemory(pc::fuzz::Text(data, size));
  if (r) {
    const auto& im = r.image;
    if (im.width <= 0 || im.height <= 0 || im.width > static_cast<int>(pc::kMaxImageSide) ||
        im.height > static_cast<int>(pc::kMaxImageSide) ||
        im.rgba.size() != static_cast<std::size_t>(im.width) * im.height * 4)
      std::abort();
  } else if (r.error.empty()) {
    std::abort();
  }
  return 0;
}
