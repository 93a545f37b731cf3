/*
 * Keeps the object it sits on behind and above a target, facing a point above the target's feet.
 * Each after-frame step turns the yaw by the look input, derives the wanted place from it, smooths
 * towards that place and then pulls the result in front of walls. The smoothed place is stored
 * without the wall correction, so a wall never disturbs the smoothing. Recentring, or a large jump
 * of the target, skips the smoothing.
 */
#include "engine/character/WalkCamera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/character/WalkingCharacter.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace pc {

WalkCamera::WalkCamera() {
  UseSteps(kLateFrameStep);
}

void WalkCamera::OnEnable() {
  world_ = engine().service<PhysicsWorld>();
  if (useControlMap && !map_) {
    if (ControlMap* map = engine().service<ControlMap>()) {
      lookX_ = map->Declare("lookX");
      map_ = map;
    }
  }
  if (!target) return;
  walker_ = target->Get<WalkingCharacter>();
  // Now, and again in this frame's after-frame step: the target may be switched on after
  // the rig (both in one list) and take its new heading only then.
  Recenter();
  recenter_ = true;
}

void WalkCamera::Recenter() {
  if (!target) return;
  yaw = walker_ ? walker_->heading() : Yaw(target->forward());
  Snap();
}

void WalkCamera::Snap() {
  if (!target) return;
  follow_ = Wanted();
  followVelocity_ = Vec3(0.f);
  lastTarget_ = target->position();
  Place(follow_);
}

void WalkCamera::SetYaw(float degrees) {
  if (!std::isfinite(degrees)) return;
  yaw = Repeat(degrees, 360.f);
  recenter_ = false;
  Snap();
}

void WalkCamera::CatchUpFrom(float degrees, const Vec3& from) {
  if (!target || !std::isfinite(degrees) || !std::isfinite(from.x) || !std::isfinite(from.y) ||
      !std::isfinite(from.z))
    return;
  yaw = Repeat(degrees, 360.f);
  recenter_ = false;
  follow_ = from;
  followVelocity_ = Vec3(0.f);
  lastTarget_ = target->position();
  Place(follow_);
}

Vec3 WalkCamera::LookPoint() const {
  return target->position() + Vec3(0.f, lookHeight, 0.f);
}

Vec3 WalkCamera::Wanted() const {
  // Yaw 0 looks along +Z, so with the default sizes the offset is (0, 3.5, -5.1); yaw 90 gives
  // (-5.1, 3.5, 0).
  const float r = yaw * kDeg2Rad;
  const Vec3 back(-std::sin(r) * distance, height, -std::cos(r) * distance);
  return target->position() + back;
}

Vec3 WalkCamera::InFrontOfWalls(const Vec3& wanted) const {
  if (!world_) return wanted;
  const Vec3 from = LookPoint();
  const Vec3 offset = wanted - from;
  const float length = glm::length(offset);
  // Also keeps the division below away from a zero length.
  if (length <= minDistance) return wanted;
  const Vec3 direction = offset / length;
  for (const RaycastHit& hit : world_->RaycastAll(from, direction, length)) {
    // Only static geometry (buildings, walls) pulls the rig in: bodies pass by (cars,
    // people, the walker itself) and would make it jump in and out.
    if (hit.body) continue;
    // The first static hit decides, which relies on hits coming nearest first. With the defaults,
    // a wall at 3 m puts the camera at 2.8 m, and one at 0.6 m at 0.5 m.
    return from + direction * std::max(hit.distance - wallMargin, minDistance);
  }
  return wanted;
}

void WalkCamera::Place(const Vec3& position) {
  const Vec3 p = InFrontOfWalls(position);
  object().SetPosition(p);
  const Vec3 towards = LookPoint() - p;
  // A direction of almost no length has no usable rotation, so the old one stays.
  if (glm::length(towards) > 1e-4f) object().SetRotation(LookRotation(towards, Up()));
}

void WalkCamera::OnLateFrame() {
  if (!target) return;
  const float dt = engine().time().deltaTime;
  if (map_ && useControlMap) look = map_->Value(lookX_);
  // A NaN added here would stay in yaw for good, so such input is skipped.
  if (std::isfinite(look)) yaw = Repeat(yaw + Clamp(look, -1.f, 1.f) * turnSpeed * dt, 360.f);

  // Recenter replaces the yaw just turned and, through Snap, updates lastTarget_, so one jump is
  // not detected twice.
  if (recenter_ || glm::length(target->position() - lastTarget_) > snapDistance) {
    recenter_ = false;
    Recenter();
    return;
  }
  lastTarget_ = target->position();
  if (dt > 0.f) follow_ = SmoothDamp(follow_, Wanted(), followVelocity_, followTime, dt);
  Place(follow_);
}

void WalkCamera::Inspect(Inspection& out) const {
  out.Add("yaw", static_cast<double>(yaw));
  out.Add("position", object().position());
}

}  // namespace pc
