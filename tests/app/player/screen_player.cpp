// A new player's campaign, played from the screen alone: from a fresh data directory the
// garage, dispatch calls in free drive (walk to the car, get in, accept, chase, ram until
// arrested), the numbered missions 1 to 3 (a drive, a fire, a checkpoint run) with the
// series seen moving on to mission 4, and a parking mission. Further seeds play more calls
// in later sessions on the same data directory. Afterwards the save is read to check that
// what the screen showed was booked.
//
//   screen_player --game BIN [--seed N] [--more-seeds A,B] [--calls N] [--play LIST]
//                 [--data-dir DIR] [--shots]
//   LIST: any of free-drive, missions, parking (comma-separated; default all three), or bike:
//   free drive on the police motorbike (walk to the bike, RIDE with E, accept the calls, ride
//   to the suspect by the marker, ram it until arrested).
//
// Exit code 0 when every activity was won and no press went unanswered; 1 otherwise, with
// what failed and why; 2 for bad arguments. The data directory (screenshots at each fault,
// the game's log) is kept when the run fails.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/app/player/GameProcess.hpp"
#include "tests/app/player/Player.hpp"
#include "tests/app/player/Screen.hpp"

namespace pc::player {
namespace {

constexpr double kFrameTime = 0.02;

struct Options {
  std::string game;
  int seed = 1;
  std::vector<int> moreSeeds;
  int calls = 2;
  std::set<std::string> play{"free-drive", "missions", "parking"};
  std::string dataDir;
  bool shots = false;
  bool trace = false;
};

std::vector<std::string> SplitList(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) out.push_back(item);
  return out;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    if (a == "--shots" || a == "--trace") {
      (a == "--shots" ? o.shots : o.trace) = true;
      continue;
    }
    if (!(v = next())) return std::nullopt;
    if (a == "--game") {
      o.game = *v;
    } else if (a == "--seed") {
      o.seed = std::atoi(v->c_str());
    } else if (a == "--more-seeds") {
      for (const std::string& s : SplitList(*v)) o.moreSeeds.push_back(std::atoi(s.c_str()));
    } else if (a == "--calls") {
      o.calls = std::atoi(v->c_str());
    } else if (a == "--play") {
      o.play.clear();
      for (const std::string& s : SplitList(*v)) {
        if (s != "free-drive" && s != "missions" && s != "parking" && s != "bike")
          return std::nullopt;
        o.play.insert(s);
      }
    } else if (a == "--data-dir") {
      o.dataDir = *v;
    } else {
      return std::nullopt;
    }
  }
  if (o.game.empty()) return std::nullopt;
  return o;
}

// The number a label ends with ("MISSION 4" -> 4, "1,204" -> 1204).
std::optional<long long> NumberIn(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.empty()) return std::nullopt;
  return std::atoll(digits.c_str());
}

// Waits until the label at `path` stops changing (a reward counting up) and reads it.
std::optional<long long> SettledNumber(Player& p, const std::string& path, double timeout) {
  std::string shown;
  double sameSince = p.clock();
  const double until = p.clock() + timeout;
  while (p.clock() < until) {
    View v = p.Look();
    const Widget* w = v.At(path);
    const std::string now = w ? w->text : "";
    if (now != shown) {
      shown = now;
      sameSince = p.clock();
    } else if (!shown.empty() && p.clock() - sameSince >= 1.0) {
      break;
    }
    p.Pass(0.1);
  }
  return NumberIn(shown);
}

struct Campaign {
  Options options;
  std::deque<Activity> activities;  // stable references while more are begun
  long long rewardsSeen = 0;        // coins the screen said were paid
  bool rewardsKnown = true;
  std::vector<std::string> faults;
  std::vector<std::string> failures;

  Activity& Begin(std::string name) {
    activities.push_back(Activity{std::move(name)});
    return activities.back();
  }
  void Paid(std::optional<long long> coins) {
    if (coins)
      rewardsSeen += *coins;
    else
      rewardsKnown = false;
  }
};

// What a call's message says is on the run.
std::string SuspectKind(const std::string& message) {
  for (const char* word :
       {"male", "female", "man ", "woman", "pedestrian", "person", "thief", "robber"})
    if (message.find(word) != std::string::npos) return "on foot";
  for (const char* word : {"truck", "lorry"})
    if (message.find(word) != std::string::npos) return "truck";
  return "vehicle";
}

