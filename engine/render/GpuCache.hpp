#pragma once
// GPU copies of meshes and textures, keyed by their resource ids. An entry is uploaded on
// first use, uploaded again when its source's version changes, and deleted once its
// source has no owner left (checked by Collect). GL context current; main thread.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.hpp"
#include "engine/render/Texture.hpp"

namespace pc {

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ebo = 0;
  int indexCount = 0;
};

class GpuCache {
 public:
  GpuCache() = default;
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // The mesh's buffers and vertex array; the instance attributes (3..7) are enabled with a
  // divisor of 1 and are pointed at the instance buffer by the caller before each draw.
  const GpuMesh& Mesh(const MeshPtr& mesh);
  unsigned Texture(const TexturePtr& texture);  // a GL texture name
  unsigned WhiteTexture();                      // 1x1 white, for materials with none
  // Deletes the GPU copies whose sources are gone. Returns how many.
  int Collect();
  std::size_t meshCount() const { return meshes_.size(); }
  std::size_t textureCount() const { return textures_.size(); }

 private:
  struct MeshEntry {
    GpuMesh gpu;
    uint64_t version = 0;
    std::weak_ptr<pc::Mesh> source;
  };
  struct TextureEntry {
    unsigned name = 0;
    uint64_t version = 0;
    std::weak_ptr<pc::Texture> source;
  };
  static void Release(MeshEntry& e);
  std::unordered_map<uint64_t, MeshEntry> meshes_;
  std::unordered_map<uint64_t, TextureEntry> textures_;
  unsigned white_ = 0;
};

}  // namespace pc
