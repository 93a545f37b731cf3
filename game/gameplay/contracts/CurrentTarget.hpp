#pragma once
// What the player is sent to find now: the one choice of the guidance (the marker on the
// screen and the arrow over the car), read by whatever else shows the way (the minimap)
// through a ContractRef<CurrentTarget> wired by the scene builder, so that every pointer
// agrees on one target. Main thread only.
#include "engine/core/Types.hpp"

namespace pc {

class SceneObject;

class CurrentTarget {
 public:
  // The object to find; null while there is nothing to find.
  virtual SceneObject* currentTarget() const = 0;
  // The colour the guidance shows that kind of target in.
  virtual Color currentTargetColor() const = 0;

 protected:
  CurrentTarget() = default;
  ~CurrentTarget() = default;  // never deleted through the contract
  CurrentTarget(const CurrentTarget&) = default;
  CurrentTarget& operator=(const CurrentTarget&) = default;
};

}  // namespace pc
