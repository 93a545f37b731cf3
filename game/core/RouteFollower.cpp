/*
 * Steers along a closed loop of waypoints: `current` picks the target, and speed, step and turn
 * are worked out per frame from `dt`.
 */
#include "game/core/RouteFollower.hpp"

#include <glm/glm.hpp>

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

SceneObject* RouteFollower::Target() const {
  if (current < 0 || static_cast<std::size_t>(current) >= waypoints.size()) return nullptr;
  return waypoints[static_cast<std::size_t>(current)].get();
}

void RouteFollower::RestartIfOutOfRange() {
  if (current < 0 || static_cast<std::size_t>(current) >= waypoints.size()) current = 0;
}

void RouteFollower::Accelerate(float dt) {
  // Speed may pass the limit for one call: with maxSpeed 10, a step of 2 takes 9 to 11, and the
  // next call sets 10.
  if (speed < maxSpeed)
    speed += dt * hizArtis;
  else
    speed = maxSpeed;
}

SceneObject* RouteFollower::AdvanceIfReached(const Vec3& position) {
  SceneObject* target = Target();
  if (!target) return nullptr;
  if (glm::length(target->position() - position) < WPradius) {
    // Wraps from the last waypoint to the first; a non-null target proves the list is not empty,
    // so the modulo is valid.
    current = (current + 1) % static_cast<int>(waypoints.size());
    target = Target();
  }
  return target;
}

Vec3 RouteFollower::StepTowards(const Vec3& position, const Vec3& goal, float dt) const {
  return MoveTowards(position, goal, speed * dt);
}

Quat RouteFollower::TurnTowards(const Quat& rotation, const Vec3& direction, float dt) const {
  return Lerp(rotation, LookRotation(direction), dt * DonusHizi);
}

}  // namespace pc
