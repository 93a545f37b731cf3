/*
 * Draws a label in layers, shadow first, then outline, then the text itself, with an optional
 * blinking caret. Sizes and offsets are scaled from canvas units to pixels on the way.
 */
#include "engine/ui/Text.hpp"

#include <cmath>

namespace pc {

namespace {
constexpr double kCaretBlinkSeconds = 0.53;  // on and off, each
}

void Text::Paint(UiPainter& painter, const PaintContext& ctx) const {
  // One blink cycle lasts 1.06 seconds; at time 1.2 the remainder is 0.14, so the caret is on.
  const bool caretOn =
      caret && std::fmod(ctx.unscaledTime, 2.0 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
  // An empty label is still drawn while its caret is on.
  if (text_.empty() && !caretOn) return;
  const std::string shown = caretOn ? text_ + "|" : text_;
  const float pixels = fontSize * ctx.scale;
  if (pixels <= 0.f) return;
  const Color main = drawnColor();
  auto at = [&](Vec2 canvasOffset, const Color& c) {
    // Canvas offsets are y up; the screen box is y down.
    const Vec2 d(canvasOffset.x * ctx.scale, -canvasOffset.y * ctx.scale);
    painter.Label(UiBox{ctx.box.min + d, ctx.box.max + d}, shown, pixels, alignment, wrap, c);
  };
  auto faded = [&](Color c) {
    // Effects fade with the text: a shadow alpha of 0.5 under text at 0.5 is drawn at 0.25.
    c.a *= main.a;
    return c;
  };
  if (shadow.enabled) at(shadow.offset, faded(shadow.color));
  if (outline.enabled) {
    const float r = outline.distance;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (dx != 0 || dy != 0)
          at(Vec2(static_cast<float>(dx) * r, static_cast<float>(dy) * r), faded(outline.color));
  }
  at(Vec2(0.f), main);
}

void Text::Inspect(Inspection& out) const {
  Graphic::Inspect(out);
  out.Add("text", text_);
  out.Add("fontSize", double{fontSize});
}

void Text::Settable(SettableFields& out) {
  Graphic::Settable(out);
  out.Text("text", [this](std::string_view t) { SetText(t); });
}

}  // namespace pc