// --- Free drive ------------------------------------------------------------------------

// A chase may take this long (seconds of play: a few seconds of real time); a suspect not
// caught after the give-up time is let go for the next call.
constexpr double kChaseSeconds = 900;
constexpr double kGiveUpSeconds = 300;

// `afterDecline`: a call was declined during the last chase, and the next one comes later.
// `on`: how the activity is named ("free drive", "motorbike").
void PlayCall(Player& p, Campaign& c, int n, bool afterDecline, const char* on = "free drive") {
  Activity& a = c.Begin(fmt::format("{}: call {}", on, n));
  // The last arrest's reward leaves the screen first; then calls come every 15 to 45 s,
  // or 5 to 10 minutes after one was declined (one that came in during the last chase).
  if (!p.WaitUntil([](const View& s) { return s.Named("ArrestReward") == nullptr; }, 10))
    p.Fault("the arrest reward stayed on screen for more than 10 s");
  const double wait = afterDecline ? 620 : 60;
  auto prompt =
      p.WaitUntil([](const View& s) { return s.Button("ACCEPT") != nullptr; }, wait, 0.25);
  if (!prompt) p.Fail(fmt::format("no emergency call came within {:.0f} s of free drive", wait));
  const double start = p.clock();
  const auto accept = [&] {
    p.Tap("Return");
    if (!p.WaitUntil([](const View& s) { return s.Button("ACCEPT") == nullptr; }, 1.0)) {
      p.Fault("pressed Enter with the call prompt up: 1 s later ACCEPT was still on screen");
      p.Click(p.Look(), "ACCEPT");
    }
    std::string message;
    if (auto banner =
            p.WaitUntil([](const View& s) { return s.At("Banner/Message") != nullptr; }, 2.0))
      message = banner->At("Banner/Message")->text;
    return message;
  };
  std::string message = accept();
  const auto arrested = [](const View& s) {
    const Widget* r = s.Named("ArrestReward");
    return r && NumberIn(r->text).value_or(0) > 0;
  };
  // A suspect not caught in a few minutes has got away: the next call that comes in is
  // taken (it sends the one that got away home), as a player would.
  int taken = 1;
  for (;;) {
    const double since = p.clock();
    DriveGoal chase{"the suspect",
                    [&](const View& s) {
                      return arrested(s) ||
                             (s.Button("ACCEPT") && p.clock() - since > kGiveUpSeconds);
                    },
                    kChaseSeconds - (since - start), 90};
    chase.moving = true;
    if (arrested(p.Drive(chase))) break;
    message = accept();
    ++taken;
  }
  const std::string kind = SuspectKind(message);
  a.name += " (" + kind + ")";
  a.took = p.clock() - start;
  const std::optional<long long> reward = SettledNumber(p, "ArrestReward", 5);
  c.Paid(reward);
  a.won = true;
  a.note = fmt::format("\"{}\"; reward {}", message.substr(0, 70),
                       reward ? std::to_string(*reward) : "unread");
  if (taken > 1) a.note += fmt::format(" (call {} taken: the earlier suspects got away)", taken);
  p.Screenshot("arrest");
}

void PlayFreeDrive(Player& p, Campaign& c, int calls) {
  p.StartMode("FREE DRIVE");
  p.WalkToCar();
  p.Board();
  bool afterDecline = false;
  for (int n = 1; n <= calls; ++n) {
    try {
      const int declined = p.declinedCalls();
      PlayCall(p, c, n, afterDecline);
      afterDecline = p.declinedCalls() > declined;
    } catch (const PlayFailure& e) {
      c.failures.push_back(e.what());
      p.ReleaseAll();
      break;  // a chase that cannot be won leaves the rest of the calls unplayable
    }
  }
  p.BackToGarage();
}

// Free drive on the police motorbike: the same calls, chased and rammed from the bike.
void PlayMotorbike(Player& p, Campaign& c, int calls) {
  p.StartMode("FREE DRIVE");
  p.WalkToBike();
  p.Ride();
  // No picture of setting off: from the first screenshot on every frame is drawn, and the
  // arrest's picture shows the riding view.
  bool afterDecline = false;
  for (int n = 1; n <= calls; ++n) {
    try {
      const int declined = p.declinedCalls();
      PlayCall(p, c, n, afterDecline, "motorbike");
      afterDecline = p.declinedCalls() > declined;
    } catch (const PlayFailure& e) {
      c.failures.push_back(e.what());
      p.ReleaseAll();
      break;
    }
  }
  p.BackToGarage();
}

