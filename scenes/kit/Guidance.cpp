/*
 * Builds a screen marker, arrows parented to vehicles, and the GuidanceTarget that holds pointers
 * to them. TargetMarker comes first, as its widgets are what a GuidanceHud carries into
 * BuildGuidance. AddRiddenArrow comes last, since it needs the GuidanceTarget that BuildGuidance
 * returns. The marker and the arrows start inactive.
 */
#include "scenes/kit/Guidance.hpp"

#include <memory>

#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/gameplay/missions/GuidanceTarget.hpp"
#include "game/gameplay/missions/MissionWaypoint.hpp"
#include "game/gameplay/missions/TargetArrow.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc::kit {
namespace {

constexpr float kArrowHeight = 2.1f;  // m over the car's origin: just clear of the light bar
constexpr float kArrowScale = 1.f;    // the shape is about 2.25 m long: half a car

// Made on the first call and shared by every arrow, so it must not be altered for one of them.
const MeshPtr& ArrowMesh() {
  static const MeshPtr mesh = std::make_shared<Mesh>(TargetArrowShape(), "TargetArrow");
  return mesh;
}

}  // namespace

TargetMarkerWidgets TargetMarker(Scene& s, SceneObject& canvas) {
  TargetMarkerWidgets w;
  SceneObject& marker =
      Panel(s, canvas, "TargetMarker", {0.f, 0.f}, {0.f, 0.f}, {64.f, 64.f}, colors::kGold);
  w.icon = marker.Get<UiImage>();
  w.icon->raycastTarget = false;
  // The flag belongs to each image, so the core needs it cleared as well as the icon.
  Panel(s, marker, "Core", {0.5f, 0.5f}, {0.f, 0.f}, {30.f, 30.f}, {0.05f, 0.05f, 0.08f, 0.9f})
      .Get<UiImage>()
      ->raycastTarget = false;
  w.meters = &Label(s, marker, "Meters", "", {0.5f, 0.f}, {0.f, -28.f}, {190.f, 44.f}, 32.f);
  w.meters->outline.enabled = true;
  // This hides the core and the distance too, as both are children of the icon's object.
  marker.SetActive(false);
  return w;
}

// Every caller gets the same material, so changing it recolours all the arrows.
MaterialPtr TargetArrowLook() {
  static const MaterialPtr look = [] {
    MaterialPtr m = MakeMaterial({1.f, 0.78f, 0.12f, 1.f}, "TargetArrow");
    m->emissive = {0.32f, 0.22f, 0.02f, 1.f};
    m->specular = 0.5f;
    return m;
  }();
  return look;
}

namespace {

// The arrow ("TargetArrow") `height` metres over `vehicle`'s origin, hidden until there is
// something to point at.
TargetArrow& Arrow(Scene& s, SceneObject& vehicle, float height, float scale) {
  SceneObject& arrow = s.CreateObject("TargetArrow", &vehicle);
  arrow.SetLocalPosition({0.f, height, 0.f});
  SceneObject& shape = s.CreateObject("Shape", &arrow);
  // The offset grows with `scale` as the shape does: at 2 the shape is twice as large and shifted
  // by -0.2, which keeps the same turning point.
  shape.SetLocalPosition({0.f, 0.f, -0.1f * scale});  // turns about the middle of its length
  shape.SetLocalScale(Vec3(kArrowScale * scale));
  shape.Add<MeshRenderer>(ArrowMesh(), TargetArrowLook());
  TargetArrow& pointer = arrow.Add<TargetArrow>();
  arrow.SetActive(false);
  return pointer;
}

}  // namespace

void AddRiddenArrow(Scene& s, GuidanceTarget& guidance, SceneObject& vehicle, SceneObject& aboard,
                    float height, float scale) {
  // Each call appends a pair, so a second call for the same vehicle would hang a second arrow on
  // it.
  guidance.riddenArrows.push_back({&aboard, &Arrow(s, vehicle, height, scale)});
}

GuidanceTarget& BuildGuidance(Scene& s, SceneObject& car, const GuidanceHud& hud) {
  MissionWaypoint& wp = car.Add<MissionWaypoint>();
  wp.img = hud.marker;
  wp.meter = hud.meters;
  wp.unit = hud.unit;
  // Null canvases are skipped. The widgets are collected once, here, so the canvases must be
  // filled before this call for the marker to avoid all they hold.
  for (SceneObject* canvas : hud.keepClearOf)
    if (canvas)
      for (UiRect* r : DrawnWidgets(*canvas)) wp.avoid.emplace_back(r);

  TargetArrow& pointer = Arrow(s, car, kArrowHeight, 1.f);

  SceneObject& o = s.CreateObject("Guidance");
  GuidanceTarget& g = o.Add<GuidanceTarget>();
  g.marker = &wp;
  g.arrow = &pointer;
  return g;
}

}  // namespace pc::kit
