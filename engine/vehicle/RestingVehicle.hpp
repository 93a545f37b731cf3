#pragma once
// Bullet's raycast vehicle that, with restWhenAsleep set, rests with its chassis: while the
// chassis body sleeps the vehicle casts no suspension rays and applies nothing, so a parked
// car costs a few comparisons per step instead of four ray casts.
//
// A sleeping vehicle wakes its chassis (and casts its rays again in the same step) when
//   - Bullet wakes the chassis: a body hits it, or its controller asks (input, a teleport);
//   - something solid that lay in the space under and around it left the world or was
//     moved away by its transform (the ground under it removed, a static collider moved);
//   - a wheel stands on a body that moves;
//   - a solid body moving faster than kMovingSpeed overlaps that space (something rolling
//     under it or brushing past it).
// Asleep, the wheels keep their last contacts, so wheelsOnGround() reads the same.
// Internal to the vehicle kit. Main thread only.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

class btDbvtBroadphase;

namespace pc {

class PhysicsWorld;

class RestingRaycastVehicle final : public btRaycastVehicle {
 public:
  // m/s (and rad/s): slower than this a body near the vehicle counts as resting.
  static constexpr float kMovingSpeed = 0.05f;
  // m added round the chassis and the wheels to the space watched while asleep.
  static constexpr float kWatchMargin = 0.3f;

  RestingRaycastVehicle(const btVehicleTuning& tuning, btRigidBody* chassis,
                        btVehicleRaycaster* rays, const PhysicsWorld* world);

  void updateAction(btCollisionWorld* collisionWorld, btScalar step) override;

  bool resting() const { return resting_; }
  // True: rests as above. False (the default for now): the rays are cast every step even
  // while the chassis sleeps, as Bullet's own vehicle does.
  bool restWhenAsleep = false;

 private:
  void Watch();  // takes the space to watch from the chassis and the wheels as they rest
  bool SomethingChanged() const;

  const PhysicsWorld* world_;
  btDbvtBroadphase* broadphase_;  // the world's, when it is Bullet's tree broad phase
  btVector3 watchMin_{0, 0, 0}, watchMax_{0, 0, 0};
  bool resting_ = false;
};

}  // namespace pc
