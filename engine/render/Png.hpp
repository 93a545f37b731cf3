#pragma once
// PNG files through libpng. Both calls report failure with a reason and never throw.
#include <filesystem>
#include <string>

#include "engine/render/Texture.hpp"

namespace pc {

struct PngRead {
  Image image;        // RGBA, top row first; empty on failure
  std::string error;  // why the file could not be read
  explicit operator bool() const { return !image.empty(); }
};

PngRead ReadPng(const std::filesystem::path& file);
// Writes 8-bit RGBA (or RGB when `withAlpha` is false: alpha is dropped). Empty on
// success, else the reason.
std::string WritePng(const std::filesystem::path& file, const Image& image, bool withAlpha = true);

}  // namespace pc
