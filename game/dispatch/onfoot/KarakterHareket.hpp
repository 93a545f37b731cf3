#pragma once
// A fleeing suspect on foot. From the start it runs its route on the navigation mesh: it is
// placed at a random waypoint and then always runs to the nearest waypoint not yet visited
// in the current pass; when every waypoint has been visited a new pass begins. It does not
// react to the police.
//
// It is caught when the patrol car's collision reaction (ArabaCrash) calls EnableRagdoll:
// one frame later the animator and the agent stop, the ragdoll bones fall under physics and
// the bone nearest the hit is pushed by the contact's impulse, capped at 5 N*s and scaled by
// 0.15. The first such hit starts the arrest, once per suspect whatever the number of
// contacts: 3 s later the arrest sound and notice play and a reward of 500 to 1300 coins is
// added to "coin" and saved at once, then counted up on the reward label over 2 s and held
// for 2 s; 8 s after the hit the suspect's object is destroyed.
//
// While it is on the run it has a child "OnTheRun" tagged "Suspect", made at creation: the
// dispatch generator removes the suspects of earlier calls that are still on the run when
// the player accepts a new one. The hit that starts the arrest switches that child off, so
// a suspect being arrested is never removed.
//
// Scene contract (on the suspect's root, which must be a root of its scene): an Animator
// with the bool "IsRunning", a NavAgent, and ragdoll bodies (Rigidbody + collider tagged
// "People") on the root and its descendants; see SuspectRagdoll.hpp. Every field below may
// be left empty: the route is then not run, and the step that needs a reference is skipped.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Sequence.hpp"
#include "engine/core/Types.hpp"
#include "game/core/Tags.hpp"
#include "game/dispatch/arrest/ArrestSequence.hpp"

namespace pc {

class Animation;
class Animator;
class AudioSource;
class NavAgent;
class Rigidbody;
class Text;

class KarakterHareket final : public Component {
 public:
  PC_COMPONENT(KarakterHareket)
  KarakterHareket();

  Ref<SceneObject> target;              // the suspect's marker, hidden when the arrest starts
  Ref<SceneObject> waypointsContainer;  // its active descendants are the route
  Ref<Animation> tutuklandi;            // clips "tutuklandi" and "tutuklandiTers"
  Ref<AudioSource> tutuklanmaSes;       // the arrest sound
  Ref<Text> kazanilanParaText;          // the reward label

  // Navigation tuning applied at the start; the speed is drawn once per suspect.
  static constexpr float kMinSpeed = 8.f;  // m/s, both ends possible
  static constexpr float kMaxSpeed = 13.f;
  static constexpr float kAngularSpeed = 120.f;     // deg/s
  static constexpr float kAcceleration = 15.f;      // m/s²
  static constexpr float kStoppingDistance = 0.2f;  // m
  // m of path left when a waypoint counts as reached
  static constexpr float kArrivedDistance = 0.5f;
  static constexpr float kWaypointSearch = 2.f;  // m around the start waypoint for a mesh point
  static constexpr float kRunningSpeed = 0.1f;   // m/s above which "IsRunning" is set
  static constexpr float kTurnRate = 5.f;        // slerp factor per second towards the velocity
  static constexpr float kWarmupSeconds = 0.1f;
  static constexpr float kMaxImpulse = 5.f;  // N*s, longer impacts are cut to this length
  static constexpr float kImpulseScale = 0.15f;
  static constexpr int32_t kMinReward = 500;
  static constexpr int32_t kRewardEnd = 1301;                  // exclusive: rewards are 500 to 1300
  static constexpr const char* kOnTheRunTag = tags::kSuspect;  // see Soygun
  // The arrest: paid 3 s after the hit, then the shared hold (3 s) and removal (2 s).
  static constexpr ArrestSettings kArrest{
      .payDelay = 3.f, .minReward = kMinReward, .rewardEnd = kRewardEnd};

  // Called by the collision reaction with the first contact point and the contact's
  // impulse on the suspect (world space, N*s). Does nothing once the ragdoll is on.
  void EnableRagdoll(Vec3 hitPoint, Vec3 impactForce);

  bool isRagdoll() const { return isRagdoll_; }
  bool birKere() const { return arrest_.begun(); }  // the arrest has started
  SceneObject* currentWaypoint() const { return currentWaypoint_.get(); }
  const std::vector<Ref<SceneObject>>& waypoints() const { return waypoints_; }
  const std::vector<Ref<SceneObject>>& availableWaypoints() const { return availableWaypoints_; }
  const std::vector<Ref<SceneObject>>& visitedWaypoints() const { return visitedWaypoints_; }
  const std::vector<Ref<Rigidbody>>& ragdollRigidbodies() const { return ragdollRigidbodies_; }
  int32_t reward() const { return arrest_.reward(); }  // 0 until credited
  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void FindWaypoints();
  void PlaceAtStartWaypoint();
  void MoveToNextWaypoint();
  SceneObject* FindClosestWaypoint() const;
  void SetRagdollState(bool state);
  Rigidbody* FindClosestRagdollBone(const Vec3& hitPoint) const;
  NavAgent* LiveAgent() const;

  Sequence AgentFixUp();
  Sequence WarmupRagdoll();
  Sequence EnableRagdollSmooth(Vec3 hitPoint, Vec3 impactForce);
  void AracVurdu();

  Ref<Animator> animator_;
  Ref<NavAgent> agent_;
  std::vector<Ref<Rigidbody>> ragdollRigidbodies_;
  std::vector<Ref<SceneObject>> waypoints_;
  std::vector<Ref<SceneObject>> availableWaypoints_;
  std::vector<Ref<SceneObject>> visitedWaypoints_;
  Ref<SceneObject> currentWaypoint_;
  Ref<SceneObject> onTheRun_;
  ArrestSequence arrest_;
  bool isRagdoll_ = false;
};

}  // namespace pc
