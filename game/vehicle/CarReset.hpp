#pragma once
// Puts a stuck car back on the road: a car on its side, on its roof or wedged against a
// wall stands again, at rest, on the nearest point of the nearest lane, facing the way that
// lane runs. The handler "ResetCar" is the driving interface's RESET button (and with it
// the key T and a controller's Back button).
//
// The lanes are loops of waypoints on the road (each loop's children in driving order, the
// last joined to the first), read once when the component starts. The car stands at its
// rest height over the lane point, from its CarController's wheels and springs (or
// `rideHeight` for a body without one), so that it lands on its wheels without a drop.
// A body a mission has frozen (kinematic) is left where it is. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class Rigidbody;

class CarReset final : public Component {
 public:
  PC_COMPONENT(CarReset)
  CarReset();

  Ref<Rigidbody> body;                  // default: the Rigidbody on this object
  std::vector<Ref<SceneObject>> lanes;  // lane loops, their waypoints as children
  float rideHeight = 0.f;               // m over the lane point, without a CarController

  // Puts the car on the lane point nearest to it, upright and at rest. False (and nothing
  // moved) with no body, no lane or a frozen body.
  bool ResetCar();

  int resets() const { return resets_; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;

 private:
  struct Segment {
    Vec3 from, to;
  };
  std::vector<Segment> segments_;
  int resets_ = 0;
};

}  // namespace pc
