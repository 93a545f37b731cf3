#pragma once
// A person walking on the physics ground: a dynamic capsule with its rotation frozen that
// floats a step's height above the feet on a ground probe (one ray down each physics
// step). The probe lifts the body onto kerbs and steps lower than `stepHeight` and holds
// it on the ground when walking down them; anything taller, and every wall, meets the
// solid capsule, which Bullet stops and slides along. Because the body stays dynamic, cars
// and other bodies push it, and trigger volumes see it like any other body.
//
// Why dynamic rather than a kinematic capsule swept by shape casts: the engine's physics
// queries are rays and overlaps only, and a dynamic body gets wall contacts, pushing and
// trigger events from the world for free; the one thing a plain dynamic capsule cannot
// do, climb a kerb, is what the floating probe adds.
//
// The object's origin is at the feet. Its rotation stays as placed (the body cannot turn);
// the walking heading turns `model`, a child holding the look. Placing the object at a
// new pose (a teleport) takes that pose's heading.
//
// Input: `controls`, read each physics step. With `useControlMap` (the default) it is
// filled from the named controls "moveX", "moveY", "run" and "jump" of the engine's
// ControlMap when there is one; a component that drives the character itself clears
// `useControlMap` and writes `controls`. The stick is taken relative to the heading of
// `view` (the camera), or to the world's axes without one. Main thread only.
#include "engine/character/WalkSettings.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Types.hpp"
#include "engine/input/ControlMap.hpp"

namespace pc {

class PhysicsWorld;
class Rigidbody;

class WalkingCharacter final : public Component {
 public:
  PC_COMPONENT(WalkingCharacter)
  explicit WalkingCharacter(const WalkSettings& settings = {});

  // Adds the body (Rigidbody with its rotation frozen, interpolated, frictionless), the
  // capsule and the character to `o`, sized from `settings`.
  static WalkingCharacter& AddTo(SceneObject& o, const WalkSettings& settings = {});

  WalkSettings settings;
  WalkControls controls;
  bool useControlMap = true;
  Ref<SceneObject> view;   // its heading is "forward" for the stick
  Ref<SceneObject> model;  // turned to the heading; may be empty

  // Degrees about Y, 0 along +Z; a new placement's heading as soon as it is placed.
  float heading() const;
  Vec3 facing() const;  // unit vector along the heading
  bool grounded() const { return grounded_; }
  bool running() const { return running_; }
  float planarSpeed() const { return planarSpeed_; }  // m/s over the ground
  Vec3 velocity() const;
  // Turns the character to a heading at once (degrees about Y).
  void SetHeading(float degrees);

  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnFixedStep() override;

 private:
  struct Ground {
    bool found = false;
    float height = 0.f;  // world y of the ground under the probe
    Vec3 normal{0.f, 1.f, 0.f};
  };
  void ReadControlMap();
  Vec3 WishVelocity() const;
  Ground Probe() const;
  void ApplyHeading();
  void AdoptObjectHeading();
  bool Placed() const;  // the object was given a new rotation since the heading was taken

  Ref<Rigidbody> body_;
  PhysicsWorld* world_ = nullptr;
  const ControlMap* map_ = nullptr;
  ControlId moveX_ = kNoControl, moveY_ = kNoControl, run_ = kNoControl, jump_ = kNoControl;

  Quat placedRotation_{1.f, 0.f, 0.f, 0.f};  // the object's rotation the heading was taken from
  float heading_ = 0.f;
  float planarSpeed_ = 0.f;
  float jumpLock_ = 0.f;  // s left in which the probe does not pull a jump back down
  bool grounded_ = false;
  bool running_ = false;
  bool jumpWasHeld_ = false;
};

}  // namespace pc