// --- Numbered missions -----------------------------------------------------------------

enum class MissionKind { Drive, Fire, Checkpoints };

// A fire has a few wrecks; the cannon reaches one this far ahead.
constexpr int kMaxWrecks = 6;
constexpr double kSprayFromMetres = 24;

bool MissionOver(const View& s) {
  return s.Label("MISSION COMPLETE") || s.Label("CHECKPOINT RUN COMPLETE") ||
         s.Label("TIME IS UP") || (s.Button("RETRY") && !s.Label("PAUSED"));
}

// Plays the mission that has just begun; true when won.
void PlayMission(Player& p, Campaign& c, int number, MissionKind kind) {
  static const char* kKinds[] = {"drive", "fire", "checkpoint run"};
  Activity& a = c.Begin(fmt::format("mission {} ({})", number, kKinds[static_cast<int>(kind)]));
  View v = p.Look();
  if (!v.Label(fmt::format("MISSION {}", number)))
    p.Fault(fmt::format("mission {} began but the mission label does not say MISSION {}:\n{}",
                        number, number, v.Describe()));
  const double start = p.clock();
  std::optional<double> countdown;
  const auto over = [&](const View& s) {
    if (MissionOver(s)) return true;
    if (auto left = s.CountdownSeconds()) countdown = left;
    return false;
  };
  p.WalkToCar();
  p.Board();
  if (kind == MissionKind::Fire) {
    // To each burning wreck in turn, stopped 20 to 30 m short of it (where the jet comes
    // down as the cannon stands), then water until it is out; on a city fire the way back
    // to the station follows.
    const auto fireOut = [&](const View& s) { return over(s) || s.Shows("BACK TO THE STATION"); };
    for (int wreck = 1; wreck <= kMaxWrecks && !fireOut(v); ++wreck) {
      DriveGoal toFire{"the fire", fireOut, 120, 60, false, kSprayFromMetres};
      v = p.Drive(toFire);
      if (fireOut(v)) break;
      // Out, or the marker on the next wreck, out of the jet's reach from here.
      const auto nextOrOut = [&](const View& s) {
        const std::optional<double> m = s.MarkerMetres();
        return fireOut(s) || (m && (*m > kSprayFromMetres + 7 || *m < kSprayFromMetres - 8));
      };
      v = p.Spray(nextOrOut, 60);
    }
    if (!fireOut(v))
      p.Fail(fmt::format("mission {}: {} wrecks put out and the fire still burns", number,
                         kMaxWrecks));
  }
  if (!MissionOver(v))
    v = p.Drive(DriveGoal{kind == MissionKind::Fire ? "the station" : "the finish", over, 150, 80});
  if (v.Label("TIME IS UP") || (v.Button("RETRY") && !v.Label("MISSION COMPLETE")))
    p.Fail(fmt::format(
        "mission {}: the countdown ran out ({} m still to go)", number,
        p.last().MarkerMetres() ? fmt::format("{:.0f}", *p.last().MarkerMetres()) : "?"));
  a.took = p.clock() - start;
  a.margin = countdown;
  a.won = true;
  p.Screenshot(fmt::format("mission-{}-won", number));
  if (v.Label("MISSION COMPLETE")) {
    const std::optional<long long> reward = SettledNumber(p, "Elapsed2/Value", 6);
    c.Paid(reward);
    const View shown = p.Look();
    const Widget* time = shown.At("Elapsed1/Value");
    a.note = fmt::format("finish screen: time {}, reward {}", time ? time->text : "?",
                         reward ? std::to_string(*reward) : "unread");
    // A checkpoint run's bonus comes on top, on a row of its own.
    if (const Widget* bonus = shown.At("CheckpointBonus/Value")) {
      const std::optional<long long> paid = NumberIn(bonus->text);
      c.Paid(paid);
      a.note += fmt::format(", run bonus {}", paid ? std::to_string(*paid) : "unread");
    }
  } else {
    const std::optional<long long> reward = SettledNumber(p, "CheckpointFinal/Box/Reward", 4);
    c.Paid(reward);
    a.note = fmt::format("checkpoint run complete, reward {}",
                         reward ? std::to_string(*reward) : "unread");
  }
}

