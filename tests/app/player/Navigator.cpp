#include "tests/app/player/Navigator.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace pc::player {

namespace {

constexpr double kPi = 3.14159265358979323846;
double Degrees(double radians) {
  return radians * 180.0 / kPi;
}
double Radians(double degrees) {
  return degrees * kPi / 180.0;
}
double Wrap(double deg) {
  deg = std::fmod(deg + 180.0, 360.0);
  if (deg < 0) deg += 360.0;
  return deg - 180.0;
}
Vec2d Dir(double deg) {
  return {std::sin(Radians(deg)), std::cos(Radians(deg))};
}
Vec2d operator+(Vec2d a, Vec2d b) {
  return {a.x + b.x, a.y + b.y};
}
Vec2d operator-(Vec2d a, Vec2d b) {
  return {a.x - b.x, a.y - b.y};
}
Vec2d operator*(Vec2d a, double k) {
  return {a.x * k, a.y * k};
}
double Dot(Vec2d a, Vec2d b) {
  return a.x * b.x + a.y * b.y;
}
double Length(Vec2d a) {
  return std::sqrt(Dot(a, a));
}
double AngleOf(Vec2d a) {
  return Degrees(std::atan2(a.x, a.y));
}
double Sign(double v) {
  return v < 0 ? -1.0 : 1.0;
}

// The wheels reach full lock in a third of a second (the rest of the feel for the vehicle is
// its VehicleFeel).
constexpr double kWheelRate = 3;  // lock shares a second

// Out of view, the target is placed from its distance at two points this far apart.
constexpr double kBaselineMetres = 10;

// Driving.
constexpr double kFullLockDegrees = 20;     // homing: full lock this far off the target
constexpr double kSwingDamping = 1.0 / 40;  // ... less for each degree a second it swings
constexpr double kHoldDegrees = 12;         // on a street: full lock this far off its line
constexpr double kTurnAt = 3;      // the turn begins this far before the target lies square
constexpr double kTurnWithin = 8;  // ... and may begin this far past it
constexpr double kTurnKmh = 16;
constexpr double kSlowFrom = 30;      // metres before a turn the driver slows
constexpr double kTurnDone = 8;       // degrees off the new street: the turn is done
constexpr double kRetryMetres = 7;    // a blocked turn is tried again this far on
constexpr double kLaneMetres = 2.5;   // along a street the car keeps this near its line
constexpr double kTargetSpeed = 20;   // m/s a target on the move may make
constexpr double kPounceMetres = 14;  // a suspect in view this near: straight at it
constexpr double kWaitMetres = 90;    // ... coming this way from nearer than this: wait
constexpr double kComingMetresPerSecond = 3;

}  // namespace

void Navigator::Frame(double steerKey, double kmh, bool reversing, double dt) {
  wheel_ += std::clamp(steerKey - wheel_, -kWheelRate * dt, kWheelRate * dt);
  const double ds = kmh / 3.6 * dt * (reversing ? -1.0 : 1.0);
  const double lock = 1.0 - (1.0 - feel_.lockAtTopSpeed) * std::min(kmh / feel_.topSpeedKmh, 1.0);
  heading_ += feel_.degreesPerMetre * lock * wheel_ * ds;
  pos_ = pos_ + Dir(heading_) * ds;
  camHeading_ += Wrap(heading_ - camHeading_) * std::min(1.0, feel_.cameraDamping * dt);
  travelled_ += std::fabs(ds);
}

double Navigator::BearingFromCamera(const Vec2d& t) const {
  const Vec2d cam = pos_ - Dir(camHeading_) * feel_.cameraBehind;
  return Wrap(AngleOf(t - cam) - camHeading_);
}

