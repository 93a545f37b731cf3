#pragma once
// Wheel models turned about their own axle, for vehicles that move their body directly
// (suspect and traffic cars) rather than through the car physics, whose wheels the
// CarController places itself.
#include <initializer_list>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace pc {

class SceneObject;

// Turns each wheel by `degrees` about `axle`, an axis in the wheel's own space (Right() for
// a wheel rolling along its parent's forward axis): the turn is applied after the wheel's
// current local rotation. Empty or destroyed handles are skipped.
void SpinWheels(std::initializer_list<const Ref<SceneObject>*> wheels, float degrees,
                const Vec3& axle = Right());

}  // namespace pc
