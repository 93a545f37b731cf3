#pragma once
// Marks an object's shape as walkable for the navigation build: a plane, a box (whose top
// is walked on) or the object's own triangle list, all in the object's local space.
// Read when the mesh is built; a change afterwards takes effect at the next NavMesh::Build.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Types.hpp"
#include "engine/nav/NavSettings.hpp"

namespace pc {

class NavGeometry;

class NavSurface : public Component {
 public:
  PC_COMPONENT(NavSurface)
  enum class Shape : uint8_t { Plane, Box, Triangles };

  NavSurface& SetPlane(const Vec2& size, const Vec3& center = Vec3(0.f));
  NavSurface& SetBox(const Vec3& size, const Vec3& center = Vec3(0.f));
  // Triangles wound clockwise seen from above face up (see NavGeometry::AddTriangles).
  NavSurface& SetTriangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  NavSurface& SetArea(uint8_t a) {
    area = a;
    return *this;
  }

  Shape shape() const { return shape_; }
  // World-space triangles of this surface, added to `out`.
  void AppendTo(NavGeometry& out) const;
  void Inspect(Inspection& out) const override;

  uint8_t area = kNavAreaDefault;  // 1..15

 private:
  Shape shape_ = Shape::Plane;
  Vec3 center_{0.f};
  Vec3 size_{10.f, 0.f, 10.f};  // plane: x and z
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
};

// A box cut out of the navigation mesh (a building, a wall, a parked bus). Local to its
// object; rotation is honoured. The cut reaches from a step height below the box to its top,
// so a box standing on the ground removes the ground beneath it.
class NavObstacle : public Component {
 public:
  PC_COMPONENT(NavObstacle)
  NavObstacle() = default;
  explicit NavObstacle(const Vec3& size, const Vec3& center = Vec3(0.f))
      : size(size), center(center) {}

  void AppendTo(NavGeometry& out) const;
  void Inspect(Inspection& out) const override;

  Vec3 size{1.f};
  Vec3 center{0.f};
};

}  // namespace pc
