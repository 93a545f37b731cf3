#pragma once
// A text label: UTF-8 text drawn in its UiRect with DejaVu Sans (Turkish letters and
// typographic quotes included, see UiFont.hpp). The font size is in canvas units, so it
// scales with the canvas. An outline draws the text eight times around itself in the
// outline colour; a shadow once, offset down-right.
#include <string>
#include <string_view>

#include "engine/ui/Graphic.hpp"

namespace pc {

struct TextOutline {
  bool enabled = false;
  Color color{0.f, 0.f, 0.f, 1.f};
  float distance = 2.f;  // canvas units
};

struct TextShadow {
  bool enabled = false;
  Color color{0.f, 0.f, 0.f, 0.5f};
  Vec2 offset{2.f, -2.f};  // canvas units, y up: below and to the right
};

class Text : public Graphic {
 public:
  PC_COMPONENT(Text)
  Text() = default;
  explicit Text(std::string_view text, float size = 32.f) : fontSize(size), text_(text) {}

  const std::string& text() const { return text_; }
  void SetText(std::string_view t) { text_ = t; }

  float fontSize = 32.f;  // canvas units
  TextAlign alignment = TextAlign::MiddleCenter;
  bool wrap = true;
  TextOutline outline;
  TextShadow shadow;
  // A blinking caret after the text (set by a focused input field).
  bool caret = false;

  void Paint(UiPainter& painter, const PaintContext& ctx) const override;
  void Inspect(Inspection& out) const override;
  // text
  void Settable(SettableFields& out) override;

 private:
  std::string text_;
};

}  // namespace pc
