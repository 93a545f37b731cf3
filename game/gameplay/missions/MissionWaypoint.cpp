#include "game/gameplay/missions/MissionWaypoint.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/ScreenSize.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/core/Tags.hpp"

namespace pc {

std::optional<Vec2> ProjectToScreen(const Camera& camera, const Vec3& world, Vec2 screenSize) {
  if (!camera.drawsGeometry()) return std::nullopt;
  const Vec4& vp = camera.viewport;
  const Vec2 vpOrigin(vp.x * screenSize.x, vp.y * screenSize.y);
  const Vec2 vpSize(vp.z * screenSize.x, vp.w * screenSize.y);
  if (vpSize.x <= 0.f || vpSize.y <= 0.f) return std::nullopt;
  const Vec4 clip =
      camera.ProjectionMatrix(vpSize.x / vpSize.y) * camera.ViewMatrix() * Vec4(world, 1.f);
  // A point in the camera's own plane has no projection; nudging the depth keeps the
  // result finite and on the correct side.
  constexpr float kMinDepth = 1e-6f;
  const float w = std::fabs(clip.w) < kMinDepth ? std::copysign(kMinDepth, clip.w) : clip.w;
  const Vec2 ndc(clip.x / w, clip.y / w);
  return vpOrigin + (ndc * 0.5f + 0.5f) * vpSize;
}

Camera* CurrentMainCamera(Engine& engine, Ref<Camera>& held) {
  if (Camera* c = held.get(); c && c->isActiveAndEnabled()) return c;
  held.reset();
  if (SceneObject* tagged = engine.FindWithTag(tags::kMainCamera))
    if (Camera* c = tagged->Get<Camera>(); c && c->isActiveAndEnabled()) held = c;
  if (!held)
    for (Camera* c : engine.FindAll<Camera>())
      if (c->isActiveAndEnabled()) {
        held = c;
        break;
      }
  return held.get();
}

std::string MetresText(float metres, std::string_view unit) {
  const long whole = std::isfinite(metres) ? std::lround(metres) : 0;
  return unit.empty() ? std::to_string(whole) : fmt::format("{} {}", whole, unit);
}

namespace {

// `o` is `ancestor` or lies below it.
bool Below(const SceneObject& o, const SceneObject& ancestor) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

bool Overlap(const UiBox& a, const UiBox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

Vec2 PlaceClear(Vec2 wanted, const MarkerExtents& e, const UiBox& bounds,
                const std::vector<UiBox>& keepOut, int edgeAxis) {
  // A pixel of air between the marker and what it avoids: the layout goes through canvas
  // units and back, which is exact only to a fraction of a pixel.
  constexpr float kGap = 1.f;
  // Leaving the pinned edge costs more than any slide along it.
  constexpr float kOffEdge = 1e5f;
  constexpr int kSteps = 3;  // pushes in a row: enough to get between neighbouring buttons
  auto boxAt = [&](Vec2 p) {
    return UiBox{{p.x - e.left, p.y - e.below}, {p.x + e.right, p.y + e.above}};
  };
  auto clampIn = [&](Vec2 p) {
    return Vec2(Clamp(p.x, bounds.min.x, bounds.max.x), Clamp(p.y, bounds.min.y, bounds.max.y));
  };
  auto firstHit = [&](Vec2 p) -> const UiBox* {
    const UiBox box = boxAt(p);
    for (const UiBox& k : keepOut)
      if (Overlap(box, k)) return &k;
    return nullptr;
  };
  auto cost = [&](Vec2 p) {
    float c = glm::length(p - wanted);
    if (edgeAxis == 0 && std::fabs(p.x - wanted.x) > 0.01f) c += kOffEdge;
    if (edgeAxis == 1 && std::fabs(p.y - wanted.y) > 0.01f) c += kOffEdge;
    return c;
  };

  std::vector<Vec2> layer{wanted}, next;
  std::optional<Vec2> best;
  float bestCost = 0.f;
  for (int step = 0; step <= kSteps && !layer.empty(); ++step) {
    next.clear();
    for (const Vec2 p : layer) {
      const UiBox* hit = firstHit(p);
      if (!hit) {
        if (const float c = cost(p); !best || c < bestCost) best = p, bestCost = c;
        continue;
      }
      if (step == kSteps) continue;
      for (const Vec2 pushed :
           {Vec2(hit->min.x - e.right - kGap, p.y), Vec2(hit->max.x + e.left + kGap, p.y),
            Vec2(p.x, hit->min.y - e.above - kGap), Vec2(p.x, hit->max.y + e.below + kGap)}) {
        const Vec2 q = clampIn(pushed);
        if (glm::length(q - p) < 0.01f) continue;   // the screen's edge allows no move that way
        if (best && cost(q) >= bestCost) continue;  // cannot beat what is found
        next.push_back(q);
      }
    }
    std::swap(layer, next);
  }
  return best.value_or(wanted);
}

MissionWaypoint::MissionWaypoint() {
  UseSteps(kFrameStep);
}

void MissionWaypoint::OnStart() {
  CurrentMainCamera(engine(), camera_);
}

Vec3 MissionWaypoint::MeasuredFrom() const {
  for (const OtherVehicle& v : otherVehicles) {
    const SceneObject* vehicle = v.vehicle.get();
    const SceneObject* aboard = v.aboard.get();
    if (vehicle && aboard && aboard->activeInHierarchy()) return vehicle->position();
  }
  return object().position();
}

MarkerExtents MissionWaypoint::Extents(const UiImage& image) const {
  const float screenH = CurrentScreenSize(engine()).y;
  auto yUp = [&](const UiBox& b) {
    return UiBox{{b.min.x, screenH - b.max.y}, {b.max.x, screenH - b.min.y}};
  };
  const UiRect& rect = *image.rect();
  const UiBox own = yUp(rect.ScreenBox());
  const Vec2 pivot = own.min + own.size() * rect.pivot;
  UiBox all = own;
  // The distance label counts when it moves with the marker.
  if (const Text* m = meter.get();
      m && m->object().activeInHierarchy() && Below(m->object(), image.object()))
    if (const UiRect* r = m->object().Get<UiRect>()) {
      const UiBox b = yUp(r->ScreenBox());
      all.min = glm::min(all.min, b.min);
      all.max = glm::max(all.max, b.max);
    }
  return {pivot.x - all.min.x, all.max.x - pivot.x, pivot.y - all.min.y, all.max.y - pivot.y};
}

void MissionWaypoint::OnFrame() {
  const SceneObject* t = target.get();
  if (!t) return;
  const Vec3 targetPosition = t->position();
  const Vec3 own = MeasuredFrom();
  if (Text* m = meter.get()) m->SetText(MetresText(glm::distance(targetPosition, own), unit));

  UiImage* image = img.get();
  if (!image || !image->rect()) return;
  Camera* cam = CurrentMainCamera(engine(), camera_);
  if (!cam) return;
  const Vec2 screen = CurrentScreenSize(engine());
  const std::optional<Vec2> projected = ProjectToScreen(*cam, targetPosition + offset, screen);
  if (!projected) return;

  const MarkerExtents e = Extents(*image);
  // A quarter pixel inside the edges: the layout goes through canvas units and back, which
  // is exact only to a small fraction of a pixel, and the marker must not leave the screen.
  constexpr float kInset = 0.25f;
  const UiBox bounds{{e.left + kInset, e.below + kInset},
                     {screen.x - e.right - kInset, screen.y - e.above - kInset}};
  Vec2 p = *projected;
  // Behind the camera the projection is mirrored through the centre: the marker goes to
  // the side edge opposite the mirrored point, that is, the side the target is on.
  const bool behind =
      glm::dot(targetPosition + offset - cam->object().position(), cam->object().forward()) < 0.f;
  if (behind) {
    const int halfWidth = static_cast<int>(screen.x) / 2;
    p.x = p.x < static_cast<float>(halfWidth) ? bounds.max.x : bounds.min.x;
  }
  p.x = Clamp(p.x, bounds.min.x, bounds.max.x);
  p.y = Clamp(p.y, bounds.min.y, bounds.max.y);
  int edgeAxis = -1;
  if (p.x <= bounds.min.x || p.x >= bounds.max.x)
    edgeAxis = 0;
  else if (p.y <= bounds.min.y || p.y >= bounds.max.y)
    edgeAxis = 1;

  keepOut_.clear();
  for (const Ref<UiRect>& r : avoid) {
    const UiRect* rect = r.get();
    if (!rect || !rect->object().activeInHierarchy() || Below(rect->object(), image->object()))
      continue;
    if (const Text* text = rect->object().Get<Text>(); text && text->text().empty())
      continue;  // shows nothing
    if (const UiImage* clear = rect->object().Get<UiImage>(); clear && clear->drawnColor().a <= 0.f)
      continue;  // a clear panel that only takes touches (the walking view's drag) shows nothing
    const UiBox b = rect->ScreenBox();
    keepOut_.push_back({{b.min.x, screen.y - b.max.y}, {b.max.x, screen.y - b.min.y}});
  }
  if (!keepOut_.empty()) p = PlaceClear(p, e, bounds, keepOut_, edgeAxis);
  PlaceMarker(*image, p);
}

void MissionWaypoint::PlaceMarker(UiImage& image, Vec2 screenPoint) {
  UiRect& rect = *image.rect();
  // The screen point in the canvas units the layout uses (origin bottom-left, y up).
  Vec2 wanted = screenPoint;
  if (const Canvas* c = rect.canvas())
    wanted = c->ScreenToCanvas(Vec2(screenPoint.x, c->screenSize().y - screenPoint.y));
  const UiBox box = rect.CanvasBox();
  const Vec2 pivotAt = box.min + box.size() * rect.pivot;
  rect.anchoredPosition += wanted - pivotAt;
  placed_ = screenPoint;
}

void MissionWaypoint::Inspect(Inspection& out) const {
  out.Add("markerPosition", placed_);
  out.Add("offset", offset);
  out.Add("target", target ? target->Path() : std::string());
}

}  // namespace pc
