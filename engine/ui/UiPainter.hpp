#pragma once
// What widgets draw with. The UI renderer implements it with Dear ImGui's draw lists;
// tests implement it to record what would be drawn. Boxes are screen pixels, origin
// top-left; colours are straight (not premultiplied) alpha.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Types.hpp"
#include "engine/ui/UiBox.hpp"

namespace pc {

enum class TextAlign : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class UiPainter {
 public:
  virtual ~UiPainter() = default;
  virtual void FillRect(const UiBox& box, const Color& color) = 0;
  // `texture` is a GL texture name; uv (0,0) is the top-left of the picture.
  virtual void Picture(const UiBox& box, uint32_t texture, Vec2 uvMin, Vec2 uvMax,
                       const Color& color) = 0;
  // UTF-8 text placed in `box` by `align`, `pixelSize` high; `wrap` breaks lines at the
  // box's width.
  virtual void Label(const UiBox& box, std::string_view utf8, float pixelSize, TextAlign align,
                     bool wrap, const Color& color) = 0;

  // Shapes for drawn widgets (a map, a gauge): points in screen pixels, thickness in
  // pixels. A painter that records only boxes and labels may leave them undone.
  // An open line through `points`, its corners joined.
  virtual void Polyline(std::span<const Vec2> points, float thickness, const Color& color) {
    (void)points, (void)thickness, (void)color;
  }
  // A filled convex polygon, its points in either winding.
  virtual void ConvexFill(std::span<const Vec2> points, const Color& color) {
    (void)points, (void)color;
  }
  virtual void Disc(Vec2 centre, float radius, const Color& color) {
    (void)centre, (void)radius, (void)color;
  }
  // What is drawn until the matching PopClip is cut to `box` (within any clip outside it).
  virtual void PushClip(const UiBox& box) { (void)box; }
  virtual void PopClip() {}
};

// What a graphic needs besides its own state to draw itself.
struct PaintContext {
  UiBox box;                  // the graphic's rectangle on screen (pixels)
  float scale = 1.f;          // pixels per canvas unit
  double unscaledTime = 0.0;  // for blinking carets
};

}  // namespace pc
