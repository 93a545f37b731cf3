#include "game/dispatch/vehicles/AICarController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Slider.hpp"
#include "game/core/Tags.hpp"
#include "game/core/WheelSpin.hpp"
#include "game/dispatch/vehicles/VehicleRay.hpp"

namespace pc {

namespace {
constexpr float kTiny = 0.00001f;
constexpr float kBuildingRayHeight = 1.f;  // m above the vehicle's origin: over kerbs and props
constexpr const char* kBuildingTag = tags::kBina;
constexpr const char* kPlayerTag = tags::kPlayer;
}  // namespace

AICarController::AICarController() {
  UseSteps(kFrameStep | kFixedStep);
}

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
  // An index outside the route (the list was shortened) or a destroyed waypoint: no target,
  // and the car stands.
  if (!route_.Target() || stopWheels) return;
  route_.AdvanceIfReached(object().position());
  MoveCar();
}

void AICarController::MoveCar() {
  const SceneObject* wp = route_.Target();
  Rigidbody* body = rb.get();
  if (!wp || !body || stopWheels) return;
  const float dt = engine().time().fixedDeltaTime;
  const Vec3 position = object().position();
  const Vec3 offset = wp->position() - position;
  const float distance = glm::length(offset);
  const Vec3 u = distance > kTiny ? offset / distance : Vec3(0.f);
  // Full speed at once, straight at the waypoint: it may pass it by a step and come back.
  if (distance > kTiny) body->MoveRotation(route_.TurnTowards(object().rotation(), u, dt));
  body->MovePosition(position + u * maxSpeed * dt);
}

void AICarController::UpdateWheelPositions() {
  if (stopWheels) return;
  SpinWheels({&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel},
             360.f * kWheelTurnsPerSecond * engine().time().fixedDeltaTime);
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
  const Vec3 d = Flatten(player->position() - bar.position());
  if (glm::dot(d, d) > 0.001f) bar.SetRotation(LookRotation(d));
}

// --- Ramming and arrest ----------------------------------------------------------------

void AICarController::OnContact(const ContactEvent& e) {
  const SceneObject* other = e.other.get();
  if (!other || !other->CompareTag(kPlayerTag)) return;
  const float damage = engine().random().Range(kMinDamage, kMaxDamage);
  currentHealth_ = Clamp(currentHealth_ - damage, 0.f, maxHealth);
  if (currentHealth_ == 0.f && !arrest_.begun()) {
    // Caught: no new call may remove it while the arrest runs.
    if (SceneObject* mark = onTheRun_.get()) mark->SetActive(false);
    CarStopAndTrigger();
  }
}

void AICarController::CarStopAndTrigger() {
  Engine& eng = engine();
  if (SceneObject* o = slider.get()) eng.Destroy(o);
  if (SceneObject* o = Target.get()) eng.Destroy(o);
  // The stop step runs inside this component's own sequence, which ends with it.
  arrest_.Begin(*this, kArrest, {tutuklandi, tutuklanmaSes, kazanilanParaText, anaObje},
                [this] { StopDead(); });
}

void AICarController::StopDead() {
  stopWheels = true;
  // A vehicle driven on the navigation mesh (a fleeing driver) stops with it: out of the
  // crowd, its agent neither moves it nor takes a new destination.
  if (NavAgent* agent = object().Get<NavAgent>()) agent->SetEnabled(false);
  if (Rigidbody* body = rb.get()) {
    body->SetVelocity(Vec3(0.f));
    body->SetAngularVelocity(Vec3(0.f));
    body->SetKinematic(true);
  }
}

void AICarController::Inspect(Inspection& out) const {
  out.Add("currentHealth", static_cast<double>(currentHealth_));
  out.Add("maxHealth", static_cast<double>(maxHealth));
  out.Add("currentWaypointIndex", static_cast<int64_t>(route_.current));
  out.Add("waypoints", static_cast<int64_t>(waypoints.size()));
  out.Add("stopWheels", stopWheels);
  out.Add("isDestroyed", arrest_.begun());
  out.Add("reward", static_cast<int64_t>(arrest_.reward()));
}

}  // namespace pc
