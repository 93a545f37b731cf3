/*
 * Places a camera behind a moving car once per late frame, easing height, heading and field of
 * view towards values worked out from the car's pose and its body's speed. Start-up loads stored
 * settings over the scene's, picks the target, then starts a sequence that fetches the target's
 * body. The late frame reads those references and returns early while body or target is missing.
 * The setters write the same distance, height and field-of-view members the late frame reads, so a
 * change takes effect without further calls.
 */
#include "game/vehicle/SmoothFollow.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Sequence.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/core/Keys.hpp"

namespace pc {
namespace {

constexpr float kMphPerMetrePerSecond = 2.23694f;
constexpr float kFovMphPerDegree = 15.f;             // a degree wider per 15 mph
constexpr float kFullTurnDampingSpeed = 40.f / 3.f;  // m/s at which the turn damping is whole
constexpr float kTurnDamping = 3.f;                  // 1/s at and above that speed
// Not scaled by frame time: after n frames 0.9^n of the gap is left, about a tenth after 22
// frames.
constexpr float kGlideShare = 0.1f;                  // of the way to `git`, per frame

// A handler's number; NaN (so ignored) for text or nothing.
float Number(const HandlerArg& a) {
  if (const float* f = std::get_if<float>(&a)) return *f;
  if (const int* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  return std::numeric_limits<float>::quiet_NaN();
}

// Holds a Ref, not a plain pointer, because the component may be gone when the sequence resumes.
Sequence TakeBody(Ref<SmoothFollow> self) {
  co_await EndOfFrame();
  SmoothFollow* f = self.get();
  if (!f) co_return;
  if (SceneObject* t = f->target.get()) f->carRigidBody = t->Get<Rigidbody>();
}

}  // namespace

// From 350 to 10 the difference is -340, which becomes 20; from 10 to 350 it is 340, which becomes
// -20. An exact half turn comes out as +180.
float ShortestTurn(float current, float wanted) {
  float d = std::fmod(wanted - current, 360.f);
  if (d < 0.f) d += 360.f;
  if (d > 180.f) d -= 360.f;
  return d;
}

SmoothFollow::SmoothFollow() {
  UseSteps(kLateFrameStep);
  Handler("SetDistance", [this](const HandlerArg& a) { SetDistance(Number(a)); });
  Handler("SetHeight", [this](const HandlerArg& a) { SetHeight(Number(a)); });
  Handler("SetFov", [this](const HandlerArg& a) { SetFov(Number(a)); });
}

namespace {
// A finite value within [lo, hi]; anything else (NaN from a damaged save) is `fallback`.
float Within(float v, float lo, float hi, float fallback) {
  // The finite test comes first because clamp would let NaN through; an infinity also gives the
  // fallback, not the nearer limit.
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}
}  // namespace

void SmoothFollow::SetDistance(float metres) {
  distance = Within(metres, kMinDistance, kMaxDistance, distance);
  if (PersistentStore* store = engine().store()) store->SetFloat(keys::kFollowDistance, distance);
}

void SmoothFollow::SetHeight(float metres) {
  height = Within(metres, kMinHeight, kMaxHeight, height);
  if (PersistentStore* store = engine().store()) store->SetFloat(keys::kFollowHeight, height);
}

void SmoothFollow::SetFov(float degrees) {
  minFov = Within(degrees, kMinBaseFov, kMaxBaseFov, minFov);
  maxFov = minFov + kFovWidening;
  if (PersistentStore* store = engine().store()) store->SetFloat(keys::kFollowFov, minFov);
}

float SmoothFollow::SettledFov(float mph) const {
  // With minFov 60 and maxFov 74, 150 mph gives 70 and anything from 210 mph gives 74. The inner
  // max keeps the upper bound from falling below the lower, which clamp does not allow.
  return std::clamp(minFov + std::fabs(mph / kFovMphPerDegree), minFov, std::max(minFov, maxFov));
}

void SmoothFollow::OnStart() {
  if (const PersistentStore* store = engine().store()) {
    if (store->HasKey(keys::kFollowDistance))
      distance =
          Within(store->GetFloat(keys::kFollowDistance), kMinDistance, kMaxDistance, distance);
    if (store->HasKey(keys::kFollowHeight))
      height = Within(store->GetFloat(keys::kFollowHeight), kMinHeight, kMaxHeight, height);
    if (store->HasKey(keys::kFollowFov)) {
      minFov = Within(store->GetFloat(keys::kFollowFov), kMinBaseFov, kMaxBaseFov, minFov);
      maxFov = minFov + kFovWidening;
    }
    const int n = store->GetInt(keys::kWhichCar, 0);
    // The stored number counts from 0 and the object names from 1, so 0 finds PoliceCar1.
    if (n >= 0 && n < kCarCount)
      if (SceneObject* car = engine().Find("Cars/test/PoliceCar" + std::to_string(n + 1)))
        target = car;
  }
  currentCamera = object().Get<Camera>();
  // Started after the target is settled, so the body belongs to the car chosen above.
  StartSequence(TakeBody(Ref<SmoothFollow>(this)));
}

void SmoothFollow::OnLateFrame() {
  SceneObject& self = object();
  const float dt = engine().time().deltaTime;
  if (hareket)
    if (const SceneObject* g = git.get())
      self.SetPosition(self.position() + (g->position() - self.position()) * kGlideShare);
  // Look-at mode ends the frame here, so speed and field of view keep their last values. Glide
  // mode alone does not return: the follow code below then starts from the glided position.
  if (ok) {
    if (const SceneObject* look = BurayaBak.get()) {
      const Vec3 towards = look->position() - self.position();
      // A direction of almost no length has no heading, so the old rotation stays.
      if (glm::length(towards) > 1e-5f) self.SetRotation(LookRotation(towards, Up()));
    }
    return;
  }
  const Rigidbody* body = carRigidBody.get();
  const SceneObject* car = target.get();
  if (!body || !car) return;

  const float metresPerSecond = glm::length(body->velocity());
  speed = metresPerSecond * kMphPerMetrePerSecond;
  if (Camera* cam = currentCamera.get()) {
    const float f = cam->fieldOfView;
    const float wantedFov = minFov + std::fabs(speed / kFovMphPerDegree);
    // The share is capped at 1 so that a long frame lands on the wanted value instead of
    // overshooting; at speedDamp 30 that happens from 1/30 s upwards.
    cam->fieldOfView =
        std::clamp(f + (wantedFov - f) * Clamp01(dt * speedDamp), minFov, std::max(minFov, maxFov));
  }

  const float wantedAngle = Yaw(car->forward());
  // Only the heading turns the offset, so the car's pitch and roll do not swing the aim point.
  const Vec3 aim = car->position() + AngleAxis(wantedAngle, Up()) * offset;
  float currentAngle = Yaw(self.forward());
  const float currentHeight = self.position().y;

  // At 20/3 m/s, half the full-damping speed, this gives 1.5, and a 1/60 s frame closes 2.5% of
  // the angle; at rest it gives 0.
  rotationDamping = kTurnDamping * std::min(metresPerSecond / kFullTurnDampingSpeed, 1.f);
  currentAngle += ShortestTurn(currentAngle, wantedAngle) * Clamp01(rotationDamping * dt);

  const float a = currentAngle * kDeg2Rad;
  // Angle 0 looks along +z, so the eye sits at aim.z - distance. This step is level; the next line
  // replaces y with the damped height.
  Vec3 eye = aim - Vec3(std::sin(a), 0.f, std::cos(a)) * distance;
  eye.y = currentHeight + ((aim.y + height) - currentHeight) * Clamp01(heightDamping * dt);
  self.SetPosition(eye);
  const Vec3 towards = aim - eye;
  if (glm::length(towards) > 1e-5f) self.SetRotation(LookRotation(towards, Up()));
}

void SmoothFollow::Inspect(Inspection& out) const {
  out.Add("speed", static_cast<double>(speed));
  out.Add("rotationDamping", static_cast<double>(rotationDamping));
  out.Add("target", target ? target->Path() : std::string());
  out.Add("hasBody", carRigidBody.alive());
  out.Add("fieldOfView", currentCamera ? static_cast<double>(currentCamera->fieldOfView) : 0.0);
}

}  // namespace pc
