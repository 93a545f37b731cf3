#pragma once
// A light source. Directional lights (the sun) shine along their object's forward from
// infinitely far away; the renderer uses the brightest enabled one. Spot lights (car
// headlights) shine along forward in a cone; point lights (lamps of a light bar,
// indicators) in every direction. Both fade to nothing at `range`. Each draw is lit by
// the sun and at most RendererConfig::maxLightsPerDraw spot and point lights.
#include "engine/core/Component.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class Renderer;

enum class LightType { Directional, Spot, Point };

class Light : public Component {
 public:
  PC_COMPONENT(Light)
  explicit Light(LightType type = LightType::Directional) : type(type) {}
  ~Light() override;

  LightType type;
  Color color{1.f, 1.f, 1.f, 1.f};
  float intensity = 1.f;   // multiplies the colour
  float range = 10.f;      // metres, spot and point
  float spotAngle = 30.f;  // full cone angle in degrees, spot

  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  Renderer* renderer_ = nullptr;  // where it is registered while enabled
  int registryIndex_ = -1;
};

}  // namespace pc
