#pragma once
// The driver's head: from what the screen shows (the marker's place and the distance it
// shows, the speed readout) and the keys it pressed, to the wheel and the pedals.
//
// The city is a grid of streets, and the straight line to a target runs through
// buildings. So the driver keeps a picture of where it is: it knows how it started
// (square to the streets, on one of them), counts the distance it drives off the speed
// readout and the turning off its own steering (a feel for the car: about 11 degrees a metre
// at full lock, less at speed), and puts the target where the marker and its distance say.
// The marker corrects the heading whenever it is on screen. With that picture it drives as
// one does in a grid: along the street it is on until the target lies square to one side,
// then round the corner; back round when the target is behind; straight at the target once
// it is on this street or close. A turn that runs into a wall is tried again a few metres
// on: the driver cannot see where the side street opens.
//
// A suspect runs rounds of its own. In view and near, the driver goes straight at it; when
// it comes this way by itself, the driver waits for it, facing it, and goes for it once it
// is close: a car that chases a runner round corners mostly meets walls.
//
// Frame: metres, x to the right of the start heading and y along it; headings in degrees,
// 0 along the start heading, growing clockwise (to the right), as bearings on screen do.
#include <optional>
#include <string>

namespace pc::player {

struct Reading {
  double time = 0;      // seconds of play
  double metres = 0;    // distance shown by the marker (from the car to the target)
  double kmh = 0;       // speed readout (unsigned)
  double share = 0;     // marker's x offset from the screen centre, share of half the width
  bool pinned = false;  // the marker sits at a screen edge: the target is out of view
};

struct Command {
  double steer = 0;  // -1 full left .. 1 full right
  double kmh = 0;    // speed wanted
  std::string why;   // what the driver is doing, for traces
};

struct Vec2d {
  double x = 0, y = 0;
};

// The feel for the vehicle and its chase camera: what the driver has learnt of how it turns
// and where the camera that shows it hangs.
struct VehicleFeel {
  double degreesPerMetre = 12;   // heading change per metre at full lock, slowly
  double lockAtTopSpeed = 0.25;  // share of the lock left at top speed
  double topSpeedKmh = 170;
  double cameraBehind = 6.5;  // metres the chase camera hangs behind, level
  double cameraDamping = 3;   // share of its heading gap the camera closes a second

  static VehicleFeel Car() { return {}; }
  // The motorbike turns on a 1.44 m wheelbase with 30 degrees of lock (about 23 degrees a
  // metre; the lock comes in gradually, so a little less), keeps 15 % of it at its top speed
  // of 150 km/h, and its camera hangs closer behind.
  static VehicleFeel Motorbike() { return {20, 0.15, 150, 4.8, 3}; }
};

class Navigator {
 public:
  // `tanHalfView`: tangent of half the camera's horizontal view angle.
  Navigator(double tanHalfView, double cruiseKmh, VehicleFeel feel = VehicleFeel::Car())
      : tanHalf_(tanHalfView), cruise_(cruiseKmh), feel_(feel) {}

  // One frame of the car's motion as the player made it: the steering key held (-1 left,
  // 0, 1 right), the speed readout, whether the car is in reverse.
  void Frame(double steerKey, double kmh, bool reversing, double dt);
  // What to do after a look at the screen.
  Command Next(const Reading& r);
  // The car ran into something and the player backed off.
  void Blocked();

  double heading() const { return heading_; }
  Vec2d position() const { return pos_; }
  std::optional<Vec2d> target() const { return target_; }
  std::string Describe() const;

  // Closer than this, the driver heads straight at the target.
  double closeMetres = 26;
  // The target moves (a suspect): its bearing says where it went, not how the car turned.
  bool moving = false;
  // A target this far to the side of the street (metres) is on this street.
  double onStreetMetres = 10;

 private:
  enum class Mode { Street, Turn, Home };
  void Estimate(const Reading& r);
  double BearingFromCamera(const Vec2d& t) const;

  double tanHalf_;
  double cruise_;
  VehicleFeel feel_;
  // The picture.
  Vec2d pos_;
  double heading_ = 0;     // the car's
  double camHeading_ = 0;  // the chase camera's, which trails the car's
  double wheel_ = 0;       // share of full lock the wheels stand at
  std::optional<Vec2d> target_;
  double targetError_ = 0;  // metres the picture of the target may be off
  double errorAt_ = 0;      // travel when that was last grown
  double travelled_ = 0;    // metres driven, either way
  // The distance against the travel, to place a target that is out of view.
  struct Sample {
    double metres, travelled;
    Vec2d pos;
  };
  std::optional<Sample> firstOutOfView_;

  Mode mode_ = Mode::Street;
  std::optional<double> line_;      // sideways place of the line along the street driven
  std::optional<double> lineAxis_;  // ... and that street's heading
  double turnTo_ = 0;               // heading the turn under way aims at
  double turnSide_ = 1;             // and the way it turns (1 right, -1 left)
  int turnBlocks_ = 0;              // times the turn under way ran into something
  double noTurnBefore_ = 0;         // travel before which no new turn starts (after a blocked one)
  double noHomeBefore_ = 0;  // ... and no heading straight for the target (after a blocked try)
  double lastTime_ = -1;
  std::optional<double> lastMetres_;  // distance at the last look, and the travel then
  double lastMetresAt_ = 0;
  double approach_ = 0;  // m/s a moving target comes closer by itself (smoothed)
  std::optional<double> lastApproachMetres_;
  double approachAt_ = -1, approachTravel_ = 0;
  std::optional<double> lastSeen_;  // bearing read off the marker at the last look
  double lastSeenAt_ = 0;
};

}  // namespace pc::player
