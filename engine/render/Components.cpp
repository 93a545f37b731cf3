// Camera, Light and MeshRenderer: registration with the renderer and their readable state.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Renderer.hpp"

namespace pc {
namespace {
// Lets Inspect report the viewport as four plain numbers; x, y, width and height travel in a
// Color's fields in that order.
Color ToColor(const Vec4& v) {
  return {v.x, v.y, v.z, v.w};
}
const char* ClearName(CameraClear c) {
  switch (c) {
    case CameraClear::Sky: return "sky";
    case CameraClear::Color: return "color";
    case CameraClear::DepthOnly: return "depth";
  }
  return "?";
}
const char* LightName(LightType t) {
  switch (t) {
    case LightType::Directional: return "directional";
    case LightType::Spot: return "spot";
    case LightType::Point: return "point";
  }
  return "?";
}
}  // namespace

// --- Camera ---

Camera::~Camera() {
  // Covers a camera destroyed while still registered, which would otherwise leave the renderer
  // referring to a dead object. Light and MeshRenderer do the same.
  if (renderer_) renderer_->Remove(*this);
}
void Camera::OnEnable() {
  // With no Renderer service the camera is still enabled but not registered, and OnDisable then
  // has nothing to undo.
  if (auto* r = engine().service<Renderer>()) r->Add(*this);
}
void Camera::OnDisable() {
  if (renderer_) renderer_->Remove(*this);
}

Mat4 Camera::ViewMatrix() const {
  const SceneObject& o = object();
  const Vec3 p = o.position();
  const Quat q = o.rotation();
  return glm::lookAtLH(p, p + q * Forward(), q * Up());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // Left-handed, with depth mapped to -1..1 as OpenGL expects. A zero or negative aspect falls
  // back to 1, and the far plane is kept at least 0.001 beyond the near one so that the depth
  // range is never zero: near 0.3 with far 0.1 uses 0.301.
  return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect > 0.f ? aspect : 1.f, nearClip,
                               std::max(farClip, nearClip + 1e-3f));
}

std::optional<Vec2> Camera::WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
  if (!drawsGeometry()) return std::nullopt;
  const Vec2 vpOrigin(viewport.x * screenSize.x, viewport.y * screenSize.y);
  const Vec2 vpSize(viewport.z * screenSize.x, viewport.w * screenSize.y);
  if (vpSize.x <= 0.f || vpSize.y <= 0.f) return std::nullopt;
  const Vec4 clip = ProjectionMatrix(vpSize.x / vpSize.y) * ViewMatrix() * Vec4(world, 1.f);
  // w is the distance along the camera's forward axis. At zero the division below would fail, and
  // behind the camera it would mirror the point into view.
  if (clip.w <= 0.f) return std::nullopt;
  const Vec3 ndc = Vec3(clip) / clip.w;
  if (ndc.z < -1.f || ndc.z > 1.f) return std::nullopt;
  // Only depth was tested, so a point beyond the viewport's sides still gets coordinates. On a
  // 1280x720 screen with the full viewport, ndc (0.5, 0.5) is (960, 540) from the bottom, returned
  // as (960, 180).
  const Vec2 fromBottom = vpOrigin + (Vec2(ndc) * 0.5f + 0.5f) * vpSize;
  return Vec2(fromBottom.x, screenSize.y - fromBottom.y);
}

void Camera::Inspect(Inspection& out) const {
  out.Add("fieldOfView", static_cast<double>(fieldOfView));
  out.Add("nearClip", static_cast<double>(nearClip));
  out.Add("farClip", static_cast<double>(farClip));
  out.Add("depth", static_cast<int64_t>(depth));
  out.Add("viewport", ToColor(viewport));
  out.Add("clear", std::string(ClearName(clear)));
  out.Add("background", background);
}

// --- Light ---

Light::~Light() {
  if (renderer_) renderer_->Remove(*this);
}
void Light::OnEnable() {
  if (auto* r = engine().service<Renderer>()) r->Add(*this);
}
void Light::OnDisable() {
  if (renderer_) renderer_->Remove(*this);
}

void Light::Inspect(Inspection& out) const {
  out.Add("type", std::string(LightName(type)));
  out.Add("color", color);
  out.Add("intensity", static_cast<double>(intensity));
  out.Add("range", static_cast<double>(range));
  out.Add("spotAngle", static_cast<double>(spotAngle));
}

// --- MeshRenderer ---

MeshRenderer::~MeshRenderer() {
  if (renderer_) renderer_->Remove(*this);
}
void MeshRenderer::OnEnable() {
  if (auto* r = engine().service<Renderer>()) r->Add(*this);
}
void MeshRenderer::OnDisable() {
  if (renderer_) renderer_->Remove(*this);
}

void MeshRenderer::Inspect(Inspection& out) const {
  // A missing mesh or material is reported as an empty name, so the entry is present either way.
  out.Add("mesh", mesh ? mesh->name() : std::string());
  out.Add("material", material ? material->name : std::string());
  out.Add("color", color);
}

}  // namespace pc