void Navigator::Estimate(const Reading& r) {
  // How far off the picture of the target may be: it grows with the driving done since it
  // was last fixed (the feel for the car is not exact).
  if (target_) targetError_ += 0.03 * (travelled_ - errorAt_);
  errorAt_ = travelled_;
  const double quantum = r.metres == std::floor(r.metres) ? 1.0 : 0.05;  // whole metres, or finer
  // A distance that jumps by more than the car moved: a new target (the next gate, the next
  // burning spot, another suspect). The picture of the old one is no use.
  const double elapsed = lastTime_ < 0 ? 0 : r.time - lastTime_;
  const double ownMove = travelled_ - lastMetresAt_ + (moving ? kTargetSpeed * elapsed : 0);
  if (lastMetres_ && std::fabs(r.metres - *lastMetres_) > ownMove + 3 * quantum + 2) {
    target_.reset();
    firstOutOfView_.reset();
    line_.reset();
  }
  lastMetres_ = r.metres;
  lastMetresAt_ = travelled_;
  if (!r.pinned) {
    const double seen = Degrees(std::atan(r.share * tanHalf_));
    const Vec2d cam = pos_ - Dir(camHeading_) * feel_.cameraBehind;
    if (!target_) {
      target_ =
          cam + Dir(camHeading_ + seen) * (r.metres + feel_.cameraBehind * std::cos(Radians(seen)));
      targetError_ = 1 + r.metres * 0.03;
    } else {
      const double error = Wrap(seen - BearingFromCamera(*target_));
      if (r.metres > 30 && !moving) {
        // Far off, a bearing that differs is the driver's heading that drifted.
        heading_ -= 0.3 * error;
        camHeading_ -= 0.3 * error;
      } else {
        // Close by, it is where the target is (or where it went).
        const double turn = 0.5 * error;
        const Vec2d rel = *target_ - cam;
        const double c = std::cos(Radians(turn)), s = std::sin(Radians(turn));
        // Clockwise by `turn` degrees in this frame (x right, y ahead).
        target_ = cam + Vec2d{rel.x * c + rel.y * s, -rel.x * s + rel.y * c};
      }
      targetError_ = std::min(targetError_, 1 + r.metres * 0.03);
    }
    firstOutOfView_.reset();
  } else {
    if (!firstOutOfView_) {
      firstOutOfView_ = Sample{r.metres, travelled_, pos_};
    } else {
      // Two distances from two places: the target is where both circles meet, on the side
      // the marker shows. Worth it only when the places lie far enough apart for the
      // distance's resolution, and better than the picture there is.
      const Sample& a = *firstOutOfView_;
      const Vec2d base = pos_ - a.pos;
      const double span = Length(base);
      const double expected = 2 + r.metres * quantum / std::max(span, 1.0);
      // A target on the move is placed from the last stretch driven only, whatever the
      // resolution: where it was a while ago is no use.
      if (span >= kBaselineMetres && (!target_ || expected < 0.8 * targetError_ || moving)) {
        const double d0 = a.metres, d1 = r.metres;
        const double along = (d0 * d0 - d1 * d1 + span * span) / (2 * span);
        const double across = std::sqrt(std::max(0.0, d0 * d0 - along * along));
        const Vec2d u = base * (1.0 / span);
        const Vec2d n{u.y, -u.x};  // right of the line a -> here
        const Vec2d foot = a.pos + u * along;
        const Vec2d right = foot + n * across, left = foot - n * across;
        const double side = Sign(r.share);
        const auto bearing = [&](Vec2d t) { return Wrap(AngleOf(t - pos_) - heading_); };
        target_ = Sign(bearing(right)) == side ? right : left;
        targetError_ = expected;
        if (moving && span > 2 * kBaselineMetres)
          firstOutOfView_ = Sample{r.metres, travelled_, pos_};
      }
    }
    // Out of view means at least half the view off the heading, on the marker's side.
    if (target_) {
      const double predicted = BearingFromCamera(*target_);
      const double edge = Degrees(std::atan(tanHalf_));
      if (std::fabs(predicted) < edge || Sign(predicted) != Sign(r.share)) {
        const double wanted = Sign(r.share) * (edge + 2);
        const double error = Wrap(wanted - predicted);
        heading_ -= 0.3 * error;
        camHeading_ -= 0.3 * error;
      }
    }
  }
  // The distance shown is the truth along the line to the target.
  if (target_) {
    const Vec2d rel = *target_ - pos_;
    const double n = Length(rel);
    if (n > 3) target_ = pos_ + rel * (r.metres / n);  // too near, the line's direction says little
  }
}

