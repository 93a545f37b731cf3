#pragma once
// A widget that draws in its UiRect: the base of UiImage and Text. Its colour is the
// designed one (animation clips drive it through Tinted); an interactive widget's state
// tint multiplies onto it, so a pressed button darkens whatever colour it was given.
// `raycastTarget` graphics take pointer hits; turn it off for decoration that must not
// catch touches.
#include "engine/anim/Tinted.hpp"
#include "engine/core/Component.hpp"
#include "engine/ui/UiPainter.hpp"

namespace pc {

class UiRect;

class Graphic : public Component, public Tinted {
 public:
  Color color() const override { return color_; }
  void SetColor(const Color& c) override { color_ = c; }
  const Color& tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }
  Color drawnColor() const;

  bool raycastTarget = true;

  UiRect* rect() const;
  virtual void Paint(UiPainter& painter, const PaintContext& ctx) const = 0;

  void Inspect(Inspection& out) const override;

 private:
  Color color_{1.f, 1.f, 1.f, 1.f};
  Color tint_{1.f, 1.f, 1.f, 1.f};
};

}  // namespace pc
