#include "tests/app/player/Navigator.hpp"

#include <algorithm>
#include <cmath>

namespace pc::player {

namespace {

constexpr double kPi = 3.14159265358979323846;
double Degrees(double radians) { return radians * 180.0 / kPi; }
double Radians(double degrees) { return degrees * kPi / 180.0; }

// The distance rate is read over at least this much travel: the distance label may show
// whole metres only.
constexpr double kWindowMetres = 10;
constexpr double kWindowSeconds = 3;
// Full lock once the marker is this share of half the screen off the centre.
constexpr double kFullLockShare = 0.35;
// A 90-degree turn at turning speed takes about this much street.
constexpr double kTurnMetres = 6;
constexpr double kTurnKmh = 18;
// Slow down for the turn from this far before it.
constexpr double kSlowMetres = 30;
// The chase camera closes this share of its heading gap a second.
constexpr double kCameraDamping = 3;

}  // namespace

void Navigator::Forget() {
  window_.clear();
  along_.reset();
  travelled_ = 0;
  lastBearing_.reset();
  mode_ = Mode::Street;
}

std::optional<double> Navigator::CosFromTravel() const {
  if (window_.size() < 2) return std::nullopt;
  const Sample& a = window_.front();
  const Sample& b = window_.back();
  const double driven = b.travelled - a.travelled;
  if (driven < kWindowMetres * 0.6) return std::nullopt;
  return std::clamp(-(b.metres - a.metres) / driven, -1.0, 1.0);
}

Command Navigator::Next(const Reading& r) {
  const double dt = lastTime_ < 0 ? 0 : std::max(0.0, r.time - lastTime_);
  lastTime_ = r.time;
  const double step = r.kmh / 3.6 * dt;
  travelled_ += step;
  window_.push_back(Sample{r.time, r.metres, travelled_});
  while (window_.size() > 2 && (window_.back().travelled - window_[1].travelled >= kWindowMetres ||
                                r.time - window_.front().time > kWindowSeconds))
    window_.pop_front();

  const double side = r.share < 0 ? -1.0 : 1.0;
  const std::optional<double> cosTravel = CosFromTravel();
  if (!r.pinned) {
    bearing_ = Degrees(std::atan(r.share * tanHalf_));
  } else if (cosTravel) {
    bearing_ = side * Degrees(std::acos(*cosTravel));
  } else {
    bearing_.reset();
  }
  const double b = bearing_ ? std::fabs(*bearing_) : 90.0;
  const double lateral = r.metres * std::sin(Radians(b));

  // How far along this street the target lies square to the side.
  if (along_) *along_ -= step;
  if (!r.pinned) {
    along_ = r.metres * std::cos(Radians(b));
  } else if (cosTravel && *cosTravel > 0.25) {
    along_ = r.metres * *cosTravel;
  }

  // How fast the bearing swings (degrees a second): the camera trails the car's heading by
  // about that over its damping rate, so a turn ends that much early.
  double swing = 0;
  if (bearing_ && lastBearing_ && dt > 0) swing = (*bearing_ - *lastBearing_) / dt;
  lastBearing_ = r.pinned ? std::nullopt : bearing_;

  const bool close = r.metres < closeMetres;
  const bool onStreet = !r.pinned && b < 25 && lateral < onStreetMetres;
  if (close || onStreet) {
    mode_ = Mode::Home;
  } else if (mode_ == Mode::Home && r.pinned) {
    mode_ = Mode::Street;  // it fell out of view: along the street until it lies square
    window_.clear();
    along_.reset();
  }

  Command c;
  switch (mode_) {
    case Mode::Home:
      c.steer = r.pinned ? side : std::clamp(r.share / kFullLockShare, -1.0, 1.0);
      c.kmh = r.pinned || std::fabs(r.share) > 0.5 ? 25 : cruise_;
      c.why = "home";
      break;
    case Mode::Turn: {
      c.steer = side_;
      c.kmh = kTurnKmh;
      c.why = "turn";
      const double trail = std::fabs(swing) / kCameraDamping;
      if ((!r.pinned && b < std::max(4.0, trail)) || r.time - turnSince_ > 8) {
        // Round the corner: the target is ahead on this street now.
        mode_ = Mode::Home;
        c.steer = 0;
        window_.clear();
        along_.reset();
      }
      break;
    }
    case Mode::Street: {
      c.steer = 0;
      c.kmh = cruise_;
      c.why = "street";
      const bool passed = cosTravel && *cosTravel < 0.1;
      const bool square = along_ && *along_ < kTurnMetres;
      if (passed || square) {
        mode_ = Mode::Turn;
        side_ = side;
        turnSince_ = r.time;
        c.steer = side_;
        c.kmh = kTurnKmh;
        c.why = passed ? "turn (passed)" : "turn (square)";
      } else if (along_ && *along_ < kSlowMetres) {
        c.kmh = kTurnKmh + (*along_ - kTurnMetres) / (kSlowMetres - kTurnMetres) * 20;
      }
      break;
    }
  }
  return c;
}

}  // namespace pc::player
