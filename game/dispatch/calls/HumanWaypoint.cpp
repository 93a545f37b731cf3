#include "game/dispatch/calls/HumanWaypoint.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

void HumanWaypoint::OnFrame() {
  const float dt = engine().time().deltaTime;
  route_.Accelerate(dt);

  if (route_.waypoints.empty()) return;
  route_.RestartIfOutOfRange();  // the list was shortened
  SceneObject& self = object();
  // No target: a destroyed waypoint; stand until the scene mends the loop.
  const SceneObject* target = route_.AdvanceIfReached(self.position());
  if (!target) return;

  const Vec3 goal = target->position();
  const Vec3 pos = route_.StepTowards(self.position(), goal, dt);
  self.SetPosition(pos);

  const Vec3 flat = Flatten(goal - pos);
  // Standing on the waypoint (or right under it) gives no direction to face: keep the
  // heading rather than turning towards the world's forward axis.
  if (glm::dot(flat, flat) <= 1e-12f) return;
  self.SetRotation(route_.TurnTowards(self.rotation(), flat, dt));
}

void HumanWaypoint::Inspect(Inspection& out) const {
  out.Add("current", static_cast<int64_t>(route_.current));
  out.Add("speed", static_cast<double>(route_.speed));
  out.Add("maxSpeed", static_cast<double>(route_.maxSpeed));
  out.Add("waypoints", static_cast<int64_t>(route_.waypoints.size()));
}

}  // namespace pc
