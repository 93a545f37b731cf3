#pragma once
// A camera rig that follows a car from behind and above. Put it on the camera's object (the
// object that also carries the Camera and, for the player's car, the AudioListener).
//
// Each after-frame step the rig keeps its own heading, which swings towards the target's
// heading with `headingDamping`, and its own height, which follows the target's height with
// `heightDamping`; the object is then placed `distance` metres behind the target along that
// heading (measured level), at that height, and turned to look at the point `lookHeight`
// above the target. So the rig trails a turning car and settles straight behind it once the
// car runs straight on. The target is a handle set by the scene: nothing is looked up per
// frame, and an empty or destroyed target leaves the object where it is.
//
// The rig jumps straight to its resting place behind the target when it starts, each time it
// is enabled again (the player boards the car; a view switch brings it back) and when the
// target moved more than `snapDistance` in one frame (a car placed at a spawn point).
// Damping uses the scaled frame time: while the game is paused the rig holds still.
// Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class SceneObject;

class ChaseCamera final : public Component {
 public:
  PC_COMPONENT(ChaseCamera)
  ChaseCamera();

  Ref<SceneObject> target;     // the followed car
  float distance = 6.5f;       // m behind the target, level
  float height = 2.3f;         // m above the target's origin
  float lookHeight = 0.9f;     // m above the target's origin: the point looked at
  float headingDamping = 3.f;  // 1/s: share of the heading gap closed per second (exponential)
  float heightDamping = 5.f;   // 1/s: likewise for the height
  float snapDistance = 30.f;   // m the target may move in one frame before the rig jumps

  // Places the rig at its resting place behind the target now.
  void Snap();
  float heading() const { return heading_; }  // degrees, 0 along +Z, 90 along +X

  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnLateFrame() override;

 private:
  void Place(const SceneObject& t);

  float heading_ = 0.f;
  float heightY_ = 0.f;   // world height of the rig
  Vec3 lastTarget_{0.f};  // target position at the last placement
  bool placed_ = false;   // heading_, heightY_ and lastTarget_ hold a placement
};

}  // namespace pc
