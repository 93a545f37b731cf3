#pragma once
// A third-person camera rig for a walker: it stays `distance` behind and `height` above the
// target along its own heading `yaw`, catches up smoothly, looks at a point `lookHeight`
// above the target's feet, and comes in front of a wall that would stand between it and
// the target (static geometry only: cars and people passing by are seen through). The
// heading turns only with the look control ("lookX": the controller's right stick or an
// on-screen stick) or by Recenter(); the walker takes this heading as its forward, so the
// stick moves it across the screen as pushed.
//
// It moves its own object in the after-frame step, when the target's body shows its
// smoothed pose. A target that jumps farther than `snapDistance` in one frame (placed
// beside the car, or at a spawn point) is followed at once, straight behind its facing,
// and so is the target when the rig is switched on. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Types.hpp"
#include "engine/input/ControlMap.hpp"

namespace pc {

class PhysicsWorld;
class WalkingCharacter;

class WalkCamera final : public Component {
 public:
  PC_COMPONENT(WalkCamera)
  WalkCamera();

  Ref<SceneObject> target;
  float yaw = 0.f;            // degrees about Y: the heading the camera looks along
  float distance = 5.1f;      // m behind the target, measured flat
  float height = 3.5f;        // m above the target's feet
  float lookHeight = 2.f;     // m above the target's feet
  float turnSpeed = 120.f;    // deg/s at full look input
  float followTime = 0.1f;    // s, about how long the rig takes to catch up
  float snapDistance = 10.f;  // m in one frame
  float wallMargin = 0.2f;    // m kept in front of a wall behind the target
  float minDistance = 0.5f;   // m from the look point, however close the wall
  bool useControlMap = true;  // read "lookX"; otherwise `look` is the input
  float look = 0.f;           // -1..1, positive turns the view to the right

  // Behind the target's facing (the walker's heading when it is one), at once.
  void Recenter();
  // To the place it is heading for, at once.
  void Snap();
  // Looks along `degrees` from behind the target at once, in place of the recentring that
  // switching the rig on asks for: another rig hands the view back where it left it.
  void SetYaw(float degrees);
  // Looks along `degrees` from behind the target, catching up from `from` (where another
  // rig left the camera) over `followTime` rather than at once: a view that stood higher,
  // lower or nearer than this rig's comes back without a jump. Call it once the rig is on.
  void CatchUpFrom(float degrees, const Vec3& from);

  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnLateFrame() override;

 private:
  Vec3 LookPoint() const;
  Vec3 Wanted() const;  // where it would be with nothing in the way
  Vec3 InFrontOfWalls(const Vec3& wanted) const;
  void Place(const Vec3& position);

  PhysicsWorld* world_ = nullptr;
  const ControlMap* map_ = nullptr;
  ControlId lookX_ = kNoControl;
  Ref<WalkingCharacter> walker_;
  Vec3 follow_{0.f};  // the smoothed place, before walls pull it in
  Vec3 followVelocity_{0.f};
  Vec3 lastTarget_{0.f};
  bool recenter_ = false;
};

}  // namespace pc
