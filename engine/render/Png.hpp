#pragma once
// PNG files through libpng. Both calls report failure with a reason and never throw.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/Texture.hpp"

namespace pc {

struct PngRead {
  Image image;        // RGBA, top row first; empty on failure
  std::string error;  // why the file could not be read
  explicit operator bool() const { return !image.empty(); }
};

// Images are at most this many pixels on a side: 8192 x 8192 RGBA is 256 MiB, more than any
// texture or screenshot of the game needs. A larger header is refused before anything is
// allocated (a damaged file may claim 30000 x 30000, which would be 3.6 GB).
inline constexpr uint32_t kMaxImageSide = 8192;

PngRead ReadPng(const std::filesystem::path& file);
// The same for a PNG file's bytes already in memory.
PngRead ReadPngFromMemory(std::string_view bytes);
// Writes 8-bit RGBA (or RGB when `withAlpha` is false: alpha is dropped). Empty on
// success, else the reason.
std::string WritePng(const std::filesystem::path& file, const Image& image, bool withAlpha = true);

}  // namespace pc
