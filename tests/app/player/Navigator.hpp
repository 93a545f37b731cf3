#pragma once
// The driver's head: from what the screen shows in one look (the marker's place, the
// distance it shows, the speed) to the wheel and the pedals.
//
// The city is a grid of blocks and streets, and a straight line to a target runs through
// buildings. So the driver keeps to the street it is on and turns only where the target
// lies square to one side, as a driver with a street map in mind would:
//   - the bearing to the target is read off the marker while it is on screen (its offset
//     from the centre against the camera's half-width), and otherwise from how fast the
//     distance falls against the speed (cos bearing = -d(distance)/d(travel));
//   - straight on while the target is ahead but off to a side; a turn towards it once it
//     lies square (the distance stops falling), or back round when it falls behind;
//   - straight at it once it is nearly dead ahead on this street, or close.
#include <deque>
#include <optional>

namespace pc::player {

struct Reading {
  double time = 0;                 // seconds of play
  double metres = 0;               // distance shown by the marker
  double kmh = 0;                  // speed readout (unsigned)
  double share = 0;                // marker's x offset from the centre, share of half the width
  bool pinned = false;             // the marker sits at a screen edge: the target is out of view
};

struct Command {
  double steer = 0;  // -1 full left .. 1 full right
  double kmh = 0;    // speed wanted
  const char* why = "";
};

class Navigator {
 public:
  // `tanHalfView`: tangent of half the camera's horizontal view (the marker's share of 1
  // is that far off the axis).
  explicit Navigator(double tanHalfView = 1.03, double cruiseKmh = 80) : tanHalf_(tanHalfView), cruise_(cruiseKmh) {}

  Command Next(const Reading& r);
  // After backing off an obstacle: what the distance said before is stale.
  void Forget();
  // Bearing to the target, degrees, 0 ahead, positive to the right; nothing when unknown.
  std::optional<double> bearing() const { return bearing_; }

  // Closer than this, the driver heads straight at the target.
  double closeMetres = 28;
  // A target this far to the side of the street (metres) is on this street.
  double onStreetMetres = 12;

 private:
  enum class Mode { Street, Turn, Home };
  std::optional<double> CosFromTravel() const;

  struct Sample {
    double time, metres, travelled;  // travelled: metres driven since the window began
  };
  double tanHalf_;
  double cruise_;
  std::deque<Sample> window_;
  std::optional<double> bearing_;
  std::optional<double> lastBearing_;  // last bearing read off the marker
  // Metres still to drive on this street until the target lies square to the side: from
  // the bearing when it is known, then counted down by the distance driven.
  std::optional<double> along_;
  double travelled_ = 0;
  double lastTime_ = -1;
  Mode mode_ = Mode::Street;
  double side_ = 1;  // the side of the turn under way
  double turnSince_ = 0;
};

}  // namespace pc::player
