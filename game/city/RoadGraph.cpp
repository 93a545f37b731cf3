/*
 * Stores roads as nodes and edges, with a list of links per node, and finds the nearest road point
 * or the shortest way between two places. A search snaps both places to roads and treats them as
 * two temporary nodes, so the stored graph stays unchanged. Its scratch arrays are members shared
 * by all searches on the graph, so two searches must not overlap even though the method is const.
 */
#include "game/city/RoadGraph.hpp"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>

#include "engine/core/Assert.hpp"
#include "engine/core/Math.hpp"

namespace pc {

const char* RouteStatusName(RouteStatus s) {
  switch (s) {
    case RouteStatus::Found: return "found";
    case RouteStatus::NoRoads: return "no roads";
    case RouteStatus::NoPath: return "no path";
  }
  return "?";
}

int RoadGraph::AddNode(Vec2 at) {
  nodes_.push_back(at);
  // Grows in step with nodes_, so one index serves both.
  links_.emplace_back();
  return static_cast<int>(nodes_.size()) - 1;
}

int RoadGraph::AddEdge(int a, int b, float width, RoadKind kind) {
  const int n = static_cast<int>(nodes_.size());
  PC_ASSERT(a >= 0 && a < n && b >= 0 && b < n && a != b,
            "a road joins two different nodes of its graph");
  PC_ASSERT(width > 0.f, "a road has a width");
  const float length =
      glm::length(nodes_[static_cast<std::size_t>(b)] - nodes_[static_cast<std::size_t>(a)]);
  edges_.push_back(RoadEdge{a, b, width, kind, length});
  const int e = static_cast<int>(edges_.size()) - 1;
  // The road is entered at both ends, so a search can follow it either way.
  links_[static_cast<std::size_t>(a)].push_back({b, e});
  links_[static_cast<std::size_t>(b)].push_back({a, e});
  return e;
}

int RoadGraph::NodeAt(Vec2 at, float tolerance) const {
  // The first match in order of insertion wins, even if a later node is nearer.
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    if (glm::length(nodes_[i] - at) <= tolerance) return static_cast<int>(i);
  return -1;
}

RoadSnap RoadGraph::Snap(Vec2 p) const {
  RoadSnap best;
  for (std::size_t e = 0; e < edges_.size(); ++e) {
    const RoadEdge& r = edges_[e];
    const Vec2 a = nodes_[static_cast<std::size_t>(r.a)];
    const Vec2 ab = nodes_[static_cast<std::size_t>(r.b)] - a;
    const float len2 = glm::dot(ab, ab);
    // The clamp keeps the nearest point on the road itself. For a road from (0, 0) to (10, 0) and
    // p at (12, 3), 120 / 100 gives 1.2, held to 1, so the distance is measured from (10, 0) and
    // is about 3.6.
    const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    const Vec2 q = a + ab * t;
    const float d = glm::length(p - q);
    if (d < best.distance) best = RoadSnap{static_cast<int>(e), t, q, d};
  }
  return best;
}

RouteStatus RoadGraph::Route(Vec2 from, Vec2 to, RoadRoute& out) const {
  out = RoadRoute{};
  if (edges_.empty()) return RouteStatus::NoRoads;
  const RoadSnap s = Snap(from), t = Snap(to);
  const RoadEdge& es = edges_[static_cast<std::size_t>(s.edge)];
  const RoadEdge& et = edges_[static_cast<std::size_t>(t.edge)];

  // Nodes 0..n-1 are the graph's, n the snapped start, n + 1 the snapped end.
  const int n = static_cast<int>(nodes_.size());
  const int start = n, goal = n + 1;
  const auto at = [&](int i) {
    return i == start ? s.point : i == goal ? t.point : nodes_[static_cast<std::size_t>(i)];
  };
  const auto size = static_cast<std::size_t>(n + 2);
  cost_.assign(size, std::numeric_limits<float>::infinity());
  prev_.assign(size, -1);
  prevEdge_.assign(size, -1);
  done_.assign(size, 0);

  using Entry = std::pair<float, int>;  // estimated total, node
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  const auto relax = [&](int from, int node, int edge, float step) {
    const float c = cost_[static_cast<std::size_t>(from)] + step;
    // A node is queued again when a cheaper way to it turns up; its older entry stays in the
    // queue.
    if (c >= cost_[static_cast<std::size_t>(node)]) return;
    cost_[static_cast<std::size_t>(node)] = c;
    prev_[static_cast<std::size_t>(node)] = from;
    prevEdge_[static_cast<std::size_t>(node)] = edge;
    open.emplace(c + glm::length(t.point - at(node)), node);
  };
  cost_[static_cast<std::size_t>(start)] = 0.f;
  open.emplace(glm::length(t.point - s.point), start);
  while (!open.empty()) {
    const int u = open.top().second;
    open.pop();
    // Skips those outdated entries, since the cheapest one came out first.
    if (done_[static_cast<std::size_t>(u)]) continue;
    done_[static_cast<std::size_t>(u)] = 1;
    // The search ends when the goal is taken out, not when it is first reached, because a shorter
    // way may still be queued then.
    if (u == goal) break;
    const Vec2 p = at(u);
    if (u == start) {
      relax(u, es.a, s.edge, glm::length(nodes_[static_cast<std::size_t>(es.a)] - p));
      relax(u, es.b, s.edge, glm::length(nodes_[static_cast<std::size_t>(es.b)] - p));
      // Joins two places on one road directly. At 2 m and 5 m along a 10 m road this gives 3 m,
      // where going by way of node a would give 7 m.
      if (s.edge == t.edge) relax(u, goal, s.edge, glm::length(t.point - p));
      continue;
    }
    for (const Link& l : links_[static_cast<std::size_t>(u)])
      relax(u, l.node, l.edge, edges_[static_cast<std::size_t>(l.edge)].length);
    // The goal is in no link list, so it is reached from either end of its road.
    if (u == et.a || u == et.b) relax(u, goal, t.edge, glm::length(t.point - p));
  }
  if (!done_[static_cast<std::size_t>(goal)]) return RouteStatus::NoPath;

  std::vector<int> chain;
  // Walks back from the goal; the start's previous node is still -1, which ends the loop.
  for (int v = goal; v != -1; v = prev_[static_cast<std::size_t>(v)]) chain.push_back(v);
  std::reverse(chain.begin(), chain.end());
  out.from = s;
  out.to = t;
  out.length = cost_[static_cast<std::size_t>(goal)];
  out.points.push_back(at(chain.front()));
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const Vec2 p = at(chain[i]);
    // A snapped end on a node adds no segment of its own.
    if (glm::length(p - out.points.back()) < 1e-3f) continue;
    // A point and the width of the road leading to it are added together, so widths stays one
    // shorter than points.
    out.points.push_back(p);
    out.widths.push_back(
        edges_[static_cast<std::size_t>(prevEdge_[static_cast<std::size_t>(chain[i])])].width);
  }
  if (out.points.size() == 1) {  // both ends on one spot: a way of no length on its road
    out.points.push_back(out.points.front());
    out.widths.push_back(et.width);
  }
  return RouteStatus::Found;
}

}  // namespace pc
