#pragma once
// Vector and rotation types shared by the whole engine. World convention: Y up,
// +Z forward, +X right; angles at the API surface are in degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pc {
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Colour with channels in [0, 1].
struct Color {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
  friend bool operator==(const Color&, const Color&) = default;
};
}  // namespace pc
