#pragma once
// The driver of a suspect vehicle on the navigation mesh. While the watched police car is
// closer than `detectionRange` it flees straight away from it at `escapeSpeed`, a new
// destination every frame, sidestepping along the surface of an obstacle ahead; otherwise
// it drops to `normalSpeed` and only finishes the path it already has.
//
// The component turns the vehicle itself (the agent's own turning is switched off): each
// physics step the yaw follows the agent's desired velocity, with the model's fixed pitch
// of -90 degrees and no roll. That pitch points the object's own forward axis at the sky,
// so the obstacle ray is cast along the heading (the yaw applied to +Z), level with the
// vehicle's origin.
//
// The police car: `policeCar` when the scene sets it. Left empty, the component looks at
// its start (each copy of a template at its own) for the active bodies tagged "Player", the
// chosen patrol car and the police motorbike, and each frame watches the nearest of them
// that still exists: the one the officer rides comes after it. None found: it stands.
//
// Scene contract: the object carries a NavAgent (none: it never moves). To be rammed, the
// vehicle also needs a collider on a kinematic Rigidbody (the agent owns its position).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class NavAgent;
class PhysicsWorld;

class CriminalCarAI final : public Component {
 public:
  PC_COMPONENT(CriminalCarAI)
  CriminalCarAI();

  Ref<SceneObject> policeCar;          // empty: the "Player" bodies found at the start
  float detectionRange = 30.f;         // m; flees while the police car is strictly closer
  float escapeSpeed = 12.f;            // m/s while fleeing
  float normalSpeed = 6.f;             // m/s otherwise, and at the start
  float obstacleAvoidanceRange = 5.f;  // m, length of the forward obstacle ray

  static constexpr float kFleeDistance = 15.f;  // m from the vehicle to its flee target
  static constexpr float kSidestep = 5.f;       // m along the obstacle's surface
  static constexpr float kPitch = -90.f;        // degrees; the model stands upright with it

  bool fleeing() const { return fleeing_; }
  // The police car watched in the last frame; null when there was none.
  const SceneObject* watched() const { return watched_.get(); }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnFixedStep() override;

 private:
  // Moves `target` sideways along an obstacle within range ahead of the vehicle.
  void AvoidObstacles(Vec3& target);
  // `policeCar`, else the nearest live body of those found by tag at the start.
  SceneObject* Watched() const;

  Ref<NavAgent> agent;
  std::vector<Ref<SceneObject>> tagged_;  // the "Player" bodies at the start
  Ref<SceneObject> watched_;
  PhysicsWorld* physics_ = nullptr;
  bool fleeing_ = false;
};

}  // namespace pc
