/*
 * Keeps a route between frames and searches the graph again only when the player or target has
 * strayed too far or the target has changed. Update decides, Compute searches and notes the places
 * it searched for, and Measure finds the player on the result.
 */
#include "game/city/RouteTracker.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/Math.hpp"

namespace pc {

RouteProgress RouteTracker::Measure(const RoadRoute& route, Vec2 p) {
  RouteProgress best;
  if (route.points.size() < 2) return best;
  best.offRoad = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i + 1 < route.points.size(); ++i) {
    const Vec2 a = route.points[i], ab = route.points[i + 1] - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    const Vec2 q = a + ab * t;
    // Measured from the kerb, so a wide road can win over one with a nearer centre line: 6 m from
    // the centre of an 8 m road counts as 2.
    const float off = glm::length(p - q) - route.widths[i] * 0.5f;
    if (off < best.offRoad) best = RouteProgress{i, q, off};
  }
  return best;
}

void RouteTracker::Compute(Vec2 player, Vec2 target) {
  ++computations_;
  routedPlayer_ = player;
  routedTarget_ = target;
  status_ = graph_.Route(player, target, route_);
  if (status_ != RouteStatus::Found) route_ = RoadRoute{};
}

bool RouteTracker::Update(Vec2 player, std::optional<Vec2> target, uint64_t targetKey) {
  if (!target) {
    target_.reset();
    route_ = RoadRoute{};
    progress_ = RouteProgress{};
    status_ = RouteStatus::NoPath;
    return false;
  }
  bool again = !target_ || targetKey != key_;
  if (!again && status_ == RouteStatus::Found) {
    progress_ = Measure(route_, player);
    // Movement is taken from the place last routed to, so slow drift adds up. With a 3 m lane and
    // an 8 m last road, the target may move 7 m.
    again = progress_.offRoad > lane_ ||
            glm::length(*target - routedTarget_) > route_.widths.back() * 0.5f + lane_;
  } else if (!again) {
    // Without this wait, an unreachable target would cost a full search every frame.
    again =
        glm::length(player - routedPlayer_) > lane_ || glm::length(*target - routedTarget_) > lane_;
  }
  target_ = target;
  key_ = targetKey;
  if (again) {
    Compute(player, *target);
    progress_ = status_ == RouteStatus::Found ? Measure(route_, player) : RouteProgress{};
  }
  return again;
}

}  // namespace pc
