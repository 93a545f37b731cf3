#include "game/gameplay/missions/TargetArrow.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "game/gameplay/missions/MissionWaypoint.hpp"

namespace pc {

TargetArrow::TargetArrow() {
  UseSteps(kFrameStep);
}

void TargetArrow::OnFrame() {
  const SceneObject* t = target.get();
  if (!t) return;
  const Vec3 own = object().position();
  const Vec3 direction = t->position() - own;
  if (glm::dot(direction, direction) < 1e-10f) return;
  const Vec3 f = glm::normalize(direction);
  Vec3 up = Up();
  // The world's up and the way to the camera, both square to the forward axis.
  const Vec3 level = Up() - glm::dot(Up(), f) * f;
  const Camera* cam = maxRollDegrees > 0.f ? CurrentMainCamera(engine(), camera_) : nullptr;
  if (cam && glm::dot(level, level) > 1e-8f) {
    const Vec3 u0 = glm::normalize(level);
    const Vec3 toCam = cam->object().position() - own;
    const Vec3 side = toCam - glm::dot(toCam, f) * f;
    if (glm::dot(side, side) > 1e-8f) {
      const Vec3 u1 = glm::normalize(side);
      // Only an arrow seen across its length rolls: seen end-on (pointing away from the
      // camera or back at it) the way round the axis to the camera is ill-defined and the
      // level arrow reads well. Full roll from 60 degrees off the line of sight, none
      // below 20.
      const float across = glm::length(glm::cross(f, glm::normalize(toCam)));  // sine of the angle
      const float share = Clamp((across - 0.34f) / (0.87f - 0.34f), 0.f, 1.f);
      const float angle = std::acos(Clamp(glm::dot(u0, u1), -1.f, 1.f)) * 57.29578f;
      const float roll = std::min(angle, maxRollDegrees) * share;
      // Of the two ways round the axis, the one that turns towards the camera.
      const Vec3 a = AngleAxis(roll, f) * u0, b = AngleAxis(-roll, f) * u0;
      up = glm::dot(a, u1) >= glm::dot(b, u1) ? a : b;
    }
  }
  object().SetRotation(LookRotation(direction, up));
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
  if (z <= kHeadBase)
    return kRidgeTail + (kRidgeHead - kRidgeTail) * (z - kTail) / (kHeadBase - kTail);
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
  Face(m, {-kShaftHalf, 0.f, kTail}, {kShaftHalf, 0.f, kHeadBase}, {-kShaftHalf, 0.f, kHeadBase},
       down);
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
