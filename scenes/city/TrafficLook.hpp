#pragma once
// What a traffic car looks like: everything seen of it, hung under the car's object (origin
// on the road between the axles, +Z forward), and its four wheel pivots, which the car's
// Waypoints spins about their own right axis. The body is the kind's model (data/models), tinted
// by the car's paint.
#include <array>

#include "engine/core/Scene.hpp"
#include "game/city/TrafficSettings.hpp"

namespace pc {

struct TrafficBody {
  std::array<SceneObject*, 4> wheels{};  // front left, front right, rear left, rear right
};

// `size` is the vehicle's outline in metres (width, height, length), `paint` its colour.
TrafficBody AddTrafficBody(Scene& scene, SceneObject& car, TrafficKind kind, const Vec3& size,
                           Color paint);

}  // namespace pc
