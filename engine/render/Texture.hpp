#pragma once
// Textures on the CPU side: 8-bit RGBA pixels, rows from the top. Shared like meshes (the
// renderer uploads each once and drops the GPU copy with the last owner).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.hpp"

namespace pc {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first

  bool empty() const { return width <= 0 || height <= 0; }
  void Resize(int w, int h, Color fill = {0, 0, 0, 1});
  void Set(int x, int y, Color c);
  Color At(int x, int y) const;
};

struct TextureSampling {
  bool repeat = true;  // wrap the coordinates (false: clamp to the edge)
  bool smooth = true;  // linear filtering with mipmaps (false: nearest, no mipmaps)
};

class Texture {
 public:
  explicit Texture(Image image, std::string name = {}, TextureSampling sampling = {});

  const std::string& name() const { return name_; }
  const Image& image() const { return image_; }
  const TextureSampling& sampling() const { return sampling_; }
  void SetImage(Image image);  // uploaded again at the renderer's next frame

  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

 private:
  Image image_;
  std::string name_;
  TextureSampling sampling_;
  uint64_t id_;
  uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

// Textures made in code for the city. All are tileable and deterministic (same image for
// the same arguments). Colours are the light parts; the rest is transparent black or the
// base colour as noted, so a material's colour tints them.
namespace textures {
// Asphalt with a dashed white centre line along v and solid edge lines; tiles along v.
Image LaneMarkings(int size = 256);
// A facade: a grid of windows, some lit (warm) and some dark, on a grey wall. `columns`
// x `rows` windows per tile; `seed` picks which are lit.
Image BuildingWindows(int columns = 4, int rows = 6, uint32_t seed = 1, int size = 256);
// Rippled blue-green water; scroll the material's texture offset to make it flow.
Image Water(int size = 256);
// Two-colour checker of `cells` x `cells` squares.
Image Checker(Color a, Color b, int cells = 8, int size = 64);
}  // namespace textures

}  // namespace pc
