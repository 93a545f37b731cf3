/*
 * Collects the input of a navigation build: triangles with one area each, and obstacle volumes
 * with a convex ground outline, both in world space. Planes and boxes become local quads that pass
 * through AddTriangles, which checks everything before it appends; obstacles go through ConvexHull
 * and need at least three corners left. FromScene lets the enabled components append themselves to
 * one geometry. Hash then covers the arrays in the order they were filled, so the order of adding
 * is part of the result.
 */
#include "engine/nav/NavGeometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Scene.hpp"
#include "engine/nav/NavHash.hpp"
#include "engine/nav/NavSettings.hpp"
#include "engine/nav/NavSurface.hpp"

namespace pc {

namespace {

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The w of 1 applies the translation; the result's w is dropped without a divide, so the matrix
// must be affine.
Vec3 ToWorld(const Mat4& m, const Vec3& p) {
  return Vec3(m * Vec4(p, 1.f));
}

bool ValidArea(uint8_t area) {
  if (area >= 1 && area < kNavAreaCount) return true;
  log::Errorf("Navigation surface area {} is outside 1..{}; the surface is left out", area,
              kNavAreaCount - 1);
  return false;
}

// Twice the signed area of the turn o -> a -> b on the ground plane.
float Cross2(const Vec2& o, const Vec2& a, const Vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull (Andrew's monotone chain); collinear points dropped.
std::vector<Vec2> ConvexHull(std::vector<Vec2> p) {
  // Sorting by x, then by y, lets one pass forward and one pass back trace the two halves of the
  // outline.
  std::sort(p.begin(), p.end(),
            [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Too few points for a polygon come back as they are; callers test the size of the result.
  if (p.size() < 3) return p;
  std::vector<Vec2> h(2 * p.size());
  std::size_t k = 0;
  // Forward pass: a point that makes no left turn is popped. With (0,0), (0,2), (2,0), (2,2) the
  // point (0,2) goes, since its cross product towards (2,0) is -4, and (0,0), (2,0), (2,2) stay.
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross2(h[k - 2], h[k - 1], p[i]) <= 0.f) --k;
    h[k++] = p[i];
  }
  // The pass back adds the other half. `t` keeps it from popping the corners found by the forward
  // pass.
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross2(h[k - 2], h[k - 1], p[i - 1]) <= 0.f) --k;
    h[k++] = p[i - 1];
  }
  // The pass back ends on the starting point again, so the last entry is dropped. Points all on
  // one line, or all equal, leave two entries.
  h.resize(k - 1);
  return h;
}

}  // namespace

bool NavGeometry::AddTriangles(std::span<const Vec3> vertices, std::span<const uint32_t> indices,
                               uint8_t area, const Mat4& toWorld) {
  if (!ValidArea(area)) return false;
  if (indices.size() % 3 != 0) {
    log::Errorf("Navigation triangles: {} indices is not a whole number of triangles; left out",
                indices.size());
    return false;
  }
  for (uint32_t i : indices) {
    if (i >= vertices.size()) {
      log::Errorf("Navigation triangles: index {} is past the {} vertices; left out", i,
                  vertices.size());
      return false;
    }
  }
  // Vertices are transformed into a temporary, so a non-finite one found late leaves the members
  // untouched.
  std::vector<Vec3> world(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    world[i] = ToWorld(toWorld, vertices[i]);
    if (!Finite(world[i])) {
      log::Error("Navigation triangles: a vertex is not a finite number; left out");
      return false;
    }
  }
  if (indices.empty()) return false;
  // Must be read before the vertices are appended: with 8 vertices stored, index 2 of this call
  // becomes 10.
  const int base = static_cast<int>(vertexCount());
  for (const Vec3& v : world) vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  for (uint32_t i : indices) triangles_.push_back(base + static_cast<int>(i));
  // One area per triangle; triangleCount() and empty() read this array, so it must grow in step
  // with triangles_.
  areas_.insert(areas_.end(), indices.size() / 3, area);
  return true;
}

namespace {

// Appends the quad a-b-c-d as two triangles turned so that they face along `facing`
// after the transform. The image of a local outward direction stays outward under any
// invertible transform, mirrored ones included.
void Quad(const Mat4& m, const std::array<Vec3, 4>& q, const Vec3& localFacing,
          std::vector<Vec3>& verts, std::vector<uint32_t>& idx) {
  // A w of 0 leaves the translation out, as a direction needs.
  Vec3 facing = Vec3(m * Vec4(localFacing, 0.f));
  // A scale that flattens this axis leaves no direction to compare with, so world up is used.
  if (glm::dot(facing, facing) < 1e-12f) facing = Vec3(0.f, 1.f, 0.f);
  const uint32_t base = static_cast<uint32_t>(verts.size());
  // The vertices stay local, because AddTriangles applies the matrix later. The world positions
  // below only decide the winding.
  for (const Vec3& p : q) verts.push_back(p);
  for (std::array<uint32_t, 3> t :
       {std::array<uint32_t, 3>{0, 1, 2}, std::array<uint32_t, 3>{0, 2, 3}}) {
    const Vec3 a = ToWorld(m, q[t[0]]), b = ToWorld(m, q[t[1]]), c = ToWorld(m, q[t[2]]);
    // Recast's up is cross(b - a, c - a).
    if (glm::dot(glm::cross(b - a, c - a), facing) < 0.f) std::swap(t[1], t[2]);
    idx.insert(idx.end(), {base + t[0], base + t[1], base + t[2]});
  }
}

}  // namespace

// size.y runs along local z.
bool NavGeometry::AddPlane(const Mat4& toWorld, const Vec3& center, const Vec2& size,
                           uint8_t area) {
  const float hx = size.x * 0.5f, hz = size.y * 0.5f;
  std::vector<Vec3> v;
  std::vector<uint32_t> idx;
  Quad(toWorld,
       {center + Vec3(-hx, 0, -hz), center + Vec3(-hx, 0, hz), center + Vec3(hx, 0, hz),
        center + Vec3(hx, 0, -hz)},
       Vec3(0, 1, 0), v, idx);
  return AddTriangles(v, idx, area, toWorld);
}

bool NavGeometry::AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, uint8_t area) {
  const Vec3 h = size * 0.5f;
  auto corner = [&](float sx, float sy, float sz) {
    return center + Vec3(sx * h.x, sy * h.y, sz * h.z);
  };
  std::vector<Vec3> v;
  std::vector<uint32_t> idx;
  // Each face brings its own four vertices, so a box adds 24 vertices and 12 triangles.
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {-1.f, 1.f}) {
      std::array<Vec3, 4> q;
      // The four corners of the face at `s` along `axis`, in order around it.
      const float uv[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
      for (int i = 0; i < 4; ++i) {
        float c[3];
        // The other two axes follow cyclically: for axis 1 and uv (-1, 1) the corner signs are x =
        // 1, y = s, z = -1.
        c[axis] = s;
        c[(axis + 1) % 3] = uv[i][0];
        c[(axis + 2) % 3] = uv[i][1];
        q[i] = corner(c[0], c[1], c[2]);
      }
      Vec3 n(0.f);
      n[axis] = s;
      Quad(toWorld, q, n, v, idx);
    }
  }
  return AddTriangles(v, idx, area, toWorld);
}

