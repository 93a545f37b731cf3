#pragma once
// Moves a pedestrian (or any object) round a closed loop of waypoints, without physics or
// navigation mesh: it speeds up gently to a top speed, walks straight at the current
// waypoint and turns smoothly to face it horizontally. Distances in world units, speeds
// in units per second, game time (it stands still while paused).
#include <vector>

#include "engine/core/Component.hpp"

namespace pc {

class HumanWaypoint : public Component {
 public:
  PC_COMPONENT(HumanWaypoint)
  HumanWaypoint() { UseSteps(kFrameStep); }

  std::vector<Ref<SceneObject>> waypoints;  // the loop, visited in this order
  float speed = 0.f;                        // current speed; the scene sets the start
  float maxSpeed = 20.f;                    // top speed
  float DonusHizi = 3.f;                    // turning rate: share of the turn per second

  static constexpr float kHizArtis = 2.f;   // speed gained per second below maxSpeed
  static constexpr float kWPradius = 0.1f;  // a waypoint closer than this is reached

  // Index of the waypoint walked to.
  int currentWaypoint() const { return current; }

  void Inspect(Inspection& out) const override;

 protected:
  void OnFrame() override;

 private:
  int current = 0;
  float hizArtis = kHizArtis;
  float WPradius = kWPradius;
};

}  // namespace pc
