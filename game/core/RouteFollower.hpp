#pragma once
// The state and the steps shared by everything that follows a closed loop of route
// points: a pedestrian (HumanWaypoint), a suspect vehicle (AICarController) and a traffic
// car. A component holds one by value and runs the steps it needs in its own order; the
// component decides when a step is skipped (an empty route, a stopped car) and how the
// body is moved. Distances in world units, speeds in units per second, dt in seconds.
//
// The route holds handles: a point destroyed since the scene was built reads as no target,
// and the follower then stands until the scene mends the loop.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class SceneObject;

struct RouteFollower {
  std::vector<Ref<SceneObject>> waypoints;  // the loop, visited in this order, then again
  int current = 0;                          // index of the point headed for
  float speed = 0.f;                        // current speed
  float maxSpeed = 20.f;                    // top speed
  float hizArtis = 2.f;                     // speed gained per second below maxSpeed
  float WPradius = 0.1f;                    // a point closer than this (three axes) is reached
  float DonusHizi = 3.f;                    // share of the remaining turn taken per second

  // The point headed for: nullptr for an empty route, an index outside the route or a
  // destroyed point.
  SceneObject* Target() const;

  // An index left outside the route (the list was shortened) starts the loop again.
  void RestartIfOutOfRange();

  // Below maxSpeed the speed gains dt x hizArtis, otherwise it is set to maxSpeed: one step
  // may carry it a little past the top, and the next sets it back.
  void Accelerate(float dt);

  // When `position` is closer than WPradius to the target, heads for the next point,
  // wrapping to the first after the last. Returns the point now headed for (nullptr as
  // Target()); with no target nothing advances.
  SceneObject* AdvanceIfReached(const Vec3& position);

  // `position` moved straight towards `goal` by at most speed x dt: it lands exactly on the
  // goal when that is closer, never beyond it.
  Vec3 StepTowards(const Vec3& position, const Vec3& goal, float dt) const;

  // `rotation` blended towards the rotation that looks along `direction` (world up as up)
  // by the factor dt x DonusHizi, taken as at most 1 (the whole turn). The caller skips a
  // direction too short to face.
  Quat TurnTowards(const Quat& rotation, const Vec3& direction, float dt) const;
};

}  // namespace pc
