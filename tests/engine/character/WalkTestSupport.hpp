#pragma once
// A walker on a real Bullet ground, stepped through the engine frame: 0.02 s a frame, one
// physics step a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/character/WalkingCharacter.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/systems/InstallSystems.hpp"

namespace pc::test {

inline constexpr double kDt = 0.02;

struct WalkFixture : ::testing::Test {
  Engine engine;
  // Physics from the one installer, destroyed before the engine.
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
  PhysicsWorld& world = *systems.physics;
  SceneObject* walker = nullptr;
  SceneObject* model = nullptr;
  SceneObject* view = nullptr;
  WalkingCharacter* character = nullptr;

  WalkFixture() {
    SceneObject& ground = engine.CreateObject("Ground");
    ground.SetPosition({0.f, -0.5f, 0.f});
    ground.Add<BoxCollider>(Vec3(200.f, 1.f, 200.f));
  }

  // The walker standing at `feet`, with a view object looking along `viewYaw` degrees.
  WalkingCharacter& Spawn(const Vec3& feet = Vec3(0.f), float viewYaw = 0.f,
                          bool controlMap = false) {
    walker = &engine.CreateObject("Walker");
    walker->SetPosition(feet);
    model = &engine.CreateObject("Model", walker);
    view = &engine.CreateObject("View");
    view->SetRotation(AngleAxis(viewYaw, Up()) *
                      AngleAxis(20.f, Right()));  // tipped down like a follow camera
    character = &WalkingCharacter::AddTo(*walker);
    character->useControlMap = controlMap;
    character->view = view;
    character->model = model;
    Step(2);
    return *character;
  }

  // A static box standing on the ground: `min` and `max` are opposite corners.
  SceneObject& Block(const std::string& name, const Vec3& min, const Vec3& max) {
    SceneObject& o = engine.CreateObject(name);
    o.SetPosition((min + max) * 0.5f);
    o.Add<BoxCollider>(max - min);
    return o;
  }

  void Step(int frames = 1) { engine.RunFrames(frames, kDt); }
  void Run(double seconds) { Step(static_cast<int>(seconds / kDt + 0.5)); }
  void Stick(float x, float y, bool run = false) {
    character->controls.moveX = x;
    character->controls.moveY = y;
    character->controls.run = run;
  }
  Vec3 Feet() const { return walker->position(); }
  float PlanarSpeed() const {
    const Vec3 v = character->velocity();
    return std::hypot(v.x, v.z);
  }
};

}  // namespace pc::test
