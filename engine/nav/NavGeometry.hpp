#pragma once
// The input of a navigation build: walkable triangles and obstacle volumes in world space.
// Collected from a scene's NavSurface and NavObstacle components, or filled directly (the
// city generator, tests, benchmarks). Main thread; a finished geometry is read-only and
// may then be read from any thread.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Types.hpp"

namespace pc {

class Scene;

// A volume whose walkable cells are removed from the mesh (a building, a wall). The
// footprint is a convex polygon on the ground plane; the mesh is cut between minY and maxY.
struct NavObstacleVolume {
  std::vector<Vec2> footprint;  // world (x, z), convex
  float minY = 0.f;
  float maxY = 0.f;
};

class NavGeometry {
 public:
  // Triangles wound clockwise seen from above (the same front face as drawing) face up;
  // triangles facing down are never walkable. Indices must address `vertices`; content
  // with a bad index, a non-finite vertex or an area outside 1..15 is refused with an error
  // line and adds nothing. Returns whether anything was added.
  bool AddTriangles(std::span<const Vec3> vertices, std::span<const uint32_t> indices, uint8_t area,
                    const Mat4& toWorld = Mat4(1.f));
  // A rectangle in the local XZ plane, facing local +Y.
  bool AddPlane(const Mat4& toWorld, const Vec3& center, const Vec2& size, uint8_t area);
  // All six faces of a local box; its top is walkable, its sides are walls.
  bool AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, uint8_t area);
  // A local box removed from the mesh: its footprint is the outline of the rotated box.
  bool AddObstacleBox(const Mat4& toWorld, const Vec3& center, const Vec3& size);
  void AddObstacle(NavObstacleVolume v);

  const std::vector<float>& vertices() const { return vertices_; }  // x, y, z
  const std::vector<int>& triangles() const { return triangles_; }  // 3 indices each
  const std::vector<uint8_t>& areas() const { return areas_; }      // one per triangle
  const std::vector<NavObstacleVolume>& obstacles() const { return obstacles_; }
  std::size_t vertexCount() const { return vertices_.size() / 3; }
  std::size_t triangleCount() const { return areas_.size(); }
  bool empty() const { return areas_.empty(); }
  // Bounds of the walkable triangles; false when there are none.
  bool Bounds(Vec3& min, Vec3& max) const;

  // 64-bit hash of every triangle, area and obstacle, in order (FNV-1a over the bit
  // patterns). Equal geometry gives equal hashes on every run.
  uint64_t Hash() const;

  // Every enabled NavSurface and NavObstacle on the scene's active objects, in hierarchy
  // order (so the result, and its hash, do not change from run to run).
  static NavGeometry FromScene(const Scene& scene);

 private:
  std::vector<float> vertices_;
  std::vector<int> triangles_;
  std::vector<uint8_t> areas_;
  std::vector<NavObstacleVolume> obstacles_;
};

}  // namespace pc
