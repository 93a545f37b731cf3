/*
 * Stores pixels as 8-bit RGBA, wraps them in textures that a renderer can track, and computes a
 * few images from formulas. The generators size an Image with Resize, then derive colours from
 * pixel positions and write them through Set, which converts floats to bytes. A finished Image is
 * moved into a Texture, whose id stays fixed while its version rises with each SetImage. What
 * looks random comes from hashing pixel or cell numbers.
 */
#include "engine/render/Texture.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/ResourceId.hpp"

namespace pc {
namespace {
uint8_t ToByte(float v) {
  // Clamping first keeps the product within a byte's range. Rounding turns 0.5 into 127.5 and then
  // 128, which At reads back as about 0.502.
  return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f));
}

// A small integer hash (lowbias32) for deterministic per-cell choices.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
float Unit(uint32_t h) {
  // A float holds 24-bit integers exactly, so nothing is rounded before the division; both 0 and 1
  // can come out.
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}
}  // namespace

void Image::Resize(int w, int h, Color fill) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  // Widening before the multiplication keeps a large image's byte count from overflowing int.
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Set(x, y, fill);
}

void Image::Set(int x, int y, Color c) {
  PC_ASSERT(x >= 0 && y >= 0 && x < width && y < height, "pixel outside the image");
  uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Color Image::At(int x, int y) const {
  PC_ASSERT(x >= 0 && y >= 0 && x < width && y < height, "pixel outside the image");
  const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

Texture::Texture(Image image, std::string name, TextureSampling sampling)
    : image_(std::move(image)),
      name_(std::move(name)),
      sampling_(sampling),
      id_(NextRenderResourceId()) {
  // Checks the member, because the parameter has already been moved from.
  PC_ASSERT(!image_.empty() &&
                image_.rgba.size() == static_cast<std::size_t>(image_.width) * image_.height * 4,
            "a texture needs a whole, non-empty image");
}

void Texture::SetImage(Image image) {
  PC_ASSERT(!image.empty() &&
                image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4,
            "a texture needs a whole, non-empty image");
  image_ = std::move(image);
  ++version_;
}

namespace textures {

Image LaneMarkings(int size) {
  Image img;
  img.Resize(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      // Asphalt: dark grey with a little grain.
      const float grain = (Unit(Hash(static_cast<uint32_t>(y * size + x))) - 0.5f) * 0.05f;
      Color c{0.22f + grain, 0.22f + grain, 0.23f + grain, 1.f};
      // At size 256 the edges are columns 0 to 9 and 246 to 255, and the dash is columns 124 to
      // 131 in rows 0 to 127.
      const bool edge = u < 0.04f || u > 0.96f;
      const bool centre = std::abs(u - 0.5f) < 0.015f && v < 0.5f;  // half the tile: dashes
      if (edge || centre) c = {0.92f, 0.92f, 0.88f, 1.f};
      img.Set(x, y, c);
    }
  return img;
}

Image BuildingWindows(int columns, int rows, uint32_t seed, int size) {
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  Image img;
  img.Resize(size, size, {0.55f, 0.55f, 0.57f, 1.f});
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float cu = (x + 0.5f) / size * columns, cv = (y + 0.5f) / size * rows;
      const int col = static_cast<int>(cu), row = static_cast<int>(cv);
      const float fu = cu - col, fv = cv - row;
      if (fu < 0.2f || fu > 0.8f || fv < 0.25f || fv > 0.8f) continue;  // wall between windows
      // Hashes the window's cell number, not the pixel's, so all pixels of one window agree on
      // being lit.
      const uint32_t h = Hash(seed * 7919u + static_cast<uint32_t>(row * columns + col));
      const bool lit = (h & 3u) == 0;  // about a quarter of the windows are lit
      img.Set(x, y, lit ? Color{1.f, 0.85f, 0.55f, 1.f} : Color{0.12f, 0.15f, 0.2f, 1.f});
    }
  return img;
}

Image Water(int size) {
  Image img;
  img.Resize(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = 2.f * kPi * x / size, v = 2.f * kPi * y / size;
      // Whole periods across the tile keep it seamless.
      const float w = 0.5f + 0.25f * std::sin(3.f * u + 2.f * std::sin(v)) +
                      0.25f * std::sin(5.f * v + std::sin(2.f * u));
      // The two sines together shift w by at most 0.5 either way, so it stays within 0 and 1.
      img.Set(x, y, {0.08f + 0.12f * w, 0.3f + 0.2f * w, 0.45f + 0.25f * w, 1.f});
    }
  return img;
}

Image Checker(Color a, Color b, int cells, int size) {
  cells = std::max(cells, 1);
  Image img;
  img.Resize(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Multiplying before the integer division spreads uneven sizes: 10 pixels in 3 cells give
      // widths of 4, 3 and 3.
      const int cx = x * cells / size, cy = y * cells / size;
      img.Set(x, y, ((cx + cy) & 1) ? b : a);
    }
  return img;
}

}  // namespace textures
}  // namespace pc
