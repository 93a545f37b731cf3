/*
 * Converts between pixels, with y down from the top, and canvas units, with y up from the bottom.
 * The scale is worked out from the screen size at each call.
 */
#include "engine/ui/Canvas.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/input/ScreenSize.hpp"
#include "engine/ui/EventSystem.hpp"

namespace pc {

float CanvasScaler::ScaleFor(Vec2 screen) const {
  // Keeps the logarithms finite; the conversions divide by the result.
  if (screen.x <= 0.f || screen.y <= 0.f || referenceResolution.x <= 0.f ||
      referenceResolution.y <= 0.f)
    return 1.f;
  const float m = matchWidthOrHeight;
  const float logW = std::log(screen.x / referenceResolution.x);
  const float logH = std::log(screen.y / referenceResolution.y);
  // A 3840x1080 screen against 1920x1080 at m = 0.5 gives exp(0.5 * ln 2), about 1.41.
  return std::exp((1.f - m) * logW + m * logH);
}

Vec2 Canvas::screenSize() const {
  return CurrentScreenSize(engine());
}
float Canvas::scale() const {
  return scaler.ScaleFor(screenSize());
}
Vec2 Canvas::size() const {
  return screenSize() / scale();
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
  const float s = scale();
  return Vec2(p.x / s, (screenSize().y - p.y) / s);
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
  const float s = scale();
  return Vec2(p.x * s, screenSize().y - p.y * s);
}

UiBox Canvas::CanvasToScreen(const UiBox& b) const {
  // The flip of y makes the box's top edge the smaller screen y: at scale 1 on a 1080 high screen,
  // y 100 to 300 becomes 780 to 980.
  const Vec2 topLeft = CanvasToScreen(Vec2(b.min.x, b.max.y));
  const Vec2 bottomRight = CanvasToScreen(Vec2(b.max.x, b.min.y));
  return UiBox{topLeft, bottomRight};
}

void Canvas::Inspect(Inspection& out) const {
  out.Add("sortOrder", int64_t{sortOrder});
  out.Add("scale", double{scale()});
  out.Add("size", size());
}

void Canvas::OnEnable() {
  if (EventSystem* events = engine().service<EventSystem>()) events->AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (EventSystem* events = engine().service<EventSystem>()) events->RemoveCanvas(*this);
}

}  // namespace pc