bool NavGeometry::AddObstacleBox(const Mat4& toWorld, const Vec3& center, const Vec3& size) {
  const Vec3 h = size * 0.5f;
  NavObstacleVolume vol;
  vol.minY = kInfinity;
  vol.maxY = -kInfinity;
  std::vector<Vec2> ground;
  // The three bits of `i` pick the signs: 5 is binary 101, so +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    const Vec3 p = ToWorld(
        toWorld, center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    if (!Finite(p)) {
      log::Error("Navigation obstacle: a corner is not a finite number; left out");
      return false;
    }
    ground.emplace_back(p.x, p.z);
    vol.minY = std::min(vol.minY, p.y);
    vol.maxY = std::max(vol.maxY, p.y);
  }
  // An upright box puts its eight corners on four ground points, two on each; the hull drops the
  // doubles. A tilted box may keep up to six.
  vol.footprint = ConvexHull(std::move(ground));
  if (vol.footprint.size() < 3) return false;  // no area on the ground: cuts nothing
  obstacles_.push_back(std::move(vol));
  return true;
}

// The points may come in any order, since the hull sorts them. They are checked first because a
// NaN would break the ordering std::sort relies on.
void NavGeometry::AddObstacle(NavObstacleVolume v) {
  for (const Vec2& p : v.footprint) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      log::Error("Navigation obstacle: a footprint point is not a finite number; left out");
      return;
    }
  }
  if (v.footprint.size() < 3 || !std::isfinite(v.minY) || !std::isfinite(v.maxY)) return;
  v.footprint = ConvexHull(std::move(v.footprint));
  if (v.footprint.size() >= 3) obstacles_.push_back(std::move(v));
}

// Leaves `min` and `max` untouched when there are no triangles.
bool NavGeometry::Bounds(Vec3& min, Vec3& max) const {
  if (empty()) return false;
  min = Vec3(kInfinity);
  max = Vec3(-kInfinity);
  // Only vertices that a triangle uses count.
  for (int i : triangles_) {
    const Vec3 v(vertices_[3 * i], vertices_[3 * i + 1], vertices_[3 * i + 2]);
    min = glm::min(min, v);
    max = glm::max(max, v);
  }
  return true;
}

// Counts go in before the runs they describe, so values cannot move from one run to the next
// unnoticed. The areas need none: there is one for every three indices.
uint64_t NavGeometry::Hash() const {
  nav::Fnv1a h;
  h.U64(vertices_.size());
  for (float f : vertices_) h.F32(f);
  h.U64(triangles_.size());
  h.Bytes(triangles_.data(), triangles_.size() * sizeof(int));
  h.Bytes(areas_.data(), areas_.size());
  h.U64(obstacles_.size());
  for (const NavObstacleVolume& o : obstacles_) {
    h.U64(o.footprint.size());
    for (const Vec2& p : o.footprint) {
      h.F32(p.x);
      h.F32(p.y);
    }
    h.F32(o.minY);
    h.F32(o.maxY);
  }
  return h.value();
}

NavGeometry NavGeometry::FromScene(const Scene& scene) {
  NavGeometry g;
  for (const auto& root : scene.roots()) {
    for (const NavSurface* s : root->GetAllInChildren<NavSurface>())
      if (s->enabled()) s->AppendTo(g);
    for (const NavObstacle* o : root->GetAllInChildren<NavObstacle>())
      if (o->enabled()) o->AppendTo(g);
  }
  return g;
}

}  // namespace pc
