#pragma once
// Small mission scenes on the real engine frame, a real Bullet world and an in-memory
// store: one frame of 0.02 s is exactly one physics step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "game/gameplay/contracts/MissionClock.hpp"

namespace pc::test {

inline constexpr double kDt = 0.02;
inline constexpr float kMphPerMetrePerSecond = 2.23694f;

// Stands in for the gameplay scene manager, which lives in another module: it owns the
// mission clock that the missions hold by handle, sets the car's speed in miles per hour
// from each physics step and advances the clock while it runs.
class GenelStandIn final : public Component {
 public:
  PC_COMPONENT(Genel)
  GenelStandIn() {
    UseSteps(kFrameStep | kFixedStep);
    clock.Start();
  }
  Ref<Rigidbody> carRB;
  MissionClock clock;

 protected:
  void OnFixedStep() override {
    if (Rigidbody* rb = carRB.get())
      clock.currentSpeed = glm::length(rb->velocity()) * kMphPerMetrePerSecond;
  }
  void OnFrame() override { clock.Advance(static_cast<float>(engine().time().deltaTime)); }
};

struct MissionFixture : ::testing::Test {
  MemoryStore store;  // outlives the engine
  Engine engine;
  // Physics from the one installer, destroyed before the engine.
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
  PhysicsWorld& world = *systems.physics;

  MissionFixture() { engine.SetStore(&store); }

  void Step(int frames = 1) { engine.RunFrames(frames, kDt); }

  // A body without gravity that keeps whatever velocity it is given: the test drives it.
  SceneObject& Car(const std::string& name, const Vec3& position, SceneObject* parent = nullptr,
                   const Vec3& size = Vec3(2.f, 1.f, 4.f)) {
    SceneObject& o = engine.CreateObject(name, parent);
    o.SetPosition(position);
    o.SetTag("Player");
    auto& rb = o.Add<Rigidbody>(1200.f);
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0.f);
    o.Add<BoxCollider>(size);
    return o;
  }
  SceneObject& Volume(const std::string& name, const Vec3& position, const Vec3& size,
                      const std::string& tag = {}) {
    SceneObject& o = engine.CreateObject(name);
    o.SetPosition(position);
    o.SetTag(tag);
    o.Add<BoxCollider>(size).SetTrigger(true);
    return o;
  }
  SceneObject& Hidden(const std::string& name) {
    SceneObject& o = engine.CreateObject(name);
    o.SetActive(false);
    return o;
  }
  // Drives the body at `velocity` until its position along `axis` passes `until`.
  void DriveUntil(SceneObject& car, const Vec3& velocity, int axis, float until,
                  int maxFrames = 500) {
    auto* rb = car.Get<Rigidbody>();
    rb->SetVelocity(velocity);
    const bool up = velocity[axis] > 0.f;
    for (int i = 0; i < maxFrames; ++i) {
      if (up ? car.position()[axis] >= until : car.position()[axis] <= until) return;
      Step();
    }
    ADD_FAILURE() << "the car never reached " << until;
  }
};

}  // namespace pc::test
