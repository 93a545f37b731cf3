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
#include "engine/core/Sequence.hpp"
#include "game/core/Tags.hpp"

namespace pc {

class Animation;
class AudioSource;
class PhysicsWorld;
class Rigidbody;
class Slider;
class Text;

class AICarController final : public Component {
 public:
  PC_COMPONENT(AICarController)
  AICarController();

  Ref<SceneObject> anaObje;                 // the vehicle's root, destroyed at the end of the arrest
  std::vector<Ref<SceneObject>> waypoints;  // the route, driven in order and looped
  float maxSpeed = 50.f;                    // m/s
  float stoppingDistance = 5.f;             // m at which a waypoint counts as reached
  float obstacleDetectionRange = 5.f;       // m, length of the building ray
  float rotationSpeed = 10.f;               // turning factor per second
  bool stopWheels = false;                  // set for the arrest; halts all driving
  Ref<SceneObject> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
  Ref<SceneObject> Target;                  // marker, destroyed when the arrest starts
  Ref<SceneObject> slider;                  // the health bar's object, likewise
  Ref<Slider> healthSlider;
  float maxHealth = 100.f;
  Ref<Animation> tutuklandi;                // clips "tutuklandi" and "tutuklandiTers"
  Ref<AudioSource> tutuklanmaSes;
  Ref<Text> kazanilanParaText;

  static constexpr float kMinDamage = 5.f;
  static constexpr float kMaxDamage = 20.f;
  static constexpr int32_t kMinReward = 600;
  static constexpr int32_t kRewardEnd = 1401;      // exclusive: rewards are 600 to 1400
  static constexpr float kBuildingSlowdown = 0.3f;  // velocity factor per step
  static constexpr float kWheelTurnsPerSecond = 1.f;

  float currentHealth() const { return currentHealth_; }
  int32_t currentWaypointIndex() const { return currentWaypointIndex_; }
  bool isDestroyed() const { return isDestroyed_; }
  int32_t reward() const { return reward_; }  // 0 until credited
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
  bool IndexInRange() const;
  SceneObject& Root();
  Sequence CarStopAndTrigger();
  Sequence ParaGostermeAnimasyonu(int hedefPara);

  float currentHealth_ = 100.f;
  Ref<SceneObject> playerTransform;
  Ref<Rigidbody> rb;
  Ref<SceneObject> onTheRun_;
  PhysicsWorld* physics_ = nullptr;
  int32_t currentWaypointIndex_ = 0;
  bool isDestroyed_ = false;
  double effectCheckTimer = 0.0;
  static constexpr double effectCheckInterval = 0.1;  // s between health-bar turns
  int32_t reward_ = 0;
};

}  // namespace pc
