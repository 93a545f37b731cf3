#pragma once
// Scene-wide look: the sky, ambient light and fog. The renderer owns one and registers it
// as the RenderSettings service; a scene sets it when it is built.
#include <string_view>

#include "engine/core/Types.hpp"

namespace pc {

// A vertical gradient over the whole sky: `top` straight up, `horizon` level with the eye,
// `bottom` straight down. `sharpness` bends the blend (1: linear in the sine of the
// elevation; larger keeps the horizon colour in a thinner band).
struct SkyMaterial {
  Color top{0.24f, 0.46f, 0.82f, 1.f};
  Color horizon{0.74f, 0.84f, 0.94f, 1.f};
  Color bottom{0.36f, 0.37f, 0.38f, 1.f};
  float sharpness = 1.5f;

  static SkyMaterial Clear() { return {}; }
  static SkyMaterial Storm() {
    return {{0.17f, 0.19f, 0.23f, 1.f}, {0.42f, 0.44f, 0.47f, 1.f}, {0.2f, 0.2f, 0.21f, 1.f}, 1.f};
  }
  // "clear" or "storm"; anything else logs a warning and gives Clear().
  static SkyMaterial Preset(std::string_view name);
};

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

struct Fog {
  FogMode mode = FogMode::Off;
  Color color{0.7f, 0.75f, 0.8f, 1.f};
  float density = 0.01f;  // per metre, for the exponential modes
  float start = 50.f;     // metres from the camera, Linear: no fog nearer
  float end = 300.f;      // metres, Linear: nothing but fog farther
};

struct RenderSettings {
  Color ambient{0.35f, 0.37f, 0.42f, 1.f};  // light from everywhere, added to every lit surface
  Fog fog;
  SkyMaterial sky;
};

}  // namespace pc
