#include "game/dispatch/vehicles/AICarController.hpp"

#include <string>

#include "engine/anim/Animation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Economy.hpp"
#include "game/core/RewardCountUp.hpp"
#include "game/core/Tags.hpp"
#include "game/dispatch/vehicles/VehicleRay.hpp"

namespace pc {

namespace {
constexpr float kTiny = 0.00001f;
constexpr float kBuildingRayHeight = 1.f;  // m above the vehicle's origin: over kerbs and props
constexpr const char* kBuildingTag = tags::kBina;
constexpr const char* kPlayerTag = tags::kPlayer;

// Sequence timings of the arrest, seconds of game time from the contact.
constexpr float kStopDelay = 1.f;     // bar and marker gone -> vehicle stopped
constexpr float kRewardDelay = 2.f;   // stopped -> notice, sound and reward
constexpr float kNoticeHold = 3.f;    // reward -> notice reversed
constexpr float kRemoveDelay = 2.f;   // notice reversed -> vehicle removed
}  // namespace

AICarController::AICarController() { UseSteps(kFrameStep | kFixedStep); }

SceneObject& AICarController::Root() {
  SceneObject* root = anaObje.get();
  return root ? *root : object();
}

void AICarController::OnCreate() {
  SceneObject& mark = engine().CreateObject("OnTheRun", &Root());
  mark.SetTag(kOnTheRunTag);
  onTheRun_ = &mark;
}

void AICarController::OnStart() {
  physics_ = engine().service<PhysicsWorld>();
  rb = object().Get<Rigidbody>();
  if (Rigidbody* body = rb.get()) {
    body->SetInterpolation(Interpolation::Interpolate);
    body->SetCollisionDetection(CollisionDetection::Discrete);
    body->SetConstraints(kFreezePositionY | kFreezeRotationX | kFreezeRotationZ);
  }
  currentHealth_ = maxHealth;
  if (Slider* s = healthSlider.get()) {
    s->SetRange(s->minValue(), maxHealth);
    s->SetValue(maxHealth);
  }
  playerTransform = engine().FindWithTag(kPlayerTag);
}

bool AICarController::IndexInRange() const {
  return currentWaypointIndex_ >= 0 &&
         static_cast<std::size_t>(currentWaypointIndex_) < waypoints.size();
}

// --- Driving (physics steps) -----------------------------------------------------------

void AICarController::OnFixedStep() {
  if (waypoints.empty() || stopWheels) return;
  DetectObstacles();
  FollowWaypoints();
  UpdateWheelPositions();
}

void AICarController::DetectObstacles() {
  Rigidbody* body = rb.get();
  if (!body) return;
  const SceneObject& self = object();
  RaycastHit hit;
  if (!RaycastIgnoringSelf(physics_, self, self.position() + Up() * kBuildingRayHeight,
                           self.forward(), obstacleDetectionRange, hit))
    return;
  const SceneObject* o = hit.object.get();
  if (o && o->CompareTag(kBuildingTag)) body->SetVelocity(body->velocity() * kBuildingSlowdown);
}

void AICarController::FollowWaypoints() {
  if (!IndexInRange() || stopWheels) return;
  if (const SceneObject* wp = waypoints[currentWaypointIndex_].get();
      wp && glm::distance(object().position(), wp->position()) < stoppingDistance) {
    currentWaypointIndex_ = (currentWaypointIndex_ + 1) % static_cast<int32_t>(waypoints.size());
  }
  MoveCar();
}

void AICarController::MoveCar() {
  if (!IndexInRange() || stopWheels) return;
  const SceneObject* wp = waypoints[currentWaypointIndex_].get();
  Rigidbody* body = rb.get();
  if (!wp || !body) return;
  const float dt = engine().time().fixedDeltaTime;
  const Vec3 position = object().position();
  const Vec3 offset = wp->position() - position;
  const float distance = glm::length(offset);
  const Vec3 u = distance > kTiny ? offset / distance : Vec3(0.f);
  if (distance > kTiny)
    body->MoveRotation(Lerp(object().rotation(), LookRotation(u), dt * rotationSpeed));
  body->MovePosition(position + u * maxSpeed * dt);
}

void AICarController::UpdateWheelPositions() {
  if (stopWheels) return;
  const Quat turn =
      AngleAxis(360.f * kWheelTurnsPerSecond * engine().time().fixedDeltaTime, Right());
  for (const Ref<SceneObject>* w :
       {&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel}) {
    if (SceneObject* wheel = w->get()) wheel->SetLocalRotation(wheel->localRotation() * turn);
  }
}

// --- Health bar (frames) ---------------------------------------------------------------

void AICarController::OnFrame() {
  const double now = engine().time().time;
  if (now - effectCheckTimer > effectCheckInterval) {
    effectCheckTimer = now;
    RotateHealthBar();
  }
  if (Slider* s = healthSlider.get()) {
    const float t = Clamp01(engine().time().deltaTime * 10.f);
    s->SetValue(s->value() + (currentHealth_ - s->value()) * t);
  }
}

void AICarController::RotateHealthBar() {
  const SceneObject* player = playerTransform.get();
  Slider* s = healthSlider.get();
  if (!player || !s) return;
  SceneObject& bar = s->object();
  Vec3 d = player->position() - bar.position();
  d.y = 0.f;
  if (glm::dot(d, d) > 0.001f) bar.SetRotation(LookRotation(d));
}

// --- Ramming and arrest ----------------------------------------------------------------

void AICarController::OnContact(const ContactEvent& e) {
  const SceneObject* other = e.other.get();
  if (!other || !other->CompareTag(kPlayerTag)) return;
  const float damage = engine().random().Range(kMinDamage, kMaxDamage);
  currentHealth_ = Clamp(currentHealth_ - damage, 0.f, maxHealth);
  if (currentHealth_ == 0.f && !isDestroyed_) {
    isDestroyed_ = true;
    // Caught: no new call may remove it while the arrest runs.
    if (SceneObject* mark = onTheRun_.get()) mark->SetActive(false);
    StartSequence(CarStopAndTrigger());
  }
}

Sequence AICarController::CarStopAndTrigger() {
  Engine& eng = engine();
  if (SceneObject* o = slider.get()) eng.Destroy(o);
  if (SceneObject* o = Target.get()) eng.Destroy(o);
  co_await WaitSeconds(kStopDelay);

  stopWheels = true;
  if (Rigidbody* body = rb.get()) {
    body->SetVelocity(Vec3(0.f));
    body->SetAngularVelocity(Vec3(0.f));
    body->SetKinematic(true);
  }
  co_await WaitSeconds(kRewardDelay);

  if (AudioSource* s = tutuklanmaSes.get()) s->Play();
  if (Animation* a = tutuklandi.get()) a->Play("tutuklandi");
  const int hedefPara = eng.random().Range(kMinReward, kRewardEnd);
  // Credited and saved before anything is shown: leaving the scene now loses nothing.
  if (PersistentStore* store = eng.store()) {
    AddCoins(*store, hedefPara, /*save=*/true);
    reward_ = hedefPara;
  }
  StartSequence(ParaGostermeAnimasyonu(hedefPara));
  co_await WaitSeconds(kNoticeHold);

  if (Animation* a = tutuklandi.get()) a->Play("tutuklandiTers");
  co_await WaitSeconds(kRemoveDelay);

  if (SceneObject* root = anaObje.get()) eng.Destroy(root);
}

Sequence AICarController::ParaGostermeAnimasyonu(int hedefPara) {
  Text* label = kazanilanParaText.get();
  Ref<Text> text = label;
  return ArrestRewardCountUp(label ? &label->object() : nullptr,
                             [text](const std::string& s) {
                               if (Text* t = text.get()) t->SetText(s);
                             },
                             hedefPara);
}

void AICarController::Inspect(Inspection& out) const {
  out.Add("currentHealth", static_cast<double>(currentHealth_));
  out.Add("maxHealth", static_cast<double>(maxHealth));
  out.Add("currentWaypointIndex", static_cast<int64_t>(currentWaypointIndex_));
  out.Add("waypoints", static_cast<int64_t>(waypoints.size()));
  out.Add("stopWheels", stopWheels);
  out.Add("isDestroyed", isDestroyed_);
  out.Add("reward", static_cast<int64_t>(reward_));
}

}  // namespace pc
