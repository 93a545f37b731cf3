#include "game/gameplay/missions/TargetArrow.hpp"

#include <array>

#include "engine/core/Math.hpp"

namespace pc {

TargetArrow::TargetArrow() {
  UseSteps(kFrameStep);
}

void TargetArrow::OnFrame() {
  const SceneObject* t = target.get();
  if (!t) return;
  const Vec3 direction = t->position() - object().position();
  if (glm::dot(direction, direction) < 1e-10f) return;
  object().SetRotation(LookRotation(direction, Up()));
}

namespace {

// Proportions of the arrow, metres at scale 1.
constexpr float kTail = -1.05f;      // z of the shaft's back end
constexpr float kHeadBase = 0.15f;   // z where the head widens
constexpr float kTip = 1.2f;         // z of the point
constexpr float kShaftHalf = 0.3f;   // half the shaft's width
constexpr float kHeadHalf = 0.85f;   // half the head's width
constexpr float kEdge = 0.3f;        // height of the outline's walls
constexpr float kRidgeTail = 0.45f;  // height of the ridge at the tail ...
constexpr float kRidgeHead = 0.75f;  // ... at the back of the head (its highest)

float RidgeAt(float z) {
  if (z <= kHeadBase) return kRidgeTail + (kRidgeHead - kRidgeTail) * (z - kTail) / (kHeadBase - kTail);
  return kRidgeHead + (kEdge - kRidgeHead) * (z - kHeadBase) / (kTip - kHeadBase);
}

// One flat triangle; its corners are ordered so that its normal points to `outward`'s side.
void Face(MeshData& m, Vec3 a, Vec3 b, Vec3 c, const Vec3& outward) {
  Vec3 n = glm::cross(b - a, c - a);
  if (glm::dot(n, n) < 1e-12f) return;  // degenerate
  if (glm::dot(n, outward) < 0.f) {
    std::swap(b, c);
    n = -n;
  }
  n = glm::normalize(n);
  const auto base = static_cast<uint32_t>(m.positions.size());
  for (const Vec3& p : {a, b, c}) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.emplace_back(p.x, p.z);
  }
  for (uint32_t i = 0; i < 3; ++i) m.indices.push_back(base + i);
}

}  // namespace

MeshData TargetArrowShape() {
  // The outline, counter-clockwise seen from above (x right, z ahead).
  const std::array<Vec2, 7> outline{{{-kShaftHalf, kTail},
                                     {kShaftHalf, kTail},
                                     {kShaftHalf, kHeadBase},
                                     {kHeadHalf, kHeadBase},
                                     {0.f, kTip},
                                     {-kHeadHalf, kHeadBase},
                                     {-kShaftHalf, kHeadBase}}};
  MeshData m;
  const Vec3 down(0.f, -1.f, 0.f);
  // The flat underside: the shaft and the head.
  Face(m, {-kShaftHalf, 0.f, kTail}, {kShaftHalf, 0.f, kTail}, {kShaftHalf, 0.f, kHeadBase}, down);
  Face(m, {-kShaftHalf, 0.f, kTail}, {kShaftHalf, 0.f, kHeadBase}, {-kShaftHalf, 0.f, kHeadBase}, down);
  Face(m, {-kHeadHalf, 0.f, kHeadBase}, {kHeadHalf, 0.f, kHeadBase}, {0.f, 0.f, kTip}, down);
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
    const Vec3 side(q.y - p.y, 0.f, -(q.x - p.x));  // outward, for a counter-clockwise outline
    // The wall along this edge ...
    Face(m, {p.x, 0.f, p.y}, {q.x, 0.f, q.y}, {q.x, kEdge, q.y}, side);
    Face(m, {p.x, 0.f, p.y}, {q.x, kEdge, q.y}, {p.x, kEdge, p.y}, side);
    // ... and the roof from its top up to the ridge along the middle.
    const Vec3 rp(0.f, RidgeAt(p.y), p.y), rq(0.f, RidgeAt(q.y), q.y);
    const Vec3 up = side + Vec3(0.f, 1.f, 0.f);
    Face(m, {p.x, kEdge, p.y}, {q.x, kEdge, q.y}, rq, up);
    Face(m, {p.x, kEdge, p.y}, rq, rp, up);
  }
  return m;
}

}  // namespace pc