// From a finish screen to the next mission: the next button, the load, the fly-in.
View NextMission(Player& p) {
  View v = p.Look();
  p.Click(v, v.Button("NEXT MISSION") ? "NEXT MISSION" : "NEXT RUN");
  if (!p.WaitUntil([](const View& s) { return s.Button("II") == nullptr; }, 5))
    p.Fail("pressed the next-mission button: the finish screen stayed");
  auto begun = p.WaitUntil(
      [](const View& s) { return s.Button("II") != nullptr && !MissionOver(s); }, 40, 0.2);
  if (!begun) p.Fail("pressed the next-mission button: 40 s later the next mission had not begun");
  p.NewScene();
  return *begun;
}

void PlayMissions(Player& p, Campaign& c) {
  p.StartMode("MISSIONS");
  const MissionKind kinds[] = {MissionKind::Drive, MissionKind::Fire, MissionKind::Checkpoints};
  for (int n = 1; n <= 3; ++n) {
    PlayMission(p, c, n, kinds[n - 1]);
    View next = NextMission(p);
    if (n == 3) {
      Activity& a = c.Begin("mission series moves on to mission 4");
      a.won = next.Label("MISSION 4") != nullptr;
      const Widget* label = next.Named("MissionText");
      a.note =
          "the mission label shows " + (label ? "\"" + label->text + "\"" : std::string("nothing"));
      if (!a.won)
        c.failures.push_back("after mission 3 was won, the next mission is not MISSION 4: " +
                             a.note);
    }
  }
  p.BackToGarage();
}

// --- Parking ---------------------------------------------------------------------------

void PlayParking(Player& p, Campaign& c) {
  Activity& a = c.Begin("parking mission");
  p.StartMode("PARKING");
  const double start = p.clock();
  std::optional<double> countdown;
  const auto over = [&](const View& s) {
    if (MissionOver(s)) return true;
    if (auto left = s.CountdownSeconds()) countdown = left;
    return false;
  };
  p.Board();  // parking starts at the wheel; this only checks that
  View v = p.Drive(DriveGoal{"the free bay", over, 150, 40, true});
  if (!v.Label("MISSION COMPLETE"))
    p.Fail("the parking mission ended without MISSION COMPLETE:\n" + v.Describe());
  a.took = p.clock() - start;
  a.margin = countdown;
  a.won = true;
  const std::optional<long long> reward = SettledNumber(p, "Elapsed2/Value", 6);
  c.Paid(reward);
  a.note = fmt::format("reward {}", reward ? std::to_string(*reward) : "unread");
  p.Screenshot("parked");
  p.BackToGarage();
}

// --- A session -------------------------------------------------------------------------

// Runs `body`; a lost game or a failed goal is written down and the session ends.
template <class F>
void Attempt(Player& p, Campaign& c, const char* what, F&& body) {
  try {
    body();
  } catch (const PlayFailure& e) {
    c.failures.push_back(e.what());
    std::fprintf(stderr, "FAILED %s: %s\n", what, e.what());
    // Back to the garage for the next mode, if the game lets us.
    try {
      p.ReleaseAll();
      p.BackToGarage();
    } catch (const std::exception& again) {
      throw GameLost(std::string("could not return to the garage after the failure: ") +
                     again.what());
    }
  }
}

long long StoreInt(GameProcess& g, const std::string& key) {
  const nlohmann::json a = g.Send("store get " + key);
  return a.value("value", 0LL);
}

