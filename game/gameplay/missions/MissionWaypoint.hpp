#pragma once
// A screen-space marker over a world target. Each frame the target (plus `offset`) is
// projected by the main camera; the marker image is placed there, held inside the screen
// by half its own size, and sent to the edge opposite its projected point when the target
// lies behind the object that carries this component. `meter` shows the distance between
// that object and the target in metres, as a plain number without a unit.
//
// The main camera is the enabled camera on the object tagged "MainCamera", or else the
// first enabled camera of the scene; it is looked up at start and again only when the one
// held is gone or switched off. Main thread only.
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"

namespace pc {

// Where a world point lands on a screen of `screenSize` pixels, origin bottom-left and y
// up. A point behind the camera is projected through it, mirrored about the screen's
// centre (as a perspective divide by a negative depth gives); nothing when the camera
// cannot project.
std::optional<Vec2> ProjectToScreen(const Camera& camera, const Vec3& world, Vec2 screenSize);

class MissionWaypoint : public Component {
 public:
  PC_COMPONENT(MissionWaypoint)
  MissionWaypoint();

  Ref<UiImage> img;         // the marker
  Ref<SceneObject> target;  // the world target
  Ref<Text> meter;          // distance, metres
  Vec3 offset{0.f};         // added to the target's position before projecting (metres)

  // Where the marker was last placed, screen pixels, origin bottom-left.
  Vec2 markerPosition() const { return placed_; }

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  Camera* MainCamera();
  void PlaceMarker(UiImage& image, Vec2 screenPoint);

  Ref<Camera> camera_;
  Vec2 placed_{0.f};
};

}  // namespace pc
