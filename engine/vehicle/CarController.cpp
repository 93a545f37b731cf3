#include "engine/vehicle/CarController.hpp"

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

CarController::CarController() {
  UseSteps(kFixedStep | kLateFrameStep);
}

CarController::~CarController() = default;  // the rig leaves the world

void CarController::OnStart() {
  started_ = true;
  rig_.body = object().Get<Rigidbody>();
  Rigidbody* body = rig_.body.get();
  if (!body) {
    log::Errorf("car '{}' has no Rigidbody; it cannot drive", object().name());
    return;
  }
  if (settings.wheels.empty()) settings.wheels = CarSettings::FourWheels(0.8f, 1.3f, -1.3f, 0.f);
  body->SetMass(settings.mass);
  body->SetCenterOfMass(settings.centerOfMass);
  rig_.Ensure(settings);
}

void CarController::OnEnable() {
  if (started_) rig_.Attach();
}

void CarController::OnDisable() {
  rig_.Detach();
}

void CarController::OnDestroy() {
  rig_.Drop();
}

void CarController::ApplySettings() {
  rig_.Drop();
  if (Rigidbody* body = rig_.body.get()) {
    body->SetMass(settings.mass);
    body->SetCenterOfMass(settings.centerOfMass);
  }
  rig_.Ensure(settings);
}

float CarController::speedKmh() const {
  const btRaycastVehicle* vehicle = rig_.vehicle();
  return vehicle && rig_.body ? vehicle->getCurrentSpeedKmHour() : 0.f;
}

float CarController::forwardSpeed() const {
  const Rigidbody* body = rig_.body.get();
  if (!body) return 0.f;
  return glm::dot(body->velocity(), object().forward());
}

int CarController::wheelsOnGround() const {
  return rig_.WheelsOnGround();
}

void CarController::OnFixedStep() {
  if (!rig_.Ensure(settings) || !rig_.attached()) return;
  Rigidbody& body = *rig_.body;  // the rig holds a vehicle only on a live body
  btRaycastVehicle* vehicle = rig_.vehicle();
  if (body.isKinematic()) return;
  const float dt = engine().time().fixedDeltaTime;
  const float kmh = forwardSpeed() * 3.6f;
  const float steer = std::clamp(controls.steer, -1.f, 1.f);
  const PedalOutput pedals = Pedals(settings, controls, kmh, reversing_);
  reversing_ = pedals.reversing;
  const float force = pedals.force, brakeImpulse = pedals.brakeImpulse;
  if (force != 0.f || brakeImpulse > settings.rollingBrake || steer != 0.f) body.WakeUp();
  steerDegrees_ = SteerTowards(settings, steer, kmh, steerDegrees_, dt);

  int driven = 0;
  for (const WheelSettings& w : settings.wheels) driven += w.driven ? 1 : 0;
  for (int i = 0; i < vehicle->getNumWheels(); ++i) {
    const WheelSettings& w = settings.wheels[static_cast<std::size_t>(i)];
    vehicle->applyEngineForce(w.driven && driven > 0 ? force / static_cast<float>(driven) : 0.f, i);
    float b = brakeImpulse;
    if (controls.handbrake && w.handbrake) b = std::max(b, settings.handbrakeForce);
    vehicle->setBrake(b, i);
    vehicle->setSteeringValue(w.steered ? glm::radians(steerDegrees_) : 0.f, i);
  }
}

void CarController::OnLateFrame() {
  const Rigidbody* body = rig_.LiveBody();
  btRaycastVehicle* vehicle = rig_.vehicle();
  // A resting car's body and wheels have not moved since they were last posed.
  if (!vehicle || !body || wheelVisuals.empty() || rig_.resting()) return;
  // Wheels are placed against the body as it is shown, which with interpolation trails the
  // simulation by up to a step: taken in the simulated chassis frame and put back in the
  // shown one, they stay on the body at any speed.
  const btTransform chassisInv = vehicle->getChassisWorldTransform().inverse();
  const Vec3 com = body->centerOfMass();
  const Vec3 shownAt = object().position();
  const Quat shownRot = object().rotation();
  for (int i = 0; i < vehicle->getNumWheels() && i < static_cast<int>(wheelVisuals.size()); ++i) {
    SceneObject* wheel = wheelVisuals[static_cast<std::size_t>(i)].get();
    if (!wheel) continue;
    // Bullet's wheel update also clears the wheel's ground contact until the next step;
    // keep it, so that wheelsOnGround() reads the same between steps.
    btWheelInfo& info = vehicle->getWheelInfo(i);
    const bool inContact = info.m_raycastInfo.m_isInContact;
    vehicle->updateWheelTransform(i, true);
    info.m_raycastInfo.m_isInContact = inContact;
    const btTransform local = chassisInv * info.m_worldTransform;
    wheel->SetPositionAndRotation(shownAt + shownRot * (com + FromBt(local.getOrigin())),
                                  shownRot * FromBt(local.getRotation()));
  }
}

void CarController::Inspect(Inspection& out) const {
  out.Add("speedKmh", static_cast<double>(speedKmh()));
  out.Add("steerDegrees", static_cast<double>(steerDegrees_));
  out.Add("wheelsOnGround", static_cast<int64_t>(wheelsOnGround()));
  out.Add("reversing", reversing_);
  out.Add("resting", resting());
  out.Add("throttle", static_cast<double>(controls.throttle));
  out.Add("brake", static_cast<double>(controls.brake));
  out.Add("steer", static_cast<double>(controls.steer));
  // The tuning it drives with (what content and the garage's upgrades made of it).
  out.Add("engineForce", static_cast<double>(settings.engineForce));
  out.Add("brakeForce", static_cast<double>(settings.brakeForce));
  out.Add("maxSpeedKmh", static_cast<double>(settings.maxSpeedKmh));
  out.Add("steerRate", static_cast<double>(settings.steerRate));
  out.Add("frictionSlip", static_cast<double>(settings.frictionSlip));
}

}  // namespace pc
