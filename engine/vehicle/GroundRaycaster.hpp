#pragma once
// The suspension rays of the raycast vehicles (cars and the motorbike): they see only
// solid things. Trigger volumes (finish lines, stop lines, parking bays) and the vehicle's
// own body are passed through, or a vehicle would drop through the road wherever a volume
// lies on it. Internal to the vehicle kit. Main thread only.
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btDynamicsWorld;
class btCollisionObject;

namespace pc {

class SolidGroundRaycaster final : public btVehicleRaycaster {
 public:
  SolidGroundRaycaster(btDynamicsWorld* world, const btCollisionObject* self)
      : world_(world), self_(self) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 private:
  btDynamicsWorld* world_;
  const btCollisionObject* self_;
};

}  // namespace pc
