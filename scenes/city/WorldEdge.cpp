#include "scenes/city/WorldEdge.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {
namespace {

constexpr float kHeight = 6.f;     // m: over a patrol car thrown up by a ram
constexpr float kThickness = 2.f;  // m: no car passes it in one physics step below 100 m/s

struct Bounds {
  Vec3 lo{1e30f}, hi{-1e30f};
  void Add(const SceneObject& box) {  // a kit::Box: its scale is its size
    const Vec3 half = box.localScale() * 0.5f;
    lo = glm::min(lo, box.position() - half);
    hi = glm::max(hi, box.position() + half);
  }
};

}  // namespace

void BuildWorldEdge(Scene& scene, const CityInfo& city) {
  const SceneObject* ground = city.root ? city.root->FindChild("Ground") : nullptr;
  if (!ground) {
    log::Warning("the city has no 'Ground': no walls round its edge");
    return;
  }
  Bounds b;
  b.Add(*ground);
  if (const SceneObject* far = city.root->FindChild("FarBank")) b.Add(*far);
  SceneObject& edge = scene.CreateObject("WorldEdge", city.root);
  const float y = b.hi.y + kHeight * 0.5f - 1.f;  // from below the top of the ground up
  const Vec3 mid = (b.lo + b.hi) * 0.5f;
  const Vec3 span = b.hi - b.lo + Vec3(2.f * kThickness);
  const float t = kThickness;
  kit::Box(scene, &edge, "West", {b.lo.x - t * 0.5f, y, mid.z}, {t, kHeight, span.z}, nullptr,
           kit::Solid::Static);
  kit::Box(scene, &edge, "East", {b.hi.x + t * 0.5f, y, mid.z}, {t, kHeight, span.z}, nullptr,
           kit::Solid::Static);
  kit::Box(scene, &edge, "South", {mid.x, y, b.lo.z - t * 0.5f}, {span.x, kHeight, t}, nullptr,
           kit::Solid::Static);
  kit::Box(scene, &edge, "North", {mid.x, y, b.hi.z + t * 0.5f}, {span.x, kHeight, t}, nullptr,
           kit::Solid::Static);
}

}  // namespace pc
