#pragma once
// A screen-space marker over a world target. Each frame the target (plus `offset`) is
// projected by the main camera; the marker image is placed there and held inside the
// screen, and sent to the edge opposite its projected point when the target lies behind
// the camera. `meter` shows the distance between the vehicle the player is on and the
// target in whole metres with the unit ("162 m"): the object that carries this component
// (the patrol car), or one of `otherVehicles` while it is ridden.
//
// What is held inside the screen is the marker together with everything that moves with
// it: when `meter` hangs under the marker's image it counts as part of the marker, so the
// distance stays readable at every edge. The marker also keeps clear of the widgets in
// `avoid` (the rest of the interface) that show: it slides the shortest way off them,
// along the edge it is pinned to when it is pinned to one.
//
// The main camera is the enabled camera on the object tagged "MainCamera", or else the
// first enabled camera of the scene; it is looked up at start and again only when the one
// held is gone or switched off. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiBox.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc {

// Where a world point lands on a screen of `screenSize` pixels, origin bottom-left and y
// up. A point behind the camera is projected through it, mirrored about the screen's
// centre (as a perspective divide by a negative depth gives); nothing when the camera
// cannot project.
std::optional<Vec2> ProjectToScreen(const Camera& camera, const Vec3& world, Vec2 screenSize);

// The main camera: the one held while it is there and switched on, else the enabled camera
// on the object tagged "MainCamera", else the first enabled camera of the scene (kept in
// `held` for the next call); null when no camera is on. Looks up only when the held one is
// gone or off.
Camera* CurrentMainCamera(Engine& engine, Ref<Camera>& held);

// A distance as the marker shows it: whole metres (halves away from zero) and the unit.
std::string MetresText(float metres, std::string_view unit);

// Where a box of the given extents around a point may go: the nearest point to `wanted`
// inside `bounds` whose box keeps clear of every box in `keepOut` (all in one space). When
// `edgeAxis` is 0 or 1 the point is pinned to an edge across that axis (0: a left or right
// edge, 1: top or bottom) and moves along it by preference. Returns `wanted` when no
// clear place is found within a few steps.
struct MarkerExtents {
  float left = 0.f, right = 0.f, below = 0.f, above = 0.f;  // from the point to the box's sides
};
Vec2 PlaceClear(Vec2 wanted, const MarkerExtents& extents, const UiBox& bounds,
                const std::vector<UiBox>& keepOut, int edgeAxis);

class MissionWaypoint : public Component {
 public:
  PC_COMPONENT(MissionWaypoint)
  MissionWaypoint();

  Ref<UiImage> img;                // the marker
  Ref<SceneObject> target;         // the world target
  Ref<Text> meter;                 // distance, whole metres and `unit`
  Vec3 offset{0.f};                // added to the target's position before projecting (metres)
  std::string unit = "m";          // written after the number, with a space
  std::vector<Ref<UiRect>> avoid;  // other widgets the marker keeps off while they show

  // Another vehicle the player may be on (the police motorbike). While `aboard` is active in
  // the hierarchy (the vehicle's rider input, switched on only while someone rides it),
  // distances are measured from `vehicle` instead of from this component's object.
  struct OtherVehicle {
    Ref<SceneObject> vehicle;
    Ref<SceneObject> aboard;
  };
  std::vector<OtherVehicle> otherVehicles;
  // Where distances are measured from now: the first other vehicle that is ridden, else this
  // component's object.
  Vec3 MeasuredFrom() const;

  // Where the marker was last placed, screen pixels, origin bottom-left.
  Vec2 markerPosition() const { return placed_; }

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void PlaceMarker(UiImage& image, Vec2 screenPoint);
  // The marker's box and what moves with it, from its pivot point, in pixels.
  MarkerExtents Extents(const UiImage& image) const;

  Ref<Camera> camera_;
  Vec2 placed_{0.f};
  std::vector<UiBox> keepOut_;  // reused each frame
};

}  // namespace pc
