#include "engine/vehicle/ChaseCamera.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

ChaseCamera::ChaseCamera() {
  UseSteps(kLateFrameStep);
}

void ChaseCamera::OnEnable() {
  placed_ = false;
}

void ChaseCamera::Snap() {
  const SceneObject* t = target.get();
  if (!t) return;
  heading_ = Yaw(t->forward());
  heightY_ = t->position().y + height;
  Place(*t);
}

void ChaseCamera::OnLateFrame() {
  const SceneObject* t = target.get();
  if (!t) return;
  const Vec3 at = t->position();
  if (!placed_ || glm::length(at - lastTarget_) > snapDistance) {
    Snap();
    return;
  }
  const float dt = engine().time().deltaTime;
  if (dt <= 0.f) return;
  // Exponential approach: the same share of the gap closes per second whatever the frame
  // rate, and a long frame never overshoots.
  const float turn = 1.f - std::exp(-headingDamping * dt);
  const float rise = 1.f - std::exp(-heightDamping * dt);
  // A car pointing straight up or down has no heading; the rig keeps its own.
  const Vec3 f = t->forward();
  if (f.x * f.x + f.z * f.z > 1e-4f)
    heading_ = Repeat(heading_ + DeltaAngle(heading_, Yaw(f)) * turn, 360.f);
  heightY_ += (at.y + height - heightY_) * rise;
  Place(*t);
}

void ChaseCamera::Place(const SceneObject& t) {
  const Vec3 at = t.position();
  const float yaw = heading_ * kDeg2Rad;
  const Vec3 behind(-std::sin(yaw), 0.f, -std::cos(yaw));
  Vec3 eye = at + behind * distance;
  eye.y = heightY_;
  const Vec3 look = at + Vec3(0.f, lookHeight, 0.f);
  object().SetPositionAndRotation(eye, LookRotation(look - eye, Up()));
  lastTarget_ = at;
  placed_ = true;
}

void ChaseCamera::Inspect(Inspection& out) const {
  out.Add("heading", static_cast<double>(heading_));
  out.Add("hasTarget", target.alive());
}

}  // namespace pc
