#pragma once
// A suspect vehicle (a car or a truck of a dispatch call) that drives a fixed loop of
// waypoints and is arrested by ramming. Each contact with the "Player"-tagged car takes a
// random 5 to 20 points of health; at 0 the arrest runs once: the health bar and marker go
// at once, the vehicle is stopped dead 1 s later, 3 s after the contact the arrest notice
// and sound play and 600 to 1400 coins are added to "coin" and saved at once (then counted
// up on screen for 2 s and held for 2 s), and 8 s after the contact `anaObje` is destroyed.
//
// Driving moves the vehicle's own Rigidbody (dynamic, upright: vertical position and
// tilting locked) by maxSpeed each physics step towards the current waypoint; a building
// ("Bina") within `obstacleDetectionRange` ahead cuts the body's velocity to 30 % per step.
// Without waypoints it does not drive: another driver may move it (a NavAgent with
// CriminalCarAI on a kinematic body), whose agent the arrest's stop switches off.
//
// While it is on the run `anaObje` (else this object) has a child "OnTheRun" tagged
// "Suspect", made at creation: the dispatch generator removes the suspects of earlier calls
// still on the run when a new call is accepted. The contact that starts the arrest switches
// that child off, so a vehicle being arrested is never removed.
//
// Scene contract: a Rigidbody and solid collider on this object; the player's car tagged
// "Player" at the start (for the health bar to face it); buildings tagged "Bina". Every
// reference below may be left empty; the step that needs it is then skipped.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/core/RouteFollower.hpp"
#include "game/core/Tags.hpp"
#include "game/dispatch/arrest/ArrestSequence.hpp"

namespace pc {

class Animation;
class AudioSource;
class PhysicsWorld;
class Rigidbody;
class Slider;
class Text;

class AICarController final : public Component {
  // The drive round the loop: it keeps to maxSpeed (no ramp), so the follower's speed and
  // hizArtis are unused. The public fields below are its names as the scene sets them.
  RouteFollower route_{.maxSpeed = 50.f, .WPradius = 5.f, .DonusHizi = 10.f};

 public:
  PC_COMPONENT(AICarController)
  AICarController();

  Ref<SceneObject> anaObje;  // the vehicle's root, destroyed at the end of the arrest
  std::vector<Ref<SceneObject>>& waypoints = route_.waypoints;  // driven in order and looped
  float& maxSpeed = route_.maxSpeed;                            // m/s
  float& stoppingDistance = route_.WPradius;  // m at which a waypoint counts as reached
  float obstacleDetectionRange = 5.f;         // m, length of the building ray
  float& rotationSpeed = route_.DonusHizi;    // turning factor per second
  bool stopWheels = false;                    // set for the arrest; halts all driving
  Ref<SceneObject> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
  Ref<SceneObject> Target;  // marker, destroyed when the arrest starts
  Ref<SceneObject> slider;  // the health bar's object, likewise
  Ref<Slider> healthSlider;
  float maxHealth = 100.f;
  Ref<Animation> tutuklandi;  // clips "tutuklandi" and "tutuklandiTers"
  Ref<AudioSource> tutuklanmaSes;
  Ref<Text> kazanilanParaText;

  static constexpr float kMinDamage = 5.f;
  static constexpr float kMaxDamage = 20.f;
  static constexpr int32_t kMinReward = 600;
  static constexpr int32_t kRewardEnd = 1401;       // exclusive: rewards are 600 to 1400
  static constexpr float kBuildingSlowdown = 0.3f;  // velocity factor per step
  static constexpr float kWheelTurnsPerSecond = 1.f;

  // The arrest: stopped 1 s after the contact, paid 2 s later, then the shared hold (3 s)
  // and removal (2 s).
  static constexpr ArrestSettings kArrest{
      .stopDelay = 1.f, .payDelay = 2.f, .minReward = kMinReward, .rewardEnd = kRewardEnd};

  float currentHealth() const { return currentHealth_; }
  int32_t currentWaypointIndex() const { return route_.current; }
  bool isDestroyed() const { return arrest_.begun(); }
  int32_t reward() const { return arrest_.reward(); }  // 0 until credited
  const RouteFollower& route() const { return route_; }
  void Inspect(Inspection& out) const override;

  void OnContact(const ContactEvent& e) override;

  static constexpr const char* kOnTheRunTag = tags::kSuspect;  // see Soygun

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnFixedStep() override;

 private:
  void DetectObstacles();
  void FollowWaypoints();
  void MoveCar();
  void UpdateWheelPositions();
  void RotateHealthBar();
  SceneObject& Root();
  void CarStopAndTrigger();
  void StopDead();

  float currentHealth_ = 100.f;
  Ref<SceneObject> playerTransform;
  Ref<Rigidbody> rb;
  Ref<SceneObject> onTheRun_;
  PhysicsWorld* physics_ = nullptr;
  ArrestSequence arrest_;
  double effectCheckTimer = 0.0;
  static constexpr double effectCheckInterval = 0.1;  // s between health-bar turns
};

}  // namespace pc
