#pragma once
// An object that walks the navigation mesh: one agent of the NavMesh's crowd for its
// agent type. While enabled the crowd owns the object's position: every frame, after the
// crowd has moved, the position (and with updateRotation the heading) is written back, so
// teleport the object with Warp, not by setting its position.
//
// Enabling places the agent at the object's position put on the mesh (within the mesh's
// placementDistance); an object too far from the mesh stays where it is, reports
// isOnNavMesh() false and a warning is logged. Disabling takes it out of the crowd and
// forgets its path. Needs an installed NavMesh service. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Types.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavSettings.hpp"

namespace pc {

class NavAgent : public Component {
 public:
  PC_COMPONENT(NavAgent)
  NavAgent() = default;
  explicit NavAgent(int agentType) : agentType(agentType) {}
  ~NavAgent() override;

  // Tuning; read every frame.
  float speed = 3.5f;            // m/s, the most the agent walks at
  float angularSpeed = 120.f;    // deg/s, how fast the heading follows the velocity
  float acceleration = 8.f;      // m/s², also the braking towards the stop
  float stoppingDistance = 0.f;  // m along the path from the destination where it halts
  bool updateRotation = true;    // false: the object's rotation is left alone
  bool isStopped = false;        // true: brakes to a halt, keeping its path
  NavAvoidance avoidance = NavAvoidance::Medium;  // steering around other agents
  int agentType = 0;  // index into NavMeshSettings::agentTypes; read when enabled (pass it
                      // to the constructor: Add<> enables at once)

  // Asks for a path to the mesh point nearest `target`. False, and nothing changes, when
  // the agent is not on the mesh or no mesh point lies within placementDistance of
  // `target`. The path is computed in the next crowd update: pathPending() until then.
  bool SetDestination(const Vec3& target);
  // Forgets the destination; the agent brakes to a halt.
  void ResetPath();
  // Moves the agent (and its object) to the mesh point nearest `p`, forgetting its path.
  // False, and nothing changes, when no mesh point is within placementDistance.
  bool Warp(const Vec3& p);

  bool hasDestination() const { return hasDestination_; }
  const Vec3& destination() const { return destination_; }  // on the mesh
  bool pathPending() const;
  // A path to the destination is known and being followed (also once arrived, until the
  // destination is reset or changed).
  bool hasPath() const;
  NavPathStatus pathStatus() const;
  // Metres along the path to the destination: 0 without a destination, infinity while the
  // path is pending or when none could be found. For a partial path, the straight
  // distance from its end to the destination is added.
  float remainingDistance() const;
  Vec3 velocity() const;         // m/s, as moved in the last crowd update
  Vec3 desiredVelocity() const;  // m/s, where it steers to, avoidance included
  bool isOnNavMesh() const { return nav_ && crowdIndex_ >= 0; }

  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMesh;
  NavMesh* nav_ = nullptr;  // set while registered; the NavMesh clears it when it goes
  int layer_ = 0;
  int crowdIndex_ = -1;
  bool hasDestination_ = false;
  Vec3 destination_{0.f};
  // This frame's crowd pass: 0 none, 1 every frame's, 2 the far phase's; and its time (s).
  uint8_t pass_ = 0;
  float stepDt_ = 0.f;
};

}  // namespace pc
