#include "engine/vehicle/MotorbikeController.hpp"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/DriveInput.hpp"
#include "engine/vehicle/GroundRaycaster.hpp"

namespace pc {

MotorbikeController::MotorbikeController() {
  UseSteps(kFixedStep | kLateFrameStep);
}

MotorbikeController::~MotorbikeController() {
  Detach();
}

void MotorbikeController::OnStart() {
  started_ = true;
  body_ = object().Get<Rigidbody>();
  if (!body_) {
    log::Errorf("motorbike '{}' has no Rigidbody; it cannot be ridden", object().name());
    return;
  }
  if (settings.ride.wheels.size() != 2)
    settings.ride.wheels = MotorbikeSettings::TwoWheels(0.72f, -0.72f, 0.f);
  body_->SetMass(settings.ride.mass);
  body_->SetCenterOfMass(settings.ride.centerOfMass);
  SetRidden(ridden_);
  EnsureVehicle();
}

void MotorbikeController::OnEnable() {
  if (started_) Attach();
}

void MotorbikeController::OnDisable() {
  Detach();
}

void MotorbikeController::OnDestroy() {
  DropVehicle();
}

void MotorbikeController::DropVehicle() {
  Detach();
  vehicle_.reset();
  raycaster_.reset();
}

Rigidbody* MotorbikeController::LiveBody() {
  Rigidbody* body = body_.get();
  // Bullet's vehicle keeps the chassis it was built on: once that body is gone (or has
  // been rebuilt), the vehicle must leave the world before the world steps it again.
  if (vehicle_ && (!body || vehicle_->getRigidBody() != body->bulletBody())) DropVehicle();
  return body;
}

bool MotorbikeController::WorldAlive() const {
  return world_ && engine().service<PhysicsWorld>() == world_;
}

void MotorbikeController::ApplySettings() {
  Detach();
  vehicle_.reset();
  if (body_) {
    body_->SetMass(settings.ride.mass);
    body_->SetCenterOfMass(settings.ride.centerOfMass);
  }
  EnsureVehicle();
}

bool MotorbikeController::EnsureVehicle() {
  Rigidbody* body = LiveBody();
  if (vehicle_) {
    Attach();
    return true;
  }
  if (!body || !body->bulletBody()) return false;
  world_ = engine().service<PhysicsWorld>();
  if (!world_) return false;
  const CarSettings& r = settings.ride;
  btRigidBody* chassis = body->bulletBody();
  raycaster_ = std::make_unique<SolidGroundRaycaster>(world_->bulletWorld(), chassis);
  vehicle_ = BuildRaycastVehicle(r, chassis, raycaster_.get(), body->centerOfMass(),
                                 glm::length(world_->gravity()));
  Attach();
  return true;
}

void MotorbikeController::Attach() {
  if (attached_ || !vehicle_ || !WorldAlive() || !enabled()) return;
  world_->bulletWorld()->addAction(vehicle_.get());
  attached_ = true;
}

void MotorbikeController::Detach() {
  if (!attached_) return;
  if (WorldAlive()) world_->bulletWorld()->removeAction(vehicle_.get());
  attached_ = false;
}

float MotorbikeController::forwardSpeed() const {
  if (!body_) return 0.f;
  return glm::dot(body_->velocity(), object().forward());
}

float MotorbikeController::speedKmh() const {
  return forwardSpeed() * 3.6f;
}

float MotorbikeController::currentSpeed() const {
  return std::fabs(speedKmh());
}

float MotorbikeController::rollDegrees() const {
  const Vec3 up = object().up();
  const Vec3 right = object().right();
  return std::atan2(-right.y, up.y) * kRad2Deg;
}

int MotorbikeController::wheelsOnGround() const {
  if (!vehicle_) return 0;
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  return n;
}

void MotorbikeController::SetRidden(bool ridden) {
  ridden_ = ridden;
  if (ridden && body_ && body_->isKinematic()) {
    body_->SetKinematic(false);
    body_->WakeUp();
  }
}

void MotorbikeController::HoldUpright(float dt) {
  btRigidBody* rb = body_->bulletBody();
  const btMatrix3x3& basis = rb->getWorldTransform().getBasis();
  const btVector3 right = basis.getColumn(0), up = basis.getColumn(1), fwd = basis.getColumn(2);
  // Roll off the vertical, + to the right: the body's right side dips as it leans right.
  const float roll = std::atan2(-right.y(), up.y());
  const btVector3 w = rb->getAngularVelocity();
  const float rate = w.dot(fwd);
  // A positive turn about the forward axis tips the top to the left, so a lean to the
  // right is answered by a positive roll acceleration.
  const float accel = std::clamp(settings.uprightStiffness * roll - settings.uprightDamping * rate,
                                 -settings.uprightMaxAccel, settings.uprightMaxAccel);
  rb->setAngularVelocity(w + fwd * (accel * dt));
}

void MotorbikeController::OnFixedStep() {
  if (!EnsureVehicle() || !attached_ || body_->isKinematic()) return;  // a vehicle: a live body
  const CarSettings& r = settings.ride;
  const float dt = engine().time().fixedDeltaTime;
  if (!ridden_) {
    // Left standing: brakes on, and on the stand once it has settled, at rest on both wheels
    // and upright for half a second (a bike frozen while it still pitched on its springs
    // after the stop would stand sunk into them).
    constexpr float kAtRest = 0.15f;  // m/s and rad/s
    constexpr float kSettleSeconds = 0.5f;
    controls.handbrake = true;
    const bool still = glm::length(body_->velocity()) < kAtRest &&
                       glm::length(body_->angularVelocity()) < kAtRest && wheelsOnGround() == 2 &&
                       std::fabs(rollDegrees()) < 2.f;
    settled_ = still ? settled_ + dt : 0.f;
    if (settled_ >= kSettleSeconds) {
      body_->SetVelocity(Vec3(0.f));
      body_->SetAngularVelocity(Vec3(0.f));
      body_->SetKinematic(true);
      settled_ = 0.f;
      return;
    }
  }
  const float kmh = speedKmh();
  const float steer = std::clamp(controls.steer, -1.f, 1.f);
  const PedalOutput pedals = Pedals(r, controls, kmh, reversing_);
  reversing_ = pedals.reversing;
  if (pedals.force != 0.f || pedals.brakeImpulse > r.rollingBrake || steer != 0.f) body_->WakeUp();
  steerDegrees_ = SteerTowards(r, steer, kmh, steerDegrees_, dt);

  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    const WheelSettings& w = r.wheels[static_cast<std::size_t>(i)];
    vehicle_->applyEngineForce(w.driven ? pedals.force : 0.f, i);
    float b = pedals.brakeImpulse;
    if (controls.handbrake && w.handbrake) b = std::max(b, r.handbrakeForce);
    vehicle_->setBrake(b, i);
    vehicle_->setSteeringValue(w.steered ? glm::radians(steerDegrees_) : 0.f, i);
  }
  HoldUpright(dt);

