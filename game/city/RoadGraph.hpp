#pragma once
// The roads of a map as a graph on the ground plane: nodes at crossings and road ends,
// edges along the roads' centre lines, each with its width. Points are (x, z) in metres.
//
// Route() finds the shortest way along the roads between two points anywhere on the map:
// each point is first snapped to the nearest point of the nearest road, and the way runs
// from there along the centre lines, turning only at nodes, to the snapped end. The search
// is A* over the nodes with the straight-line distance to the end as its estimate, which
// never overestimates on straight edges, so the way found is a shortest one.
//
// Built once (at scene start); searching allocates only its own scratch. Main thread only.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Types.hpp"

namespace pc {

enum class RoadKind : uint8_t { Street, Motorway, Bridge };

struct RoadEdge {
  int a = 0, b = 0;   // node indices
  float width = 0.f;  // m, kerb to kerb
  RoadKind kind = RoadKind::Street;
  float length = 0.f;  // m, between the nodes
};

// The nearest point of the roads to a point.
struct RoadSnap {
  int edge = -1;                                            // -1 when there are no roads
  float t = 0.f;                                            // 0 at the edge's node a, 1 at node b
  Vec2 point{0.f};                                          // on the centre line
  float distance = std::numeric_limits<float>::infinity();  // m from the point asked about
};

// A way along the roads: `points` from the snapped start to the snapped end (at least two
// when found: twice the same one when both ends snap to one place), `widths[i]` the width
// of the road between points i and i + 1.
struct RoadRoute {
  std::vector<Vec2> points;
  std::vector<float> widths;
  float length = 0.f;  // m
  RoadSnap from, to;
};

enum class RouteStatus : uint8_t {
  Found,
  NoRoads,  // the graph has no edges
  NoPath,   // the two ends lie on roads that do not meet
};
const char* RouteStatusName(RouteStatus s);

class RoadGraph {
 public:
  int AddNode(Vec2 at);
  // An edge between two existing, different nodes, of a width above zero (a broken
  // builder asserts). Returns its index.
  int AddEdge(int a, int b, float width, RoadKind kind = RoadKind::Street);

  const std::vector<Vec2>& nodes() const { return nodes_; }
  const std::vector<RoadEdge>& edges() const { return edges_; }
  // The node within `tolerance` metres of `at`; -1 when none.
  int NodeAt(Vec2 at, float tolerance = 0.01f) const;

  RoadSnap Snap(Vec2 p) const;
  // The shortest way from `from` to `to`; `out` is cleared and filled when Found.
  RouteStatus Route(Vec2 from, Vec2 to, RoadRoute& out) const;

 private:
  struct Link {
    int node, edge;
  };
  std::vector<Vec2> nodes_;
  std::vector<RoadEdge> edges_;
  std::vector<std::vector<Link>> links_;  // per node
  // Search scratch, kept between searches.
  mutable std::vector<float> cost_;
  mutable std::vector<int> prev_, prevEdge_;
  mutable std::vector<uint8_t> done_;
};

}  // namespace pc
