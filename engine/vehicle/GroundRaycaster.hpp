#pragma once
// The suspension rays of the raycast vehicles (cars and the motorbike): they see only
// solid things. Trigger volumes (finish lines, stop lines, parking bays) and the vehicle's
// own body are passed through, or a vehicle would drop through the road wherever a volume
// lies on it. BuildRaycastVehicle makes the vehicle both of them drive on such rays.
// Internal to the vehicle kit. Main thread only.
#include <cstdint>
#include <memory>

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include "engine/core/Types.hpp"

class btDynamicsWorld;
class btCollisionObject;
class btRaycastVehicle;
class btRigidBody;

namespace pc {

class PhysicsWorld;
class RestingRaycastVehicle;
struct CarSettings;

class SolidGroundRaycaster final : public btVehicleRaycaster {
 public:
  SolidGroundRaycaster(btDynamicsWorld* world, const btCollisionObject* self)
      : world_(world), self_(self) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

  uint64_t raysCast() const { return rays_; }  // since it was made

 private:
  btDynamicsWorld* world_;
  const btCollisionObject* self_;
  uint64_t rays_ = 0;
};

// A raycast vehicle on `chassis` with the suspension, friction and wheels of `settings`:
// each wheel's suspension may carry `suspensionForceLimit` times its share of the weight
// under `gravity` (m/s^2). Wheels are placed from the object's origin, and Bullet's chassis
// frame sits at the centre of mass `centerOfMass` (object space). The vehicle is not yet in
// a world; it rests while its chassis sleeps (RestingVehicle.hpp), hearing of solid things
// that leave `world`.
std::unique_ptr<RestingRaycastVehicle> BuildRaycastVehicle(const CarSettings& settings,
                                                           btRigidBody* chassis,
                                                           btVehicleRaycaster* rays,
                                                           const PhysicsWorld* world,
                                                           const Vec3& centerOfMass, float gravity);

}  // namespace pc
