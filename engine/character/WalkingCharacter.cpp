#include "engine/character/WalkingCharacter.hpp"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

#include "engine/character/WalkBindings.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace pc {

WalkingCharacter::WalkingCharacter(const WalkSettings& s) : settings(s) {
  UseSteps(kFixedStep);
}

WalkingCharacter& WalkingCharacter::AddTo(SceneObject& o, const WalkSettings& s) {
  Rigidbody& body = o.Add<Rigidbody>(s.mass);
  body.SetConstraints(kFreezeRotation);
  body.SetInterpolation(Interpolation::Interpolate);
  // The capsule touches only walls and what it bumps into (the probe keeps it off the
  // ground), and it must slide along a wall rather than stick to it.
  if (btRigidBody* bt = body.bulletBody()) {
    bt->setFriction(0.f);
    bt->setRollingFriction(0.f);
  }
  const float capsule = std::max(s.height - s.stepHeight, 2.f * s.radius);
  o.Add<CapsuleCollider>(s.radius, capsule, Vec3(0.f, s.stepHeight + capsule * 0.5f, 0.f));
  return o.Add<WalkingCharacter>(s);
}

float WalkingCharacter::heading() const {
  return Placed() ? Yaw(object().forward()) : heading_;
}

Vec3 WalkingCharacter::facing() const {
  const float h = heading() * kDeg2Rad;
  return {std::sin(h), 0.f, std::cos(h)};
}

bool WalkingCharacter::Placed() const {
  // The body itself never turns, so any turn of the object is a placement; the margin is
  // above the rounding of the pose written back from the simulation.
  return Angle(object().rotation(), placedRotation_) > 0.5f;
}

Vec3 WalkingCharacter::velocity() const {
  return body_ ? body_->velocity() : Vec3(0.f);
}

void WalkingCharacter::SetHeading(float degrees) {
  heading_ = Repeat(degrees, 360.f);
  ApplyHeading();
}

void WalkingCharacter::OnCreate() {
  body_ = object().Get<Rigidbody>();
  if (!body_)
    log::Warningf("WalkingCharacter on '{}' has no Rigidbody; it stands still", object().name());
}

void WalkingCharacter::OnEnable() {
  // Switched on (at the start, or placed beside the car): at rest, whatever the body
  // carried when it was switched off.
  if (body_) body_->SetVelocity(Vec3(0.f));
  AdoptObjectHeading();
  grounded_ = false;
  jumpLock_ = 0.f;
  jumpWasHeld_ = controls.jump;  // a jump held while switched off does not fire on return
}

void WalkingCharacter::OnStart() {
  world_ = engine().service<PhysicsWorld>();
  if (!useControlMap) return;
  if (ControlMap* map = engine().service<ControlMap>()) {
    AddWalkingBindings(*map);
    moveX_ = map->Declare("moveX");
    moveY_ = map->Declare("moveY");
    run_ = map->Declare("run");
    jump_ = map->Declare("jump");
    map_ = map;
  }
}

void WalkingCharacter::ReadControlMap() {
  controls.moveX = map_->Value(moveX_);
  controls.moveY = map_->Value(moveY_);
  controls.run = map_->Held(run_);
  controls.jump = map_->Held(jump_);
}

Vec3 WalkingCharacter::WishVelocity() const {
  Vec2 stick(controls.moveX, controls.moveY);
  if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) return Vec3(0.f);
  float amount = glm::length(stick);
  if (amount < settings.deadZone) return Vec3(0.f);
  if (amount > 1.f) {
    stick /= amount;
    amount = 1.f;
  }
  const float yaw = view ? Yaw(view->forward()) * kDeg2Rad : 0.f;
  const Vec3 forward(std::sin(yaw), 0.f, std::cos(yaw));
  const Vec3 right(std::cos(yaw), 0.f, -std::sin(yaw));
  const Vec3 direction = glm::normalize(right * stick.x + forward * stick.y);
  const float top = controls.run ? settings.runSpeed : settings.walkSpeed;
  return direction * (top * amount);
}

WalkingCharacter::Ground WalkingCharacter::Probe() const {
  Ground g;
  // From inside the capsule's lower cap, above the tallest step it may climb, down past
  // the feet by the snap distance.
  const float above = settings.stepHeight + settings.radius;
  const Vec3 origin = object().position() + Vec3(0.f, above, 0.f);
  for (const RaycastHit& hit : world_->RaycastAll(origin, Down(), above + settings.groundSnap)) {
    if (hit.body && hit.body.get() == body_.get()) continue;  // its own capsule
    g.found = true;
    g.height = hit.point.y;
    g.normal = hit.normal;
    break;
  }
  return g;
}

void WalkingCharacter::OnFixedStep() {
  if (!body_ || !world_ || !body_->inSimulation() || body_->isKinematic()) return;
  const float dt = engine().time().deltaTime;
  if (dt <= 0.f) return;
  if (Placed()) AdoptObjectHeading();
  if (map_ && useControlMap) ReadControlMap();

  const Vec3 v = body_->velocity();
  planarSpeed_ = std::hypot(v.x, v.z);
  const Vec3 wish = WishVelocity();
  running_ = controls.run && glm::length(wish) > settings.walkSpeed;
  jumpLock_ = std::max(0.f, jumpLock_ - dt);

  // On the ground: within the snap distance below the feet while walking on it, or no
  // more than a few centimetres when coming down from the air.
  const Ground ground = Probe();
  const float gap = object().position().y - ground.height;  // feet above the ground
  const float reach = grounded_ ? settings.groundSnap : 0.05f;
  grounded_ = ground.found && jumpLock_ <= 0.f && gap <= reach &&
              ground.normal.y >= std::cos(settings.maxSlope * kDeg2Rad);

  const float accel = settings.acceleration * (grounded_ ? 1.f : settings.airControl);
  const Vec3 planar = MoveTowards(Vec3(v.x, 0.f, v.z), wish, accel * dt);
  float vy = v.y;
  if (grounded_) {
    // Bullet adds gravity before it moves the body: ask for the settling speed plus what
    // gravity will take away, so that the feet end on the ground rather than below it.
    const float settle =
        Clamp(-gap / settings.settleTime, -settings.maxSettleSpeed, settings.maxSettleSpeed);
    vy = settle - world_->gravity().y * dt;
    const bool jumpPressed = controls.jump && !jumpWasHeld_;
    if (jumpPressed) {
      vy = settings.jumpSpeed;
      jumpLock_ = 0.2f;
      grounded_ = false;
    }
  }
  jumpWasHeld_ = controls.jump;
  body_->SetVelocity(planar + Vec3(0.f, vy, 0.f));

  if (glm::length(wish) > 0.01f) {
    heading_ = Repeat(MoveTowardsAngle(heading_, Yaw(wish), settings.turnSpeed * dt), 360.f);
    ApplyHeading();
  }
}

void WalkingCharacter::ApplyHeading() {
  if (!model) return;
  const SceneObject* parent = model->parent();
  const Quat parentRotation = parent ? parent->rotation() : QuatIdentity();
  model->SetLocalRotation(glm::inverse(parentRotation) * AngleAxis(heading_, Up()));
}

void WalkingCharacter::AdoptObjectHeading() {
  placedRotation_ = object().rotation();
  heading_ = Yaw(object().forward());
  ApplyHeading();
}

void WalkingCharacter::Inspect(Inspection& out) const {
  out.Add("grounded", grounded_);
  out.Add("running", running_);
  out.Add("speed", static_cast<double>(planarSpeed_));
  out.Add("heading", static_cast<double>(heading_));
}

}  // namespace pc
