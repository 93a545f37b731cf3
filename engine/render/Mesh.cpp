/*
 * Checks mesh data and keeps a Mesh's bounds and version in step with the geometry it holds. The
 * constructor and SetData both assert that Validate finds no fault, then recompute the bounds from
 * the stored data. SetData also raises the version but leaves the id alone.
 */
#include "engine/render/Mesh.hpp"

#include <fmt/format.h>

#include <algorithm>

#include <cmath>

#include "engine/core/Assert.hpp"
#include "engine/render/ResourceId.hpp"

namespace pc {

Bounds MeshData::ComputeBounds() const {
  if (positions.empty()) return {};
  // Starting from the first vertex keeps the origin out of the box: a lone point at (5, 5, 5)
  // gives that point as both min and max.
  Bounds b{positions[0], positions[0]};
  for (const Vec3& p : positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

std::string MeshData::Validate() const {
  if (positions.empty()) return "no vertices";
  if (normals.size() != positions.size())
    return fmt::format("{} normals for {} vertices", normals.size(), positions.size());
  if (uvs.size() != positions.size())
    return fmt::format("{} uvs for {} vertices", uvs.size(), positions.size());
  if (indices.empty() || indices.size() % 3 != 0)
    return fmt::format("{} indices do not make whole triangles", indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= positions.size())
      return fmt::format("index {} at {} names no vertex ({} vertices)", indices[i], i,
                         positions.size());
  for (const Vec3& p : positions)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return "a position is not a finite number";
  return {};
}

Mesh::Mesh(MeshData data, std::string name)
    : data_(std::move(data)), name_(std::move(name)), id_(NextRenderResourceId()) {
  PC_ASSERT(data_.Validate().empty(), "mesh data must be validated before a Mesh is made");
  // Read from data_, since the parameter was already moved from in the initialiser list.
  bounds_ = data_.ComputeBounds();
}

void Mesh::SetData(MeshData data) {
  PC_ASSERT(data.Validate().empty(), "mesh data must be validated before a Mesh is made");
  data_ = std::move(data);
  bounds_ = data_.ComputeBounds();
  ++version_;
}

}  // namespace pc
