#pragma once
// Moves a pedestrian (or any object) round a closed loop of waypoints, without physics or
// navigation mesh: it speeds up gently to a top speed, walks straight at the current
// waypoint and turns smoothly to face it horizontally. Distances in world units, speeds
// in units per second, game time (it stands still while paused).
#include <vector>

#include "engine/core/Component.hpp"
#include "game/core/RouteFollower.hpp"

namespace pc {

class HumanWaypoint : public Component {
  // The walk's state; the public fields below are its names as the scene sets them.
  RouteFollower route_{
      .maxSpeed = 20.f, .hizArtis = kHizArtis, .WPradius = kWPradius, .DonusHizi = 3.f};

 public:
  PC_COMPONENT(HumanWaypoint)
  HumanWaypoint() { UseSteps(kFrameStep); }

  std::vector<Ref<SceneObject>>& waypoints = route_.waypoints;  // the loop, visited in this order
  float& speed = route_.speed;          // current speed; the scene sets the start
  float& maxSpeed = route_.maxSpeed;    // top speed
  float& DonusHizi = route_.DonusHizi;  // turning rate: share of the turn per second

  static constexpr float kHizArtis = 2.f;   // speed gained per second below maxSpeed
  static constexpr float kWPradius = 0.1f;  // a waypoint closer than this is reached

  // Index of the waypoint walked to.
  int currentWaypoint() const { return route_.current; }
  const RouteFollower& route() const { return route_; }

  void Inspect(Inspection& out) const override;

 protected:
  void OnFrame() override;
};

}  // namespace pc
