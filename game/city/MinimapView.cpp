#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/city/Minimap.hpp"

namespace pc {
namespace {

bool Lit(const Ref<SceneObject>& lamp) {
  const SceneObject* o = lamp.get();
  return o && !o->destroyQueued() && o->activeInHierarchy();
}

Color Darker(Color c) {
  return {c.r * 0.25f, c.g * 0.25f, c.b * 0.25f, std::max(c.a, 0.9f)};
}

// World (x, z) to the map's pixels: the player at `anchor`, his heading up.
struct MapFrame {
  Vec2 player, forward, right, anchor;
  float k;  // pixels per metre

  Vec2 operator()(Vec2 p) const {
    const Vec2 d = p - player;
    return anchor + Vec2(glm::dot(d, right), -glm::dot(d, forward)) * k;
  }
};

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  return glm::length(p - (a + ab * t));
}

}  // namespace

void MinimapView::Paint(UiPainter& painter, const PaintContext& ctx) const {
  const Minimap* m = source.get();
  const UiBox& box = ctx.box;
  const Vec2 size = box.size();
  if (!m || !m->drawn() || !m->city || size.x <= 0.f || size.y <= 0.f) return;
  const MinimapLook& look = m->look;
  const float u = ctx.scale;  // pixels per canvas unit, for marks of a fixed size
  const Vec2 fwd = m->playerForward();
  MapFrame f{m->playerPosition(), fwd, Vec2(fwd.y, -fwd.x),
             box.center() + Vec2(0.f, look.playerDrop * size.y), size.x / std::max(look.span, 1.f)};
  // Metres from the player to the farthest corner of the map: what lies beyond is not drawn.
  const float reach = glm::length(size * 0.5f + Vec2(0.f, look.playerDrop * size.y)) / f.k;

  painter.FillRect(box, look.background);
  painter.PushClip(box);

  for (const MapArea& w : m->city->water) {
    const std::array<Vec2, 4> q{f(w.min), f({w.max.x, w.min.y}), f(w.max), f({w.min.x, w.max.y})};
    painter.ConvexFill(q, look.water);
  }

  // Roads, each drawn on past its nodes by half its width so that crossings and corners
  // are filled square.
  const RoadGraph& roads = m->city->roads;
  for (const RoadEdge& e : roads.edges()) {
    const Vec2 a = roads.nodes()[static_cast<std::size_t>(e.a)];
    const Vec2 b = roads.nodes()[static_cast<std::size_t>(e.b)];
    if (DistanceToSegment(f.player, a, b) > reach + e.width) continue;
    const Vec2 along = e.length > 0.f ? (b - a) / e.length * (e.width * 0.5f) : Vec2(0.f);
    const std::array<Vec2, 2> line{f(a - along), f(b + along)};
    painter.Polyline(line, e.width * f.k,
                     e.kind == RoadKind::Motorway ? look.motorway : look.street);
  }

  // The way to the target from where the player is along it, over a dark edge.
  const RouteTracker* t = m->tracker();
  const std::optional<Vec2> target = m->targetPosition();
  if (t && target && t->status() == RouteStatus::Found) {
    const RoadRoute& r = t->route();
    std::vector<Vec2> line{f(t->progress().point)};
    for (std::size_t i = t->progress().segment + 1; i < r.points.size(); ++i)
      line.push_back(f(r.points[i]));
    const float width = std::max(3.f * u, look.routeWidth * r.widths.back() * f.k);
    painter.Polyline(line, width + 2.f * u, Darker(m->targetColor()));
    painter.Polyline(line, width, m->targetColor());
    // From the road to a target off it (a fire on the kerb, a bay in the car park).
    if (glm::length(*target - r.points.back()) > 1.f) {
      const std::array<Vec2, 2> leg{f(r.points.back()), f(*target)};
      painter.Polyline(leg, std::max(2.f * u, width * 0.4f), m->targetColor());
    }
  }

  for (const MinimapLight& l : m->lights) {
    const Vec2 at(l.at.x, l.at.z);
    if (glm::length(at - f.player) > reach) continue;
    const Color c = Lit(l.red)      ? Color{0.95f, 0.15f, 0.1f, 1.f}
                    : Lit(l.yellow) ? Color{1.f, 0.8f, 0.1f, 1.f}
                    : Lit(l.green)  ? Color{0.15f, 0.9f, 0.35f, 1.f}
                                    : look.plainLight;
    const Vec2 p = f(at);
    const float r = std::max(3.f * u, 2.2f * f.k);
    painter.Disc(p, r + 1.f * u, Darker(c));
    painter.Disc(p, r, c);
  }
  painter.PopClip();

  // The target, held inside the map's edge while it lies beyond it.
  if (target) {
    const float r = 9.f * u;
    Vec2 p = f(*target);
    p.x = std::clamp(p.x, box.min.x + r + 2.f * u, box.max.x - r - 2.f * u);
    p.y = std::clamp(p.y, box.min.y + r + 2.f * u, box.max.y - r - 2.f * u);
    painter.Disc(p, r + 2.f * u, Darker(m->targetColor()));
    painter.Disc(p, r, m->targetColor());
    painter.Disc(p, r * 0.4f, Color{1.f, 1.f, 1.f, 1.f});
  }

  // The player: an arrow pointing up, the way he faces.
  const Vec2 a = f.anchor;
  const std::array<Vec2, 3> outline{a + Vec2(0.f, -15.f) * u, a + Vec2(11.f, 11.f) * u,
                                    a + Vec2(-11.f, 11.f) * u};
  const std::array<Vec2, 3> arrow{a + Vec2(0.f, -12.f) * u, a + Vec2(8.f, 9.f) * u,
                                  a + Vec2(-8.f, 9.f) * u};
  painter.ConvexFill(outline, Color{0.f, 0.f, 0.f, 0.9f});
  painter.ConvexFill(arrow, look.player);

  // North, on the map's rim.
  const Vec2 north(f.right.y, -f.forward.y);  // +z on the screen
  const Vec2 half = size * 0.5f - Vec2(16.f * u);
  if (glm::length(north) > 0.f && half.x > 0.f && half.y > 0.f) {
    const float s = std::min(std::fabs(north.x) > 1e-4f ? half.x / std::fabs(north.x) : 1e9f,
                             std::fabs(north.y) > 1e-4f ? half.y / std::fabs(north.y) : 1e9f);
    const Vec2 p = box.center() + north * s;
    painter.Disc(p, 13.f * u, Color{0.f, 0.f, 0.f, 0.8f});
    painter.Label({p - Vec2(13.f * u), p + Vec2(13.f * u)}, "N", 20.f * u, TextAlign::MiddleCenter,
                  false, look.border);
  }

  // The frame.
  const float b = 2.f * u;
  painter.FillRect({box.min, {box.max.x, box.min.y + b}}, look.border);
  painter.FillRect({{box.min.x, box.max.y - b}, box.max}, look.border);
  painter.FillRect({box.min, {box.min.x + b, box.max.y}}, look.border);
  painter.FillRect({{box.max.x - b, box.min.y}, box.max}, look.border);
}

}  // namespace pc
