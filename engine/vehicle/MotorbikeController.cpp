/*
 * Rides a two-wheeled raycast vehicle that would topple by itself, so each fixed step also
 * corrects its roll. The step turns the controls into forces through the shared pedal and steering
 * rules, then rights the body and updates a lean that is only shown. The late frame poses the lean
 * and wheel models from that state. A bike left without a rider brakes, settles and is frozen as a
 * kinematic body until SetRidden(true) frees it.
 */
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

namespace pc {

MotorbikeController::MotorbikeController() {
  UseSteps(kFixedStep | kLateFrameStep);
}

MotorbikeController::~MotorbikeController() = default;  // the rig leaves the world

void MotorbikeController::OnStart() {
  started_ = true;
  rig_.body = object().Get<Rigidbody>();
  if (!rig_.body) {
    log::Errorf("motorbike '{}' has no Rigidbody; it cannot be ridden", object().name());
    return;
  }
  // Any other count is replaced by the standard pair, since the parking test in OnFixedStep waits
  // for exactly two wheels on the ground.
  if (settings.ride.wheels.size() != 2)
    settings.ride.wheels = MotorbikeSettings::TwoWheels(0.72f, -0.72f, 0.f);
  rig_.body->SetMass(settings.ride.mass);
  rig_.body->SetCenterOfMass(settings.ride.centerOfMass);
  // A call made before the start could only store the flag, as there was no body yet; repeating it
  // frees a kinematic body if the bike is ridden.
  SetRidden(ridden_);
  rig_.Ensure(settings.ride);
}

void MotorbikeController::OnEnable() {
  // Before OnStart the body has not been looked up, so the first attachment is left to that
  // method.
  if (started_) rig_.Attach();
}

void MotorbikeController::OnDisable() {
  rig_.Detach();
}

void MotorbikeController::OnDestroy() {
  rig_.Drop();
}

void MotorbikeController::ApplySettings() {
  // Wheel positions are worked out from the centre of mass when a vehicle is built, so the old one
  // goes before the body changes. The wheel count is not checked again here: the list must still
  // hold two.
  rig_.Drop();
  if (rig_.body) {
    rig_.body->SetMass(settings.ride.mass);
    rig_.body->SetCenterOfMass(settings.ride.centerOfMass);
  }
  rig_.Ensure(settings.ride);
}

float MotorbikeController::forwardSpeed() const {
  if (!rig_.body) return 0.f;
  return glm::dot(rig_.body->velocity(), object().forward());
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
  // Leaning 10 degrees right gives right.y of about -0.17 and up.y of about 0.98, hence +10.
  return std::atan2(-right.y, up.y) * kRad2Deg;
}

int MotorbikeController::wheelsOnGround() const {
  return rig_.WheelsOnGround();
}

void MotorbikeController::SetRidden(bool ridden) {
  ridden_ = ridden;
  // Only the ridden case acts at once. Clearing the flag leaves the body moving, and OnFixedStep
  // freezes it after it has settled.
  if (ridden && rig_.body && rig_.body->isKinematic()) {
    rig_.body->SetKinematic(false);
    rig_.body->WakeUp();
  }
}

// A damped spring on the roll axis, applied straight to the angular velocity so that pitch and yaw
// are left alone. It needs a live body, which OnFixedStep has checked before calling.
void MotorbikeController::HoldUpright(float dt) {
  btRigidBody* rb = rig_.body->bulletBody();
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
  // The order matters: a failed Ensure returns before the body is dereferenced. A frozen bike
  // stops here too, so controls cannot move it.
  if (!rig_.Ensure(settings.ride) || !rig_.attached() || rig_.body->isKinematic())
    return;  // a vehicle: a live body
  btRaycastVehicle* vehicle = rig_.vehicle();
  const CarSettings& r = settings.ride;
  const float dt = engine().time().fixedDeltaTime;
  if (!ridden_) {
    // Left standing: brakes on, and on the stand once it has settled, at rest on both wheels
    // and upright for half a second (a bike frozen while it still pitched on its springs
    // after the stop would stand sunk into them).
    constexpr float kAtRest = 0.15f;  // m/s and rad/s
    constexpr float kSettleSeconds = 0.5f;
    // Written into the shared controls, so it stays set until whoever rides next writes the field.
    controls.handbrake = true;
    const bool still = glm::length(rig_.body->velocity()) < kAtRest &&
                       glm::length(rig_.body->angularVelocity()) < kAtRest &&
                       wheelsOnGround() == 2 && std::fabs(rollDegrees()) < 2.f;
    // One unsettled step restarts the count; with 0.02 s steps it takes about 25 quiet ones in a
    // row.
    settled_ = still ? settled_ + dt : 0.f;
    if (settled_ >= kSettleSeconds) {
      rig_.body->SetVelocity(Vec3(0.f));
      rig_.body->SetAngularVelocity(Vec3(0.f));
      rig_.body->SetKinematic(true);
      settled_ = 0.f;
      return;
    }
  }
  const float kmh = speedKmh();
  const float steer = std::clamp(controls.steer, -1.f, 1.f);
  const PedalOutput pedals = Pedals(r, controls, kmh, reversing_);
  reversing_ = pedals.reversing;
  // Coasting yields exactly rollingBrake, hence the strict comparison: an idle bike may fall
  // asleep, while real input wakes it.
  if (pedals.force != 0.f || pedals.brakeImpulse > r.rollingBrake || steer != 0.f)
    rig_.body->WakeUp();
  steerDegrees_ = SteerTowards(r, steer, kmh, steerDegrees_, dt);

  for (int i = 0; i < vehicle->getNumWheels(); ++i) {
    // The vehicle's wheels and this list share their indices, so a changed list needs
    // ApplySettings() before the next step.
    const WheelSettings& w = r.wheels[static_cast<std::size_t>(i)];
    vehicle->applyEngineForce(w.driven ? pedals.force : 0.f, i);
    float b = pedals.brakeImpulse;
    // The stronger brake counts, not the sum, so the handbrake never weakens a hard pedal.
    if (controls.handbrake && w.handbrake) b = std::max(b, r.handbrakeForce);
    vehicle->setBrake(b, i);
    vehicle->setSteeringValue(w.steered ? glm::radians(steerDegrees_) : 0.f, i);
  }
  HoldUpright(dt);

  // The shown lean: what the turn asks at this speed, reached at a limited rate.
  const float share = std::clamp(std::fabs(kmh) / settings.fullLeanKmh, 0.f, 1.f);
  // Keeps the division below defined when maxSteerDegrees is 0.
  const float lock = std::max(r.maxSteerDegrees, 1e-3f);
  // Steering at half the lock and riding at half of fullLeanKmh asks for a quarter of
  // maxLeanDegrees.
  const float wanted =
      settings.maxLeanDegrees * std::clamp(steerDegrees_ / lock, -1.f, 1.f) * share;
  const float step = settings.leanRate * dt;
  leanDegrees_ += std::clamp(wanted - leanDegrees_, -step, step);
}

void MotorbikeController::OnLateFrame() {
  // The lean is positive to the right, but a positive turn about the forward axis tips left, hence
  // the minus sign.
  if (SceneObject* lean = leanVisual.get())
    lean->SetLocalRotation(AngleAxis(-leanDegrees_, Forward()));
  rig_.LiveBody();  // a vehicle on a body that is gone is dropped
  const btRaycastVehicle* vehicle = rig_.vehicle();
  if (!vehicle) return;
  const CarSettings& r = settings.ride;
  // Fewer models than wheels is allowed; the remaining wheels are simply not shown.
  for (int i = 0; i < vehicle->getNumWheels() && i < static_cast<int>(wheelVisuals.size()); ++i) {
    SceneObject* wheel = wheelVisuals[static_cast<std::size_t>(i)].get();
    if (!wheel) continue;
    const btWheelInfo& info = vehicle->getWheelInfo(i);
    const WheelSettings& w = r.wheels[static_cast<std::size_t>(i)];
    // A wheel in the air hangs at the spring's rest length.
    const float travel =
        info.m_raycastInfo.m_isInContact ? info.m_raycastInfo.m_suspensionLength : r.suspensionRest;
    wheel->SetLocalPosition(w.connection - Up() * travel);
    const float steerDeg = w.steered ? steerDegrees_ : 0.f;
    // The spin about the axle applies first and the steering second, so the axle turns with the
    // steered wheel.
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
