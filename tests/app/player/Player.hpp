#pragma once
// A player who knows only what the screen shows. It looks (`screen`), presses keys
// (`key down|up`), taps widgets it can see (`click` on a visible, interactable button)
// and lets time pass (`step`); nothing else steers it: no teleports, no reading of scene
// objects, no handler calls. `store get` and `time` are used by the campaign only to check
// results afterwards.
//
// It drives by the guidance marker: the marker's x against the screen's centre is the
// bearing to the target, its distance label ("162 m", or the older "162.11581") how far
// it is, the speed readout how fast the car goes. A car that stays near 0 km/h while the
// throttle is held backs off with opposite lock, as a player would, and is put back on the
// road with the reset key (T) when that does not help.
//
// A press that does nothing on screen is a fault: it is written down (with the screen as
// it was) and the player tries again as a player would, so one session shows every fault
// it meets. A goal that cannot be reached (no target on screen, a countdown run out) ends
// the activity with PlayFailure.
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/app/player/GameProcess.hpp"
#include "tests/app/player/Navigator.hpp"
#include "tests/app/player/Screen.hpp"

namespace pc::player {

struct PlayFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One thing the player set out to do, and how it went.
struct Activity {
  std::string name;
  bool won = false;
  double took = 0;               // seconds of game time from the start of play to the win
  std::optional<double> margin;  // countdown left at the win, seconds
  std::string note;              // what was read off the screen (reward, suspect ...)
};

// How the player drives towards the marker.
struct DriveGoal {
  std::string what;                          // for messages: "the finish", "the suspect"
  std::function<bool(const View&)> reached;  // stop driving once this holds
  double timeout = 120;                      // seconds of game time
  double cruiseKmh = 80;
  bool park = false;            // come to rest on the marker
  double stopWithinMetres = 0;  // > 0: stop once the marker is this close
  bool moving = false;          // the target moves (a suspect)
};

class Player {
 public:
  // `shots`: a screenshot at each milestone into the data directory.
  Player(GameProcess& game, std::string dataDir, double frameTime, bool shots);

  // --- What the player does ---------------------------------------------------------
  View Look();
  // Lets `seconds` of play pass (frames, so a paused game goes on drawing).
  void Pass(double seconds);
  void Key(const std::string& key, bool down);
  void ReleaseAll();
  // A short press: down for a few frames, then up.
  void Tap(const std::string& key);
  // Taps a widget it sees; a fault when it is not a visible, interactable button.
  void Click(const View& v, const std::string& caption);
  void Screenshot(const std::string& name);

  // Looks every `tick` seconds until `holds`; nothing after `timeout` seconds of play.
  std::optional<View> WaitUntil(const std::function<bool(const View&)>& holds, double timeout,
                                double tick = 0.1);

  // --- Skills -----------------------------------------------------------------------
  // In the garage: the mode buttons are on screen.
  View WaitForGarage(double timeout = 30);
  // Presses a mode button of the garage and waits until play begins (the fly-in over,
  // the pause button on screen).
  View StartMode(const std::string& caption);
  // On foot at the start: walks about until the GET IN button shows.
  void WalkToCar();
  // Presses E until the driving controls show.
  void Board();
  // The same on the police motorbike, parked behind the car: walks about until the RIDE
  // button shows, then presses E until the riding controls (its equipment and the speed) show.
  void WalkToBike();
  void Ride();
  // Drives by the marker until `goal.reached`; PlayFailure when it cannot.
  View Drive(const DriveGoal& goal);
  // Brings the car to a standstill.
  void Stop();
  // Opens the water view, aims with the arrows where the marker says the fire is, holds
  // SPRAY until `done`, and goes back to the driving view.
  View Spray(const std::function<bool(const View&)>& done, double timeout);
  // A scene began: the water cannon stands straight ahead again.
  void NewScene();
  // From play to the garage: the pause screen's GARAGE button, or the finish screen's.
  void BackToGarage();

  // --- Faults -----------------------------------------------------------------------
  // A press that did nothing, a screen that showed something wrong: written down, play
  // goes on.
  void Fault(const std::string& what);
  [[noreturn]] void Fail(const std::string& what);
  const std::vector<std::string>& faults() const { return faults_; }
  // Calls declined because they came in during a drive.
  int declinedCalls() const { return declinedCalls_; }

  double clock() const { return frames_ * frameTime_; }  // seconds of play in this session
  double gameTime() const { return gameTime_; }
  const View& last() const { return last_; }

  // Seeds of the session, for messages.
  std::string context;
  // Prints the driver's readings and keys about once a second of play on standard error.
  bool trace = false;

 private:
  struct Axis {
    const char* negative;
    const char* positive;
    double value;  // -1..1, held for that share of the tick's frames
  };
  // One control tick: the pedal keys as given, each axis pressed for its share of the
  // tick's frames.
  void Tick(const std::vector<Axis>& axes, bool throttle, bool brake, int frames = kTickFrames);
  void Frames(int n);
  struct Way {
    std::vector<std::string> keys, back;
  };
  // Walks each way out for 3 s and back until `arrived`; Fail with `what` otherwise.
  void WalkUntil(const std::function<bool(const View&)>& arrived, const std::vector<Way>& ways,
                 const std::string& what);
  // Presses E (then taps `button`) until `aboard`.
  void GetOn(const std::string& button, const std::function<bool(const View&)>& aboard,
             const std::function<void()>& walk, const std::string& what);
  // Backs off with opposite lock, then the reset key if backing off keeps failing.
  void Unstick(double steer, int attempt);

  static constexpr int kTickFrames = 5;

  Navigator* nav_ = nullptr;  // told of every frame while a drive is under way
  bool reversing_ = false;    // the car is in reverse (the brake held from a standstill)
  double lastKmh_ = 0;        // the speed readout at the last look
  // Where the water cannon points, counted from the keys held in the water view (degrees;
  // it starts ahead, a little up).
  static constexpr double kCannonStartPitch = 2;
  double cannonYaw_ = 0;
  double cannonPitch_ = kCannonStartPitch;

  GameProcess& game_;
  std::string dataDir_;
  double frameTime_;
  bool shots_;
  long long frames_ = 0;
  double gameTime_ = 0;
  std::set<std::string> held_;
  View last_;
  std::vector<std::string> faults_;
  int shotCount_ = 0;
  int declinedCalls_ = 0;
};

}  // namespace pc::player
