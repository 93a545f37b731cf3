/*
 * Moves a car to the closest point on lane segments that OnStart caches from the waypoint loops.
 * ResetCar searches these segments, then sets the pose and clears the motion. Waypoints moved
 * after the start are not noticed.
 */
#include "game/vehicle/CarReset.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/CarController.hpp"

namespace pc {

CarReset::CarReset() {
  Handler("ResetCar", [this] { ResetCar(); });
}

void CarReset::OnStart() {
  if (!body) body = object().Get<Rigidbody>();
  segments_.clear();
  for (const Ref<SceneObject>& lane : lanes) {
    const SceneObject* loop = lane.get();
    if (!loop) continue;
    const std::size_t n = loop->childCount();
    // A loop needs two waypoints to form a segment. The modulo closes it: with 4 children the last
    // segment runs from 3 to 0.
    for (std::size_t i = 0; n >= 2 && i < n; ++i)
      segments_.push_back({loop->child(i)->position(), loop->child((i + 1) % n)->position()});
  }
}

bool CarReset::ResetCar() {
  Rigidbody* rb = body.get();
  if (!rb || rb->isKinematic() || segments_.empty()) return false;
  SceneObject& car = rb->object();
  const Vec3 here = car.position();
  // The nearest point of any lane, measured on the ground plane.
  float best = kInfinity;
  Vec3 point(0.f), along = Forward();
  for (const Segment& s : segments_) {
    Vec3 d = s.to - s.from;
    d.y = 0.f;
    const float len2 = glm::dot(d, d);
    // Waypoints less than 1 mm apart on the ground plane give no direction, and would make the
    // division below blow up.
    if (len2 < 1e-6f) continue;
    Vec3 rel = here - s.from;
    rel.y = 0.f;
    // On a 10 m segment, a car 4 m along gives 0.4; one 14 m along is clamped to 1, the end point.
    const float t = std::clamp(glm::dot(rel, d) / len2, 0.f, 1.f);
    // The distance ignores height, but the point keeps the lane's own height at `t`.
    const Vec3 p = s.from + (s.to - s.from) * t;
    const float dist = glm::length(Vec2(here.x - p.x, here.z - p.z));
    if (dist < best) best = dist, point = p, along = d / std::sqrt(len2);
  }
  // Reached when every segment was too short to use.
  if (best == kInfinity) return false;
  float height = rideHeight;
  if (const CarController* ctl = car.Get<CarController>()) {
    const PhysicsWorld* world = engine().service<PhysicsWorld>();
    height = RestRideHeight(ctl->settings, world ? glm::length(world->gravity()) : 9.81f);
  }
  car.SetPositionAndRotation(point + Up() * height, LookRotation(along));
  // Without clearing both velocities the car would carry its old slide or spin into the new pose.
  rb->SetVelocity(Vec3(0.f));
  rb->SetAngularVelocity(Vec3(0.f));
  ++resets_;
  return true;
}

void CarReset::Inspect(Inspection& out) const {
  out.Add("resets", static_cast<int64_t>(resets_));
  out.Add("lanePieces", static_cast<int64_t>(segments_.size()));
}

}  // namespace pc
