#pragma once
// Keeps a route along the roads from the player to a target and decides when it is worked
// out again. It is, only:
//   - when there is a target and no route yet, or the target is another one;
//   - when the player has left the route: he is farther from its centre line than half
//     the road's width and one lane more (driving in any lane of the route's roads, or
//     across a crossing on it, keeps him on it);
//   - when the target has moved on from where it was routed to by more than half its
//     road's width and one lane (a fleeing suspect);
//   - after no way was found, once the player or the target has moved on by a lane.
// Otherwise a frame only measures where the player is along the route.
// Main thread only; the graph outlives the tracker.
#include <cstdint>
#include <optional>

#include "game/city/RoadGraph.hpp"

namespace pc {

// Where the player stands along the route.
struct RouteProgress {
  std::size_t segment = 0;  // from points[segment] to points[segment + 1]
  Vec2 point{0.f};          // the nearest point of the route to the player
  float offRoad = 0.f;      // m beyond the route's kerb; 0 or less: on its road
};

class RouteTracker {
 public:
  RouteTracker(const RoadGraph& graph, float laneWidth) : graph_(graph), lane_(laneWidth) {}

  // One frame: the player's place, the target's (none while there is nothing to find) and
  // a key that tells one target from another. True when the route was worked out anew.
  bool Update(Vec2 player, std::optional<Vec2> target, uint64_t targetKey);

  bool hasTarget() const { return target_.has_value(); }
  RouteStatus status() const { return status_; }
  // Empty unless status() is Found with a target.
  const RoadRoute& route() const { return route_; }
  const RouteProgress& progress() const { return progress_; }
  int computations() const { return computations_; }

  // Where `p` stands along `route` (which has at least one point).
  static RouteProgress Measure(const RoadRoute& route, Vec2 p);

 private:
  void Compute(Vec2 player, Vec2 target);

  const RoadGraph& graph_;
  float lane_;
  std::optional<Vec2> target_;
  uint64_t key_ = 0;
  Vec2 routedPlayer_{0.f}, routedTarget_{0.f};
  RouteStatus status_ = RouteStatus::NoPath;
  RoadRoute route_;
  RouteProgress progress_;
  int computations_ = 0;
};

}  // namespace pc
