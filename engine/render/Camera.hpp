#pragma once
// A view into the scene. Every enabled camera on an active object draws, lower `depth`
// first, each into its viewport; a later camera draws over an earlier one. The camera
// looks along its object's forward (+Z) with its up (+Y).
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class Renderer;

enum class CameraClear {
  Sky,        // the sky gradient of RenderSettings, then the scene
  Color,      // `background`, then the scene
  DepthOnly,  // keeps what earlier cameras drew (overlays such as a mirror or a minimap)
};

class Camera : public Component {
 public:
  PC_COMPONENT(Camera)
  ~Camera() override;

  float fieldOfView = 60.f;  // vertical, degrees
  float nearClip = 0.3f;     // metres
  float farClip = 1000.f;    // metres; at or below nearClip no geometry is drawn, only the clear
  int depth = 0;             // draw order, lower first
  // x, y, width, height as fractions of the screen, origin at the bottom-left corner.
  Vec4 viewport{0.f, 0.f, 1.f, 1.f};
  CameraClear clear = CameraClear::Sky;
  Color background{0.f, 0.f, 0.f, 1.f};

  bool drawsGeometry() const { return farClip > nearClip && nearClip > 0.f; }
  Mat4 ViewMatrix() const;
  // For a viewport of this width / height. Only meaningful when drawsGeometry().
  Mat4 ProjectionMatrix(float aspect) const;
  // Where a world point lands on a screen of `screenSize` pixels, origin top-left, y down
  // (the input convention); nothing when it is behind the camera or outside the clip range.
  std::optional<Vec2> WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;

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
