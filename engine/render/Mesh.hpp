#pragma once
// Triangle meshes on the CPU side. A Mesh is shared (std::shared_ptr) by every renderer
// that draws it; the renderer uploads it once and keeps the GPU copy until the last
// owner lets go. Instances of one mesh with one material are drawn in one call, so share
// Mesh objects rather than making equal copies. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.hpp"

namespace pc {

// Axis-aligned box in the mesh's own space.
struct Bounds {
  Vec3 min{0.f};
  Vec3 max{0.f};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
};

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // one per position, unit length
  std::vector<Vec2> uvs;      // one per position
  // Triangles, three indices each. A front face's corners run clockwise seen from the
  // side its normal points to (in this left-handed world: cross(b - a, c - a) points out).
  std::vector<uint32_t> indices;

  std::size_t vertexCount() const { return positions.size(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  Bounds ComputeBounds() const;
  // Empty when the arrays agree (normals and uvs match the positions, whole triangles,
  // every index names a vertex); otherwise what is wrong.
  std::string Validate() const;
};

class Mesh {
 public:
  // The data must be valid (see MeshData::Validate); bad content is refused with a log
  // line by the loaders before it gets here.
  explicit Mesh(MeshData data, std::string name = {});

  const std::string& name() const { return name_; }
  const MeshData& data() const { return data_; }
  const Bounds& bounds() const { return bounds_; }
  // Replaces the geometry; the renderer uploads it again at its next frame.
  void SetData(MeshData data);

  uint64_t id() const { return id_; }            // unique for the process's life
  uint64_t version() const { return version_; }  // changes with SetData

 private:
  MeshData data_;
  Bounds bounds_;
  std::string name_;
  uint64_t id_;
  uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace pc
