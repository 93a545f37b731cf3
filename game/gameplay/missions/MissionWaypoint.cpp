#include "game/gameplay/missions/MissionWaypoint.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/ScreenSize.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiRect.hpp"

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

MissionWaypoint::MissionWaypoint() {
  UseSteps(kFrameStep);
}

void MissionWaypoint::OnStart() {
  MainCamera();
}

Camera* MissionWaypoint::MainCamera() {
  if (Camera* c = camera_.get(); c && c->isActiveAndEnabled()) return c;
  camera_.reset();
  if (SceneObject* tagged = engine().FindWithTag("MainCamera"))
    if (Camera* c = tagged->Get<Camera>(); c && c->isActiveAndEnabled()) camera_ = c;
  if (!camera_)
    for (Camera* c : engine().FindAll<Camera>())
      if (c->isActiveAndEnabled()) {
        camera_ = c;
        break;
      }
  return camera_.get();
}

void MissionWaypoint::OnFrame() {
  const SceneObject* t = target.get();
  if (!t) return;
  const Vec3 targetPosition = t->position();
  const Vec3 own = object().position();

  if (UiImage* image = img.get(); image && image->rect()) {
    if (Camera* cam = MainCamera()) {
      const Vec2 screen = CurrentScreenSize(engine());
      const Vec2 size = image->rect()->ScreenBox().size();  // pixels
      const float minX = size.x / 2.f;
      const float maxX = screen.x - minX;
      const float minY = size.y / 2.f;
      const float maxY = screen.y - minY;
      if (std::optional<Vec2> projected = ProjectToScreen(*cam, targetPosition + offset, screen)) {
        Vec2 p = *projected;
        if (glm::dot(targetPosition - own, object().forward()) < 0.f) {
          const int halfWidth = static_cast<int>(screen.x) / 2;
          p.x = p.x < static_cast<float>(halfWidth) ? maxX : minX;
        }
        p.x = Clamp(p.x, minX, maxX);
        p.y = Clamp(p.y, minY, maxY);
        PlaceMarker(*image, p);
      }
    }
  }

  if (Text* m = meter.get()) m->SetText(PlainNumber(glm::distance(targetPosition, own)));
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
}

}  // namespace pc
