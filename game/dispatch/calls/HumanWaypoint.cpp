#include "game/dispatch/calls/HumanWaypoint.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

void HumanWaypoint::OnFrame() {
  const float dt = engine().time().deltaTime;
  // A frame may carry the speed a little past the top; the next one sets it back.
  if (speed < maxSpeed)
    speed += dt * hizArtis;
  else
    speed = maxSpeed;

  if (waypoints.empty()) return;
  const int count = static_cast<int>(waypoints.size());
  if (current < 0 || current >= count) current = 0;  // the list was shortened
  SceneObject& self = object();
  const SceneObject* target = waypoints[static_cast<std::size_t>(current)].get();
  if (!target) return;  // a destroyed waypoint: stand until the scene mends the loop

  Vec3 pos = self.position();
  if (glm::length(target->position() - pos) < WPradius) {
    current = (current + 1) % count;
    target = waypoints[static_cast<std::size_t>(current)].get();
    if (!target) return;
  }

  const Vec3 goal = target->position();
  pos = MoveTowards(pos, goal, speed * dt);  // lands exactly on the waypoint, never beyond
  self.SetPosition(pos);

  Vec3 flat = goal - pos;
  flat.y = 0.f;
  // Standing on the waypoint (or right under it) gives no direction to face: keep the
  // heading rather than turning towards the world's forward axis.
  if (glm::dot(flat, flat) <= 1e-12f) return;
  self.SetRotation(Lerp(self.rotation(), LookRotation(flat), dt * DonusHizi));
}

void HumanWaypoint::Inspect(Inspection& out) const {
  out.Add("current", static_cast<int64_t>(current));
  out.Add("speed", static_cast<double>(speed));
  out.Add("maxSpeed", static_cast<double>(maxSpeed));
  out.Add("waypoints", static_cast<int64_t>(waypoints.size()));
}

}  // namespace pc
