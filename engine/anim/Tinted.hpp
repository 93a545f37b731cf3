#pragma once
// A component that carries a colour an animation clip can drive: a renderer's tint, a
// widget's colour, a light's colour. Implement it beside Component:
//
//   class Sprite : public Component, public Tinted { ... };
//
// Colour tracks of a clip find the first component of their target object that is Tinted.
// Header only, so that any module can implement it without linking the animation module.
#include "engine/core/Types.hpp"

namespace pc {

class Tinted {
 public:
  virtual Color color() const = 0;
  virtual void SetColor(const Color& c) = 0;

 protected:
  ~Tinted() = default;
};

}  // namespace pc