void Navigator::Blocked() {
  line_.reset();
  if (mode_ == Mode::Turn) {
    const bool uTurn = std::fabs(Wrap(turnTo_ - std::round(turnTo_ / 90) * 90)) < 1 &&
                       std::fabs(Wrap(turnTo_ - heading_)) > 100;
    if (++turnBlocks_ >= 2 && !uTurn) {
      // No side street here: on along this one, and try again a few metres on.
      mode_ = Mode::Street;
      noTurnBefore_ = travelled_ + kRetryMetres;
    }
  } else if (mode_ == Mode::Home && target_ && (Length(*target_ - pos_) > closeMetres || moving)) {
    // Something stands between the car and the target: along the street a while before
    // heading for it again.
    mode_ = Mode::Street;
    noTurnBefore_ = travelled_ + kRetryMetres;
    noHomeBefore_ = travelled_ + 2 * kRetryMetres;
  }
}

Command Navigator::Next(const Reading& r) {
  Estimate(r);
  lastTime_ = r.time;
  const std::optional<double> seenBefore = lastSeen_;
  const double seenBeforeAt = lastSeenAt_;
  if (!r.pinned) {
    lastSeen_ = Degrees(std::atan(r.share * tanHalf_));
    lastSeenAt_ = r.time;
  } else {
    lastSeen_.reset();
  }
  // How fast a suspect comes closer by its own running: the fall of the distance less
  // what the car's own driving accounts for.
  if (moving) {
    const double dt = approachAt_ < 0 ? 0 : r.time - approachAt_;
    if (dt > 0 && lastApproachMetres_) {
      const double own = (travelled_ - approachTravel_) * std::cos(Radians(lastSeen_.value_or(90)));
      const double rate = ((*lastApproachMetres_ - r.metres) - own) / dt;
      approach_ += (rate - approach_) * std::min(1.0, dt / 0.6);
    }
    lastApproachMetres_ = r.metres;
    approachAt_ = r.time;
    approachTravel_ = travelled_;
  }
  Command c;
  const double axis = std::round(heading_ / 90) * 90;  // the street the car is on
  if (moving && seenBefore && !r.pinned) {
    // It runs its round and comes this way: wait for it, facing it, and go for it once it
    // is near. A car that chases a suspect round corners mostly meets walls.
    const double b = Degrees(std::atan(r.share * tanHalf_));
    if (r.metres < kPounceMetres) {
      c.steer = std::clamp(b / kFullLockDegrees, -1.0, 1.0);
      c.kmh = cruise_;
      c.why = "go for it";
      return c;
    }
    if (approach_ > kComingMetresPerSecond && r.metres < kWaitMetres) {
      c.steer = std::clamp(b / kFullLockDegrees, -1.0, 1.0);
      c.kmh = 0;
      c.why = fmt::format("wait for it (coming at {:.0f} m/s)", approach_);
      return c;
    }
  }
  const auto hold = [&](double line) {
    return std::clamp(Wrap(line - heading_) / kHoldDegrees, -1.0, 1.0);
  };
  if (!target_) {
    // Not placed yet: on along the street until the distance tells where it is.
    c.steer = hold(axis);
    c.kmh = std::min(cruise_, 40.0);
    c.why = "street (placing the target)";
    return c;
  }
  const Vec2d rel = *target_ - pos_;
  const double along = Dot(rel, Dir(axis)), across = Dot(rel, Dir(axis + 90));
  const double bearing = Wrap(AngleOf(rel) - heading_);

  // A suspect in view: straight at it (it keeps to the streets, and what the camera sees
  // ahead lies mostly along the street the car is on).
  const bool close =
      travelled_ >= noHomeBefore_ && (r.metres < closeMetres || (moving && !r.pinned));
  const bool onStreet = std::fabs(across) < onStreetMetres && along > 0;
  if (close || (onStreet && mode_ != Mode::Turn && travelled_ >= noHomeBefore_)) mode_ = Mode::Home;
  if (mode_ == Mode::Home && !close && !onStreet && std::fabs(across) > onStreetMetres + 6)
    mode_ = Mode::Street;

  if (mode_ == Mode::Street && travelled_ >= noTurnBefore_) {
    if (along < kTurnAt && along > -kTurnWithin && std::fabs(across) >= onStreetMetres) {
      mode_ = Mode::Turn;
      turnTo_ = axis + 90 * Sign(across);
      turnSide_ = Sign(across);
      turnBlocks_ = 0;
      line_.reset();
    } else if (along <= -kTurnWithin) {
      mode_ = Mode::Turn;  // back round
      turnTo_ = axis + 180 * Sign(across);
      turnSide_ = Sign(across);
      turnBlocks_ = 0;
      line_.reset();
    }
  }

  switch (mode_) {
    case Mode::Home: {
      if (!close) {
        // On this street, still far: along it, within a lane's width of the line the car
        // came onto it by, drawn that way by the target (a fire on the kerb must not draw
        // the car into the lamp posts).
        const Vec2d side = Dir(axis + 90);
        const double lateral = Dot(pos_, side);
        if (!line_ || std::fabs(*lineAxis_ - axis) > 1) line_ = lateral, lineAxis_ = axis;
        const double wanted =
            *line_ + std::clamp(Dot(*target_, side) - *line_, -kLaneMetres, kLaneMetres);
        const double toward = Degrees(std::atan2(wanted - lateral, 20.0));
        c.steer = hold(axis + toward);
        c.kmh = cruise_;
        c.why = fmt::format("home along street {:.0f} ({:.0f} m aside)", axis, across);
        break;
      }
      // Close: straight at the marker, damped by how fast it swings (the camera trails).
      double b = bearing;
      double swing = 0;
      if (!r.pinned) {
        b = Degrees(std::atan(r.share * tanHalf_));
        if (seenBefore && r.time > seenBeforeAt)
          swing = Wrap(b - *seenBefore) / (r.time - seenBeforeAt);
      }
      c.steer = std::clamp(b / kFullLockDegrees + swing * kSwingDamping, -1.0, 1.0);
      // Full speed at a suspect ahead (it gets away from a cautious driver).
      c.kmh = std::fabs(b) > 30 ? (moving ? 40 : 25) : cruise_;
      c.why = "home (close)";
      break;
    }
    case Mode::Turn: {
      const double left = Wrap(turnTo_ - heading_);
      c.steer = std::fabs(left) > 90 ? turnSide_ : Sign(left);
      c.kmh = kTurnKmh;
      c.why = fmt::format("turn to {:.0f}", turnTo_);
      if (std::fabs(left) < kTurnDone) mode_ = Mode::Street;
      break;
    }
    case Mode::Street: {
      c.steer = hold(axis);
      c.kmh = cruise_;
      if (std::fabs(across) >= onStreetMetres) {
        if (along > kTurnAt && along < kSlowFrom)
          c.kmh = kTurnKmh + (along - kTurnAt) / (kSlowFrom - kTurnAt) * (cruise_ - kTurnKmh) * 0.5;
        if (along <= kTurnAt) c.kmh = kTurnKmh;
      }
      c.why =
          fmt::format("street {:.0f} (target {:.0f} m on, {:.0f} m aside)", axis, along, across);
      break;
    }
  }
  return c;
}

std::string Navigator::Describe() const {
  std::string t = target_ ? fmt::format("({:.0f},{:.0f})", target_->x, target_->y) : "?";
  return fmt::format("at ({:.0f},{:.0f}) heading {:.0f}, target {}", pos_.x, pos_.y, heading_, t);
}

}  // namespace pc::player
