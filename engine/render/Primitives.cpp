#include "engine/render/Primitives.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.hpp"

namespace pc {
namespace {

struct Builder {
  MeshData d;

  uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
    d.positions.push_back(p);
    d.normals.push_back(glm::normalize(n));
    d.uvs.push_back(uv);
    return static_cast<uint32_t>(d.positions.size() - 1);
  }
  // A triangle turned so that its front faces the way its vertex normals point;
  // degenerate ones (at a sphere's poles) are left out.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& P = d.positions;
    const Vec3 face = glm::cross(P[b] - P[a], P[c] - P[a]);
    if (glm::dot(face, face) < 1e-14f) return;
    const Vec3 n = d.normals[a] + d.normals[b] + d.normals[c];
    if (glm::dot(face, n) < 0.f) std::swap(b, c);
    d.indices.insert(d.indices.end(), {a, b, c});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t e) {
    Triangle(a, b, c);
    Triangle(a, c, e);
  }
  // Rings of (segments + 1) vertices each (the seam is doubled for the uvs), joined in order.
  void JoinRings(uint32_t first, int rings, int segments) {
    const int stride = segments + 1;
    for (int j = 0; j + 1 < rings; ++j)
      for (int i = 0; i < segments; ++i) {
        const uint32_t a = first + j * stride + i;
        const uint32_t b = first + (j + 1) * stride + i;
        Quad(a, b, b + 1, a + 1);
      }
  }
};

}  // namespace

namespace primitives {

MeshData Box(Vec3 size) {
  Builder b;
  const Vec3 h = size * 0.5f;
  // Per face: normal n and in-face axes u (uv x) and v (uv y), with cross(v, u) == n so
  // that the corners below run clockwise seen from outside.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  for (const auto& f : faces) {
    const Vec3 n = f[0], u = f[1], v = f[2];
    auto corner = [&](float su, float sv) { return (n + u * su + v * sv) * h; };
    const uint32_t c0 = b.Vertex(corner(-1, -1), n, {0, 0});
    const uint32_t c1 = b.Vertex(corner(-1, 1), n, {0, 1});
    const uint32_t c2 = b.Vertex(corner(1, 1), n, {1, 1});
    const uint32_t c3 = b.Vertex(corner(1, -1), n, {1, 0});
    b.Quad(c0, c1, c2, c3);
  }
  return std::move(b.d);
}

MeshData Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  const float hh = height * 0.5f;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i <= segments; ++i) {
      const float t = 2.f * kPi * i / segments;
      const Vec3 radial(std::cos(t), 0.f, std::sin(t));
      b.Vertex(radial * radius + Vec3(0, j == 0 ? hh : -hh, 0), radial,
               {static_cast<float>(i) / segments, j == 0 ? 1.f : 0.f});
    }
  b.JoinRings(0, 2, segments);
  for (float side : {1.f, -1.f}) {
    const Vec3 n(0, side, 0);
    const uint32_t centre = b.Vertex(n * hh, n, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
      const float t = 2.f * kPi * i / segments;
      b.Vertex(Vec3(std::cos(t) * radius, side * hh, std::sin(t) * radius), n,
               {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
    }
    for (int i = 0; i < segments; ++i) b.Triangle(centre, centre + 1 + i, centre + 2 + i);
  }
  return std::move(b.d);
}

namespace {
// Latitude rings from the top pole (phi 0) to the bottom one (phi pi); ring j sits at
// `yOffset(j)` above the sphere's own place. A capsule doubles the equator ring.
template <class Offset>
MeshData Rings(float radius, int segments, const std::vector<float>& phis, Offset yOffset) {
  Builder b;
  const int rings = static_cast<int>(phis.size());
  const float halfSpan = std::max(radius + yOffset(0), 1e-6f);  // ring 0 is the highest
  for (int j = 0; j < rings; ++j) {
    const float phi = phis[j];
    for (int i = 0; i <= segments; ++i) {
      const float t = 2.f * kPi * i / segments;
      const Vec3 n(std::sin(phi) * std::cos(t), std::cos(phi), std::sin(phi) * std::sin(t));
      const Vec3 p = n * radius + Vec3(0, yOffset(j), 0);
      b.Vertex(p, n, {static_cast<float>(i) / segments, 0.f});
    }
  }
  // v from the height, so that a capsule's texture is not stretched on its straight part.
  for (std::size_t k = 0; k < b.d.positions.size(); ++k)
    b.d.uvs[k].y = 0.5f + 0.5f * b.d.positions[k].y / halfSpan;
  b.JoinRings(0, rings, segments);
  return std::move(b.d);
}
}  // namespace

MeshData Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<float> phis;
  for (int j = 0; j <= rings; ++j) phis.push_back(kPi * j / rings);
  return Rings(radius, segments, phis, [](int) { return 0.f; });
}

MeshData Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2) & ~1;  // even: the equator is a ring
  const float straight = std::max(height - 2.f * radius, 0.f) * 0.5f;
  std::vector<float> phis;
  std::vector<float> offsets;
  for (int j = 0; j <= rings / 2; ++j) {
    phis.push_back(kPi * j / rings);
    offsets.push_back(straight);
  }
  for (int j = rings / 2; j <= rings; ++j) {
    phis.push_back(kPi * j / rings);
    offsets.push_back(-straight);
  }
  return Rings(radius, segments, phis, [&](int j) { return offsets[j]; });
}

MeshData Plane(float size, int divisions) {
  divisions = std::max(divisions, 1);
  Builder b;
  const Vec3 n(0, 1, 0);
  for (int j = 0; j <= divisions; ++j)
    for (int i = 0; i <= divisions; ++i) {
      const float u = static_cast<float>(i) / divisions, v = static_cast<float>(j) / divisions;
      b.Vertex(Vec3((u - 0.5f) * size, 0.f, (v - 0.5f) * size), n, {u, v});
    }
  b.JoinRings(0, divisions + 1, divisions);
  return std::move(b.d);
}

MeshData Quad(Vec2 size) {
  Builder b;
  const Vec3 n(0, 0, -1);
  const Vec2 h = size * 0.5f;
  const uint32_t c0 = b.Vertex({-h.x, -h.y, 0}, n, {0, 0});
  const uint32_t c1 = b.Vertex({-h.x, h.y, 0}, n, {0, 1});
  const uint32_t c2 = b.Vertex({h.x, h.y, 0}, n, {1, 1});
  const uint32_t c3 = b.Vertex({h.x, -h.y, 0}, n, {1, 0});
  b.Quad(c0, c1, c2, c3);
  return std::move(b.d);
}

}  // namespace primitives

#define PC_SHARED_PRIMITIVE(Name, Make)                              \
  const MeshPtr& Primitives::Name() {                                \
    static const MeshPtr mesh = std::make_shared<Mesh>(Make, #Name); \
    return mesh;                                                     \
  }
PC_SHARED_PRIMITIVE(Box, primitives::Box())
PC_SHARED_PRIMITIVE(Cylinder, primitives::Cylinder())
PC_SHARED_PRIMITIVE(Sphere, primitives::Sphere())
PC_SHARED_PRIMITIVE(Capsule, primitives::Capsule())
PC_SHARED_PRIMITIVE(Plane, primitives::Plane())
PC_SHARED_PRIMITIVE(Quad, primitives::Quad())
#undef PC_SHARED_PRIMITIVE

}  // namespace pc
