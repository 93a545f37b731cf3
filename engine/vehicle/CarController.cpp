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
#include "engine/vehicle/GroundRaycaster.hpp"

namespace pc {

CarController::CarController() {
  UseSteps(kFixedStep | kLateFrameStep);
}

CarController::~CarController() {
  Detach();
}

void CarController::OnStart() {
  started_ = true;
  body_ = object().Get<Rigidbody>();
  Rigidbody* body = body_.get();
  if (!body) {
    log::Errorf("car '{}' has no Rigidbody; it cannot drive", object().name());
    return;
  }
  if (settings.wheels.empty()) settings.wheels = CarSettings::FourWheels(0.8f, 1.3f, -1.3f, 0.f);
  body->SetMass(settings.mass);
  body->SetCenterOfMass(settings.centerOfMass);
  EnsureVehicle();
}

void CarController::OnEnable() {
  if (started_) Attach();
}

void CarController::OnDisable() {
  Detach();
}

void CarController::OnDestroy() {
  DropVehicle();
}

void CarController::DropVehicle() {
  Detach();
  vehicle_.reset();
  raycaster_.reset();
}

Rigidbody* CarController::LiveBody() {
  Rigidbody* body = body_.get();
  // Bullet's vehicle keeps the chassis it was built on: once that body is gone (or has
  // been rebuilt), the vehicle must leave the world before the world steps it again.
  if (vehicle_ && (!body || vehicle_->getRigidBody() != body->bulletBody())) DropVehicle();
  return body;
}

bool CarController::WorldAlive() const {
  return world_ && engine().service<PhysicsWorld>() == world_;
}

void CarController::ApplySettings() {
  Detach();
  vehicle_.reset();
  if (Rigidbody* body = body_.get()) {
    body->SetMass(settings.mass);
    body->SetCenterOfMass(settings.centerOfMass);
  }
  EnsureVehicle();
}

bool CarController::EnsureVehicle() {
  Rigidbody* body = LiveBody();
  if (vehicle_) {
    Attach();
    return true;
  }
  if (!body || !body->bulletBody()) return false;
  world_ = engine().service<PhysicsWorld>();
  if (!world_) return false;
  btRigidBody* chassis = body->bulletBody();
  raycaster_ = std::make_unique<SolidGroundRaycaster>(world_->bulletWorld(), chassis);
  // Bullet's chassis frame sits at the centre of mass; wheels are given from the object.
  vehicle_ = BuildRaycastVehicle(settings, chassis, raycaster_.get(), body->centerOfMass(),
                                 glm::length(world_->gravity()));
  Attach();
  return true;
}

void CarController::Attach() {
  if (attached_ || !LiveBody() || !vehicle_ || !WorldAlive() || !enabled()) return;
  world_->bulletWorld()->addAction(vehicle_.get());
  attached_ = true;
}

void CarController::Detach() {
  if (!attached_) return;
  if (WorldAlive()) world_->bulletWorld()->removeAction(vehicle_.get());
  attached_ = false;
}

float CarController::speedKmh() const {
  return vehicle_ && body_ ? vehicle_->getCurrentSpeedKmHour() : 0.f;
}

float CarController::forwardSpeed() const {
  const Rigidbody* body = body_.get();
  if (!body) return 0.f;
  return glm::dot(body->velocity(), object().forward());
}

int CarController::wheelsOnGround() const {
  if (!vehicle_ || !body_) return 0;
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  return n;
}

void CarController::OnFixedStep() {
  if (!EnsureVehicle() || !attached_) return;
  Rigidbody& body = *body_;  // EnsureVehicle holds a vehicle only on a live body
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
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    const WheelSettings& w = settings.wheels[static_cast<std::size_t>(i)];
    vehicle_->applyEngineForce(w.driven && driven > 0 ? force / static_cast<float>(driven) : 0.f,
                               i);
    float b = brakeImpulse;
    if (controls.handbrake && w.handbrake) b = std::max(b, settings.handbrakeForce);
    vehicle_->setBrake(b, i);
    vehicle_->setSteeringValue(w.steered ? glm::radians(steerDegrees_) : 0.f, i);
  }
}

void CarController::OnLateFrame() {
  const Rigidbody* body = LiveBody();
  if (!vehicle_ || !body || wheelVisuals.empty()) return;
  // Wheels are placed against the body as it is shown, which with interpolation trails the
  // simulation by up to a step: taken in the simulated chassis frame and put back in the
  // shown one, they stay on the body at any speed.
  const btTransform chassisInv = vehicle_->getChassisWorldTransform().inverse();
  const Vec3 com = body->centerOfMass();
  const Vec3 shownAt = object().position();
  const Quat shownRot = object().rotation();
  for (int i = 0; i < vehicle_->getNumWheels() && i < static_cast<int>(wheelVisuals.size()); ++i) {
    SceneObject* wheel = wheelVisuals[static_cast<std::size_t>(i)].get();
    if (!wheel) continue;
    // Bullet's wheel update also clears the wheel's ground contact until the next step;
    // keep it, so that wheelsOnGround() reads the same between steps.
    btWheelInfo& info = vehicle_->getWheelInfo(i);
    const bool inContact = info.m_raycastInfo.m_isInContact;
    vehicle_->updateWheelTransform(i, true);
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
  out.Add("throttle", static_cast<double>(controls.throttle));
  out.Add("brake", static_cast<double>(controls.brake));
  out.Add("steer", static_cast<double>(controls.steer));
}

}  // namespace pc