void Session(const Options& o, int seed, bool everything, Campaign& c) {
  GameProcess game(o.game, seed, kFrameTime, o.dataDir);
  Player p(game, o.dataDir, kFrameTime, o.shots);
  p.context = fmt::format("seed {}", seed);
  p.trace = o.trace;
  if (o.trace) game.LogTo(fmt::format("{}/transcript-seed{}.txt", o.dataDir, seed));
  try {
    p.WaitForGarage();
    const long long coinsBefore = StoreInt(game, "coin");  // checking only: the start balance
    const long long seenBefore = c.rewardsSeen;
    if (o.play.count("free-drive"))
      Attempt(p, c, "free drive", [&] { PlayFreeDrive(p, c, o.calls); });
    if (o.play.count("bike")) Attempt(p, c, "motorbike", [&] { PlayMotorbike(p, c, o.calls); });
    if (everything && o.play.count("missions"))
      Attempt(p, c, "missions", [&] { PlayMissions(p, c); });
    if (everything && o.play.count("parking")) Attempt(p, c, "parking", [&] { PlayParking(p, c); });
    // Checks: what the screen said was paid is in the save.
    const long long coinsAfter = StoreInt(game, "coin");
    if (c.rewardsKnown && coinsAfter - coinsBefore != c.rewardsSeen - seenBefore)
      c.failures.push_back(
          fmt::format("seed {}: the screen showed {} coins paid but the balance went from {} to {}",
                      seed, c.rewardsSeen - seenBefore, coinsBefore, coinsAfter));
    const nlohmann::json t = game.Send("time");
    std::printf(
        "seed %d: %.1f s of game time, %lld commands, coin %lld -> %lld, Levels %lld, LevelsPark "
        "%lld\n",
        seed, t.value("time", 0.0), game.commandsSent(), coinsBefore, coinsAfter,
        StoreInt(game, "Levels"), StoreInt(game, "LevelsPark"));
  } catch (const GameLost& e) {
    c.failures.push_back(fmt::format("seed {}: {}", seed, e.what()));
    std::fprintf(stderr, "The game was lost: %s\nLast commands:\n", e.what());
    for (const std::string& line : game.Transcript()) std::fprintf(stderr, "%s\n", line.c_str());
  } catch (const PlayFailure& e) {
    c.failures.push_back(e.what());
  }
  for (const std::string& f : p.faults()) c.faults.push_back(f);
  if (!c.failures.empty()) {
    std::fprintf(stderr, "Last commands of seed %d:\n", seed);
    const auto lines = game.Transcript();
    for (std::size_t i = lines.size() > 16 ? lines.size() - 16 : 0; i < lines.size(); ++i)
      std::fprintf(stderr, "%s\n", lines[i].c_str());
  }
  // 0: every command answered ok, 1: some did not (the player judges those itself). Any
  // other end (a crash, a sanitizer's report) is a failure, whatever the screen showed.
  const int rc = game.Quit();
  if (rc != 0 && rc != 1) {
    std::string tail;
    std::ifstream err(o.dataDir + "/stderr.txt");
    for (std::string line; std::getline(err, line);) tail += line + "\n";
    if (tail.size() > 3000) tail = "..." + tail.substr(tail.size() - 3000);
    c.failures.push_back(fmt::format(
        "seed {}: the game ended with exit code {}; its standard error:\n{}", seed, rc, tail));
  }
}

int Run(Options o) {
  const bool ownDir = o.dataDir.empty();
  if (ownDir) {
    char pattern[] = "/tmp/screen-player-XXXXXX";
    if (!::mkdtemp(pattern)) {
      std::perror("mkdtemp");
      return 2;
    }
    o.dataDir = pattern;
  }
  std::filesystem::create_directories(o.dataDir);
  Campaign c;
  c.options = o;
  Session(o, o.seed, true, c);
  for (int seed : o.moreSeeds) {
    Options calls = o;
    calls.play = {"free-drive"};
    Session(calls, seed, false, c);
  }

  std::printf("\n%-44s %-6s %9s %10s  %s\n", "activity", "result", "took (s)", "margin (s)",
              "what the screen showed");
  for (const Activity& a : c.activities)
    std::printf("%-44s %-6s %9.1f %10s  %s\n", a.name.c_str(), a.won ? "won" : "LOST", a.took,
                a.margin ? fmt::format("{:.1f}", *a.margin).c_str() : "-", a.note.c_str());
  for (const std::string& f : c.faults) std::printf("FAULT   %s\n", f.c_str());
  for (const std::string& f : c.failures) std::printf("FAILED  %s\n", f.c_str());
  const bool ok = c.faults.empty() && c.failures.empty();
  if (ok && ownDir) {
    std::filesystem::remove_all(o.dataDir);
  } else {
    std::printf("data directory kept: %s\n", o.dataDir.c_str());
  }
  std::printf("screen player: %s\n", ok ? "every activity won" : "FAILED");
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace pc::player

int main(int argc, char** argv) {
  const auto options = pc::player::ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: %s --game BIN [--seed N] [--more-seeds A,B] [--calls N] "
                 "[--play free-drive,missions,parking,bike] [--data-dir DIR] [--shots]\n",
                 argv[0]);
    return 2;
  }
  return pc::player::Run(*options);
}
