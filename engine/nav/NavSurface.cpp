/*
 * Holds shapes for the navigation build and hands them over in world space. A setter records one
 * shape in the object's local space, and AppendTo later combines it with the transform the object
 * has at that moment. NavGeometry receives the result, with surfaces carrying their area id and
 * obstacles going in as boxes.
 */
#include "engine/nav/NavSurface.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavGeometry.hpp"

namespace pc {

NavSurface& NavSurface::SetPlane(const Vec2& size, const Vec3& center) {
  shape_ = Shape::Plane;
  // The second extent runs along z: a size of (10, 4) is stored as (10, 0, 4), and AppendTo reads
  // x and z back.
  size_ = Vec3(size.x, 0.f, size.y);
  center_ = center;
  vertices_.clear();
  indices_.clear();
  return *this;
}

NavSurface& NavSurface::SetBox(const Vec3& size, const Vec3& center) {
  shape_ = Shape::Box;
  size_ = size;
  center_ = center;
  vertices_.clear();
  indices_.clear();
  return *this;
}

NavSurface& NavSurface::SetTriangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  shape_ = Shape::Triangles;
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  return *this;
}

void NavSurface::AppendTo(NavGeometry& out) const {
  const Mat4 toWorld = object().localToWorld();
  switch (shape_) {
    case Shape::Plane: out.AddPlane(toWorld, center_, Vec2(size_.x, size_.z), area); break;
    case Shape::Box: out.AddBox(toWorld, center_, size_, area); break;
    case Shape::Triangles: out.AddTriangles(vertices_, indices_, area, toWorld); break;
  }
}

void NavSurface::Inspect(Inspection& out) const {
  // Indexed by the value of Shape, so the names must keep the enum's order.
  static constexpr const char* kShapes[] = {"plane", "box", "triangles"};
  out.Add("shape", std::string(kShapes[static_cast<int>(shape_)]));
  out.Add("area", static_cast<int64_t>(area));
}

void NavObstacle::AppendTo(NavGeometry& out) const {
  out.AddObstacleBox(object().localToWorld(), center, size);
}

void NavObstacle::Inspect(Inspection& out) const {
  out.Add("size", size);
  out.Add("center", center);
}

}  // namespace pc