  // The shown lean: what the turn asks at this speed, reached at a limited rate.
  const float share = std::clamp(std::fabs(kmh) / settings.fullLeanKmh, 0.f, 1.f);
  const float lock = std::max(r.maxSteerDegrees, 1e-3f);
  const float wanted =
      settings.maxLeanDegrees * std::clamp(steerDegrees_ / lock, -1.f, 1.f) * share;
  const float step = settings.leanRate * dt;
  leanDegrees_ += std::clamp(wanted - leanDegrees_, -step, step);
}

void MotorbikeController::OnLateFrame() {
  if (SceneObject* lean = leanVisual.get())
    lean->SetLocalRotation(AngleAxis(-leanDegrees_, Forward()));
  if (!vehicle_) return;
  const CarSettings& r = settings.ride;
  for (int i = 0; i < vehicle_->getNumWheels() && i < static_cast<int>(wheelVisuals.size()); ++i) {
    SceneObject* wheel = wheelVisuals[static_cast<std::size_t>(i)].get();
    if (!wheel) continue;
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    const WheelSettings& w = r.wheels[static_cast<std::size_t>(i)];
    const float travel =
        info.m_raycastInfo.m_isInContact ? info.m_raycastInfo.m_suspensionLength : r.suspensionRest;
    wheel->SetLocalPosition(w.connection - Up() * travel);
    const float steerDeg = w.steered ? steerDegrees_ : 0.f;
    wheel->SetLocalRotation(AngleAxis(steerDeg, Up()) *
                            AngleAxis(info.m_rotation * kRad2Deg, Right()));
  }
}

void MotorbikeController::Inspect(Inspection& out) const {
  out.Add("speedKmh", static_cast<double>(speedKmh()));
  out.Add("steerDegrees", static_cast<double>(steerDegrees_));
  out.Add("leanDegrees", static_cast<double>(leanDegrees_));
  out.Add("rollDegrees", static_cast<double>(rollDegrees()));
  out.Add("wheelsOnGround", static_cast<int64_t>(wheelsOnGround()));
  out.Add("reversing", reversing_);
  out.Add("ridden", ridden_);
  out.Add("throttle", static_cast<double>(controls.throttle));
  out.Add("brake", static_cast<double>(controls.brake));
  out.Add("steer", static_cast<double>(controls.steer));
}

}  // namespace pc
