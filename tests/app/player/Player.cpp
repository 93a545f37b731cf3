#include "tests/app/player/Player.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

namespace pc::player {

namespace {

// Slower than this while the throttle is held, for this long: the car is stuck.
constexpr double kStuckKmh = 3;
constexpr double kStuckSeconds = 1.2;
// Backing off: this long in reverse with opposite lock.
constexpr double kBackOffSeconds = 1.6;
// After this many back-offs without getting going, the reset key.
constexpr int kBackOffsBeforeReset = 3;
// The marker may vanish for a moment (a scene switch of the camera); longer is a fault.
constexpr double kMarkerGoneSeconds = 4;

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

double Sign(double v) {
  return v < 0 ? -1.0 : 1.0;
}

bool InCar(const View& v) {
  return v.Button("GET OUT") != nullptr && v.SpeedKmh().has_value();
}
// On the motorbike: the speed readout and the bike's own equipment row (its BEAM button; the
// car's is LIGHTS). GET OFF is no sign of it: the bike offers it only below 20 km/h.
bool OnBike(const View& v) {
  return v.Button("BEAM") != nullptr && v.SpeedKmh().has_value();
}
// At the controls of either vehicle.
bool Aboard(const View& v) {
  return InCar(v) || OnBike(v);
}

}  // namespace

Player::Player(GameProcess& game, std::string dataDir, double frameTime, bool shots)
    : game_(game), dataDir_(std::move(dataDir)), frameTime_(frameTime), shots_(shots) {}

// --- What the player does --------------------------------------------------------------

View Player::Look() {
  const nlohmann::json a = game_.Send("screen");
  if (!a.value("ok", false))
    Fail("the screen could not be read: " + a.value("error", std::string("?")));
  View v(a);
  v.time = gameTime_;
  if (auto kmh = v.SpeedKmh()) lastKmh_ = *kmh;
  last_ = v;
  return v;
}

void Player::Frames(int n) {
  if (n <= 0) return;
  const nlohmann::json a = game_.Send(fmt::format("step {}", n));
  frames_ += n;
  if (a.contains("time")) gameTime_ = a["time"].get<double>();
}

void Player::Pass(double seconds) {
  Frames(static_cast<int>(std::lround(seconds / frameTime_)));
}

void Player::Key(const std::string& key, bool down) {
  if (held_.count(key) == (down ? 1u : 0u)) return;
  game_.Send(fmt::format("key {} {}", down ? "down" : "up", Quote(key)));
  if (down)
    held_.insert(key);
  else
    held_.erase(key);
}

void Player::ReleaseAll() {
  const std::set<std::string> keys = held_;
  for (const std::string& k : keys) Key(k, false);
}

void Player::Tap(const std::string& key) {
  Key(key, true);
  Frames(3);
  Key(key, false);
  Frames(1);
}

void Player::Click(const View& v, const std::string& caption) {
  const Widget* w = v.Button(caption);
  if (!w) {
    Fault(fmt::format("wanted to tap {} but no such button is on screen; the screen showed:\n{}",
                      caption, v.Describe()));
    return;
  }
  if (!w->interactable) {
    Fault(fmt::format("the {} button is on screen but does not take presses", caption));
    return;
  }
  const nlohmann::json a = game_.Send("click " + Quote(w->path));
  frames_ += 2;  // down and up, a frame each
  if (!a.value("ok", false))
    Fault(fmt::format("tapping {} failed: {}", caption, a.value("error", std::string("?"))));
}

void Player::Screenshot(const std::string& name) {
  // The first screenshot starts off-screen drawing, and every later frame is drawn: slow.
  if (!shots_) return;
  const std::string file = fmt::format("{}/{:02d}-{}.png", dataDir_, ++shotCount_, name);
  // A run that cannot draw answers an error: no picture then, and play goes on.
  game_.Send("screenshot " + Quote(file));
}

std::optional<View> Player::WaitUntil(const std::function<bool(const View&)>& holds, double timeout,
                                      double tick) {
  const double until = clock() + timeout;
  for (;;) {
    View v = Look();
    if (holds(v)) return v;
    if (clock() >= until) return std::nullopt;
    Pass(tick);
  }
}

void Player::Tick(const std::vector<Axis>& axes, bool throttle, bool brake, int frames) {
  Key("Up", throttle);
  Key("Down", brake);
  // The brake pedal becomes reverse at a standstill; the throttle ends it.
  if (lastKmh_ < 1) {
    if (brake && !throttle) reversing_ = true;
    if (throttle) reversing_ = false;
  }
  int pending = 0;
  for (int f = 0; f < frames; ++f) {
    for (const Axis& a : axes) {
      const double v = std::clamp(a.value, -1.0, 1.0);
      const int on = static_cast<int>(std::lround(std::fabs(v) * frames));
      const std::string side = v < 0 ? a.negative : a.positive;
      const std::string other = v < 0 ? a.positive : a.negative;
      const bool sideDown = f < on;
      if ((held_.count(side) != 0) != sideDown || held_.count(other)) {
        Frames(pending);
        pending = 0;
        Key(other, false);
        Key(side, sideDown);
      }
    }
    if (nav_) {
      const double steerKey =
          (held_.count("Right") ? 1.0 : 0.0) - (held_.count("Left") ? 1.0 : 0.0);
      nav_->Frame(steerKey, lastKmh_, reversing_, frameTime_);
    }
    ++pending;
  }
  Frames(pending);
}

// --- Skills ----------------------------------------------------------------------------

View Player::WaitForGarage(double timeout) {
  auto v = WaitUntil(
      [](const View& s) {
        return s.Button("FREE DRIVE") && s.Button("MISSIONS") && s.Button("PARKING");
      },
      timeout);
  if (!v) Fail(fmt::format("the garage's mode buttons did not show within {} s", timeout));
  return *v;
}

View Player::StartMode(const std::string& caption) {
  View g = WaitForGarage();
  Click(g, caption);
  // The loading screen, the city, the fly-in: then the pause button is on screen.
  auto v = WaitUntil([](const View& s) { return s.Button("II") != nullptr; }, 40, 0.2);
  if (!v) Fail(fmt::format("{} was pressed in the garage; 40 s later play had not begun", caption));
  NewScene();
  return *v;
}

void Player::WalkUntil(const std::function<bool(const View&)>& arrived,
                       const std::vector<Way>& ways, const std::string& what) {
  for (const Way& way : ways) {
    for (const std::string& k : way.keys) Key(k, true);
    auto v = WaitUntil(arrived, 3.0);
    ReleaseAll();
    if (v) {
      Pass(0.3);  // come to a stop where it showed
      if (!arrived(Look())) continue;
      return;
    }
    for (const std::string& k : way.back) Key(k, true);
    v = WaitUntil(arrived, 3.0);
    ReleaseAll();
    if (v) return;
  }
  Fail(fmt::format("walked about the start for {} s and {}", ways.size() * 6, what));
}

void Player::WalkToCar() {
  if (InCar(last_)) return;
  // The officer starts beside the car; these are the ways to look for its door, each
  // walked out and back.
  const auto atDoor = [](const View& s) { return s.Button("GET IN") != nullptr || InCar(s); };
  WalkUntil(atDoor,
            {{{"Up", "Right"}, {"Down", "Left"}},
             {{"Up"}, {"Down"}},
             {{"Up", "Left"}, {"Down", "Right"}},
             {{"Right"}, {"Left"}},
             {{"Left"}, {"Right"}},
             {{"Down"}, {"Up"}}},
            "the GET IN button never showed");
}

void Player::WalkToBike() {
  if (OnBike(last_)) return;
  // The bike stands behind the car, a few steps back from the officer: the ways that lead
  // backwards first.
  const auto atBike = [](const View& s) { return s.Button("RIDE") != nullptr || OnBike(s); };
  WalkUntil(atBike,
            {{{"Down", "Right"}, {"Up", "Left"}},
             {{"Down"}, {"Up"}},
             {{"Down", "Left"}, {"Up", "Right"}},
             {{"Right"}, {"Left"}},
             {{"Left"}, {"Right"}},
             {{"Up"}, {"Down"}}},
            "the RIDE button never showed");
}

void Player::GetOn(const std::string& button, const std::function<bool(const View&)>& aboard,
                   const std::function<void()>& walk, const std::string& what) {
  for (int attempt = 1; attempt <= 3; ++attempt) {
    View before = Look();
    if (aboard(before)) return;
    if (!before.Button(button)) walk();
    Tap("E");
    if (WaitUntil(aboard, 2.0)) return;
    View after = last_;
    Fault(fmt::format(
        "pressed E beside the {} with {} on screen (press {}); 2 s later the screen {}:\n{}", what,
        button, attempt,
        after.Button(button) ? "still shows " + button : std::string("shows no driving controls"),
        after.Describe()));
  }
  // A player would tap the button on screen at last.
  View v = Look();
  if (v.Button(button)) {
    Click(v, button);
    if (WaitUntil(aboard, 2.0)) return;
  }
  Fail(fmt::format("could not get on the {}: neither E nor the {} button did anything", what,
                   button));
}

void Player::Board() {
  GetOn(
      "GET IN", InCar, [this] { WalkToCar(); }, "car");
}

void Player::Ride() {
  GetOn(
      "RIDE", OnBike, [this] { WalkToBike(); }, "motorbike");
}

void Player::Stop() {
  for (int i = 0; i < 60; ++i) {
    View v = Look();
    const double kmh = v.SpeedKmh().value_or(0);
    if (kmh < 1) break;
    Tick({}, false, true);  // the brake; released before a standstill turns it into reverse
  }
  Tick({}, false, false);
}

void Player::Unstick(double steer, int attempt) {
  if (attempt % (kBackOffsBeforeReset + 1) == kBackOffsBeforeReset) {
    // Backing off keeps failing: the car is on its side or wedged. The reset key puts it
    // back on its wheels on the road.
    ReleaseAll();
    Tap("T");
    Pass(1.0);
    if (trace)
      std::fprintf(stderr, "[player] %.1f s: pressed T (reset) after %d back-offs\n", clock(),
                   attempt);
    return;
  }
  // Back off with the wheel the other way (every other time the same way, in case the
  // first side is walled too).
  const double side = attempt % 2 == 0 ? -Sign(steer) : Sign(steer);
  const int ticks = static_cast<int>(std::lround(kBackOffSeconds / (kTickFrames * frameTime_)));
  for (int i = 0; i < ticks; ++i) Tick({{"Left", "Right", side}}, false, true);
  Tick({}, false, false);
}

View Player::Drive(const DriveGoal& goal) {
  const double start = clock();
  double slowSince = -1;
  int backOffs = 0;
  double markerGoneSince = -1;
  std::optional<Navigator> nav;
  struct Detach {
    Navigator*& slot;
    ~Detach() { slot = nullptr; }
  } detach{nav_};
  for (;;) {
    View v = Look();
    if (goal.reached(v)) {
      Tick({}, false, false, 1);
      return v;
    }
    if (clock() - start > goal.timeout)
      Fail(fmt::format("drove {:.0f} s towards {} without reaching it; the screen showed:\n{}",
                       goal.timeout, goal.what, v.Describe()));
    if (v.Button("DECLINE") && v.Button("ACCEPT")) {
      // Another call while this drive is under way: declined, this one first.
      Tap("Backspace");
      ++declinedCalls_;
      if (WaitUntil([](const View& s) { return s.Button("DECLINE") == nullptr; }, 1.0)) continue;
      Fault("pressed Backspace with a call prompt up: 1 s later DECLINE was still on screen");
      Click(Look(), "DECLINE");
      continue;
    }
    if (!Aboard(v)) {
      if (v.Button("GET IN")) {
        Board();
        continue;
      }
      if (v.Button("RIDE")) {
        Ride();
        continue;
      }
      // A dialog, the loading screen or a fade: wait for it.
      Tick({}, false, false);
      continue;
    }
    if (!nav) {
      // The chase camera's view: 60 degrees high, as wide as the screen's shape makes it.
      nav.emplace(std::tan(30.0 * 3.14159265358979 / 180.0) * v.width / v.height, goal.cruiseKmh,
                  OnBike(v) ? VehicleFeel::Motorbike() : VehicleFeel::Car());
      nav->moving = goal.moving;
      if (goal.moving)
        nav->closeMetres = 40;  // a suspect this near is chased straight, in view or not
      nav_ = &*nav;
    }
    const double kmh = lastKmh_;
    const Widget* m = v.Marker();
    if (!m) {
      if (markerGoneSince < 0) markerGoneSince = clock();
      if (clock() - markerGoneSince > kMarkerGoneSeconds)
        Fail(fmt::format(
            "driving to {}: no guidance marker on screen for {:.0f} s; the screen showed:\n{}",
            goal.what, kMarkerGoneSeconds, v.Describe()));
      Tick({}, false, kmh > 5);
      continue;
    }
    markerGoneSince = -1;
    const double metres = v.MarkerMetres().value_or(1e6);
    const double half = v.width / 2;
    const double share = (m->cx - half) / half;
    // At a screen edge (the marker, or its distance label held inside the screen): the
    // target is out of view, or behind.
    const Widget* label = v.Named("Meters");
    const auto atEdge = [&](const Widget* w) {
      return w && (w->x <= 1 || w->x + w->w >= v.width - 1);
    };
    const bool pinned = atEdge(m) || atEdge(label);
    const Command cmd = nav->Next(Reading{clock(), metres, kmh, share, pinned});
    double steer = cmd.steer;
    double wanted = cmd.kmh;
    if (goal.park) wanted = std::min(wanted, std::max(4.0, metres * 2.5));
    // Braking in time for a stop short of the target (about 4 m/s^2 of braking).
    if (goal.stopWithinMetres > 0)
      wanted = std::min(
          wanted,
          std::max(8.0, 3.6 * std::sqrt(2 * 4.0 * std::max(0.0, metres - goal.stopWithinMetres))));
    bool throttle = kmh < wanted - 2;
    bool brake = kmh > wanted + 6;

    if (goal.stopWithinMetres > 0 && metres <= goal.stopWithinMetres) {
      Stop();
      return Look();
    }
    if (goal.park && metres < 6 && pinned) {
      // Overshot the bay: back up into it, the wheel turned the other way.
      steer = -steer;
      throttle = false;
      brake = true;  // reverse at a standstill
    }
    if (goal.park && metres < 0.8) {
      throttle = false;
      brake = kmh > 0.5;
      steer = 0;
    }

    // Stuck: the throttle held and the car does not move.
    if ((throttle || (goal.park && brake)) && kmh < kStuckKmh) {
      if (slowSince < 0) slowSince = clock();
      if (clock() - slowSince > kStuckSeconds && !(goal.park && metres < 2)) {
        if (trace) {
          std::fprintf(stderr, "[drive %.1f] stuck at %.1f m (%s): backing off (%d)\n", clock(),
                       metres, nav->Describe().c_str(), backOffs);
          Screenshot("stuck");
        }
        Unstick(steer, backOffs++);
        nav->Blocked();
        slowSince = -1;
        continue;
      }
    } else {
      slowSince = -1;
      if (kmh > 15) backOffs = 0;
    }
    if (trace && static_cast<long long>(std::lround(clock() * 10)) % 5 == 0)
      std::fprintf(stderr,
                   "[drive %.1f] marker x %.0f (share %+.2f%s) %.1f m, %.0f km/h; %s -> %s: steer "
                   "%+.2f%s%s\n",
                   clock(), m->cx, share, pinned ? ", pinned" : "", metres, kmh,
                   nav->Describe().c_str(), cmd.why.c_str(), steer, throttle ? " gas" : "",
                   brake ? " brake" : "");
    Tick({{"Left", "Right", steer}}, throttle, brake);
  }
}

namespace {

// The chase camera sits this far behind the car: a bearing read off the marker is the
// camera's, and the cannon on the roof sees a near target further off to the side.
constexpr double kCameraBehind = 6.5;
constexpr double kDegrees = 180.0 / 3.14159265358979323846;

// The bearing (degrees, right positive) from the car of a target `metres` away that the
// camera sees `cameraBearing` off its axis.
double BearingFromCar(double cameraBearing, double metres) {
  const double c = std::cos(cameraBearing / kDegrees);
  // The camera-to-target distance k solves k^2 - 2 k b c + b^2 = metres^2, b being how far
  // the camera is behind the car.
  const double k =
      kCameraBehind * c +
      std::sqrt(std::max(0.0, metres * metres - kCameraBehind * kCameraBehind * (1 - c * c)));
  return std::atan2(k * std::sin(cameraBearing / kDegrees), k * c - kCameraBehind) * kDegrees;
}

// The feel for the water cannon: as it stands, the jet comes down 20 to 30 m ahead; it
// sweeps a little up and down about that, and left and right over the wreck.
constexpr double kSweepPitch = 2;

}  // namespace

void Player::NewScene() {
  cannonYaw_ = 0;
  cannonPitch_ = kCannonStartPitch;
}

View Player::Spray(const std::function<bool(const View&)>& done, double timeout) {
  Stop();
  Pass(1.0);  // the chase camera comes square behind the car
  View v = Look();
  const double tanHalf = std::tan(30.0 / kDegrees) * v.width / v.height;
  const auto aim = [&](const View& s) -> std::optional<std::pair<double, double>> {
    const Widget* m = s.Marker();
    const std::optional<double> metres = s.MarkerMetres();
    if (!m || !metres) return std::nullopt;
    const double share = (m->cx - s.width / 2) / (s.width / 2);
    return std::pair{BearingFromCar(std::atan(share * tanHalf) * kDegrees, *metres), *metres};
  };
  Tap("V");
  Pass(0.3);
  const double start = clock();
  std::optional<std::pair<double, double>> target = aim(v);
  for (;;) {
    v = Look();
    if (done(v)) {
      Key("F", false);
      Tick({}, false, false);
      Tap("V");  // back to the driving view
      return v;
    }
    if (clock() - start > timeout) {
      ReleaseAll();
      Fail(fmt::format("sprayed for {:.0f} s and the fire was not out; the screen showed:\n{}",
                       timeout, v.Describe()));
    }
    if (auto seen = aim(v)) target = seen;
    if (!target) Fail("in the water view with no marker to aim at:\n" + v.Describe());
    // The jet sweeps over the wreck (a metre or two either side) and a little up and down:
    // the screen does not show where it lands.
    const double t = clock() - start;
    const double spread = std::atan2(1.5, std::max(target->second, 3.0)) * kDegrees;
    const double wantedYaw = std::clamp(target->first + spread * std::sin(t * 2.1), -120.0, 120.0);
    const double wantedPitch =
        std::clamp(kCannonStartPitch + kSweepPitch * std::sin(t * 4.7), -30.0, 25.0);
    // The cannon turns 70 degrees a second, half that up and down.
    const double tick = kTickFrames * frameTime_;
    const double yawShare = std::clamp((wantedYaw - cannonYaw_) / (70 * tick), -1.0, 1.0);
    const double pitchShare = std::clamp((wantedPitch - cannonPitch_) / (35 * tick), -1.0, 1.0);
    cannonYaw_ = std::clamp(cannonYaw_ + yawShare * 70 * tick, -120.0, 120.0);
    cannonPitch_ = std::clamp(cannonPitch_ + pitchShare * 35 * tick, -30.0, 25.0);
    Key("F", true);
    if (trace && static_cast<long long>(std::lround(t * 10)) % 10 == 0)
      std::fprintf(stderr, "[spray %.1f] target %.0f deg, %.0f m -> cannon %.0f / %.0f\n", clock(),
                   target->first, target->second, cannonYaw_, cannonPitch_);
    Tick({{"Left", "Right", yawShare}, {"Down", "Up", pitchShare}}, false, false);
  }
}

void Player::BackToGarage() {
  ReleaseAll();
  View v = Look();
  if (!v.Button("GARAGE")) {
    Tap("Escape");
    auto paused = WaitUntil([](const View& s) { return s.Button("GARAGE") != nullptr; }, 2.0);
    if (!paused) {
      Fault("pressed Escape in play: no pause screen with a GARAGE button came");
      v = Look();
      if (const Widget* pause = v.Button("II")) {
        (void)pause;
        Click(v, "II");
      }
      paused = WaitUntil([](const View& s) { return s.Button("GARAGE") != nullptr; }, 2.0);
      if (!paused) Fail("neither Escape nor the II button opened the pause screen");
    }
    v = *paused;
  }
  Click(v, "GARAGE");
  WaitForGarage();
}

// --- Faults ----------------------------------------------------------------------------

void Player::Fault(const std::string& what) {
  const std::string line = fmt::format("[{} at {:.1f} s of play] {}", context, clock(), what);
  std::fprintf(stderr, "FAULT %s\n", line.c_str());
  faults_.push_back(line);
  Screenshot("fault");
}

void Player::Fail(const std::string& what) {
  ReleaseAll();
  Screenshot("failure");
  throw PlayFailure(fmt::format("[{} at {:.1f} s of play] {}", context, clock(), what));
}

}  // namespace pc::player
