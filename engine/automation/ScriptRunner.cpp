/*
 * Turns lines of text into calls on the running engine and answers each command with one JSON
 * object. A line goes from RunLine to Execute, which splits it and turns exceptions into failed
 * answers, and on to Dispatch, which picks the method by the first word. The commands run the
 * frames themselves, each with the same frameTime_, so input fed by one command waits for a
 * command that steps. Failures are counted and answers written in RunLine; Execute called directly
 * does neither.
 */
#include "engine/automation/ScriptRunner.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "engine/automation/FixtureCommands.hpp"
#include "engine/automation/ObjectPaths.hpp"
#include "engine/automation/ScreenCommand.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Platform.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/store/PersistentStore.hpp"

namespace pc {

using nlohmann::json;

namespace {

// The "ok" of false is what RunLine counts as a failure, so a command that could not do its work
// has to answer through here.
json Fail(std::string message) {
  return json{{"ok", false}, {"error", std::move(message)}};
}
json Ok() {
  return json{{"ok", true}};
}

json ToJson(const Vec3& v) {
  return json::array({v.x, v.y, v.z});
}

// Vectors and colours become plain arrays; the other kinds go through the JSON library's own
// conversion, so a new kind it cannot convert stops the build here. WaitFor compares these results
// with the script's value, so changing a form changes what `wait field` matches.
json ToJson(const InspectValue& v) {
  return std::visit(
      [](const auto& x) -> json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, Vec2>) {
          return json::array({x.x, x.y});
        } else if constexpr (std::is_same_v<T, Vec3>) {
          return ToJson(x);
        } else if constexpr (std::is_same_v<T, Color>) {
          return json::array({x.r, x.g, x.b, x.a});
        } else {
          return json(x);
        }
      },
      v);
}

// Takes the whole of s or fails: "12x" stops at the x, short of the end. In that case out already
// holds 12, so callers must not use it after a false. A leading space or plus sign is refused too.
bool ParseInt(std::string_view s, long long& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

bool ParseDouble(const std::string& s, double& out) {
  // For an empty string strtod reads nothing and leaves end at the start, which is also the end,
  // so the test below would pass it as 0.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // "1e999" overflows to infinity and "nan" parses in full; isfinite turns both away, so the range
  // checks in the callers only see real numbers.
  return end == s.c_str() + s.size() && std::isfinite(out);
}

// A number that fits a float (converting a larger double is undefined).
bool ParseFloat(const std::string& s, double& out) {
  return ParseDouble(s, out) && std::fabs(out) <= std::numeric_limits<float>::max();
}

const char* ProblemName(SaveProblem p) {
  switch (p) {
    case SaveProblem::None: return "none";
    case SaveProblem::DiskFull: return "disk full";
    case SaveProblem::ReadOnly: return "read-only";
    case SaveProblem::Failed: return "failed";
  }
  // Reached only by a value outside the enumerators. With no default case, a compiler can warn
  // when an enumerator is added and not named above.
  return "failed";
}

// 64-bit FNV-1a over bytes, for the state hash.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Value(const T& v) {
    // Hashes the bytes as they lie in memory, so T must have no padding and no pointers, or equal
    // states could give different digests.
    Bytes(&v, sizeof v);
  }
  void Text(std::string_view s) {
    // The length goes in first to keep neighbouring texts apart: "ab" then "c" would otherwise
    // feed the same bytes as "a" then "bc".
    Value(s.size());
    Bytes(s.data(), s.size());
  }
  std::string Hex() const { return fmt::format("{:016x}", h); }
};

// Walks the tree parent first, children in order, and adds each object visited to count.
void HashObject(Fnv& f, const SceneObject& o, std::size_t& count) {
  ++count;
  f.Text(o.name());
  f.Value(o.activeSelf());
  const Vec3 p = o.position();
  const Quat r = o.rotation();
  // Fed one number at a time, so the layout of Vec3 and Quat does not matter. Bits count, not
  // values: 0 and -0 give different digests.
  for (float x : {p.x, p.y, p.z, r.x, r.y, r.z, r.w}) f.Value(x);
  // Without the child count, a parent with one child would hash like two objects side by side.
  f.Value(o.childCount());
  for (std::size_t i = 0; i < o.childCount(); ++i) HashObject(f, *o.child(i), count);
}

// The first type that fits wins, so the order of the tests matters: "5" becomes an int, "5.0" a
// float, and "3000000000", too large for 32 bits, also a float. What fits none of them stays text.
HandlerArg ParseArg(const std::string& s) {
  long long i;
  double d;
  if (s == "true") return true;
  if (s == "false") return false;
  if (ParseInt(s, i) && i >= INT32_MIN && i <= INT32_MAX) return static_cast<int>(i);
  if (ParseFloat(s, d)) return static_cast<float>(d);
  return s;
}

}  // namespace

std::vector<std::string> SplitCommand(std::string_view line) {
  std::vector<std::string> out;
  std::string cur;
  // `any` records that the current word had quotes, so that `text ""` yields two words, the second
  // one empty, instead of dropping it.
  bool inQuotes = false, any = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inQuotes) {
      // A backslash escapes only a quote or another backslash, and only inside quotes; elsewhere
      // it is kept, so "C:\dir" comes through unchanged.
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        cur += line[++i];
      } else if (c == '"') {
        inQuotes = false;
      } else {
        cur += c;
      }
    } else if (c == '"') {
      // A quote does not start a new word: ab"c d" is the single word abc d.
      inQuotes = true;
      any = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (any || !cur.empty()) out.push_back(std::move(cur));
      // A moved-from string has an unspecified value, so it is emptied before the next word is
      // gathered.
      cur.clear();
      any = false;
    } else {
      cur += c;
    }
  }
  // Ends the last word, which has no space after it. A quote left open is closed by the end of the
  // line.
  if (any || !cur.empty()) out.push_back(std::move(cur));
  return out;
}

// Both ends of the range are accepted.
bool FrameTimeInRange(double seconds) {
  return std::isfinite(seconds) && seconds >= kMinFrameTime && seconds <= kMaxFrameTime;
}

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, double frameTime)
    : ScriptRunner(engine, out, frameTime, nullptr) {}

// A capture handed in is owned from here on; without one, a new capture is created at this point.
ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, double frameTime,
                           std::unique_ptr<LogCapture> earlierLog)
    : engine_(engine),
      out_(out),
      frameTime_(frameTime),
      logs_(earlierLog ? std::move(earlierLog) : std::make_unique<LogCapture>()),
      fixtures_(std::make_unique<FixtureCommands>(engine)) {}

// Defined here because the header only declares LogCapture and FixtureCommands, and unique_ptr
// needs the complete types to delete them.
ScriptRunner::~ScriptRunner() = default;

// Blank lines and lines starting with # are skipped without an answer, so the answers match the
// commands one to one, not the lines of the script.
bool ScriptRunner::RunLine(std::string_view line) {
  if (quit_) return false;
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos || line[first] == '#') return true;
  json answer = Execute(line);
  if (!answer.value("ok", false)) ++failures_;
  // The replace handler puts a substitute character for bytes that are not valid UTF-8; the
  // default one would throw here, outside the try block of Execute.
  out_ << answer.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
  // Flushed after each answer so that a program driving the run through a pipe can read it before
  // sending the next command.
  out_.flush();
  return !quit_ && !engine_.quitRequested();
}

// The count covers the whole life of the runner, including lines given to RunLine earlier.
int ScriptRunner::Run(std::istream& in) {
  std::string line;
  while (std::getline(in, line))
    if (!RunLine(line)) break;
  return failures_;
}

json ScriptRunner::Execute(std::string_view line) {
  Args a = SplitCommand(line);
  if (a.empty()) return Ok();
  json j;
  try {
    if (!FrameTimeInRange(frameTime_)) {
      j = Fail(fmt::format("the frame time {} s is outside {} to {} s", frameTime_, kMinFrameTime,
                           kMaxFrameTime));
    } else {
      j = Dispatch(a);
    }
  } catch (const std::exception& e) {
    j = Fail(std::string("command failed: ") + e.what());
  }
  // Added last, so failed answers and those made from exceptions also name their command.
  j["cmd"] = a[0];
  return j;
}

json ScriptRunner::Dispatch(const Args& a) {
  const std::string& c = a[0];
  // The fixture commands are asked first; an empty optional means the word is not theirs and the
  // search goes on below. A name they take can never reach a branch here.
  if (std::optional<json> j = fixtures_->Run(a)) return std::move(*j);
  if (c == "load") {
    if (a.size() != 2) return Fail("usage: load <scene>");
    if (!engine_.HasScene(a[1])) return Fail("no scene named '" + a[1] + "'");
    engine_.LoadScene(a[1]);
    engine_.Frame(frameTime_);  // the switch happens at the end of this frame
    json j = Ok();
    j["scene"] = engine_.activeSceneName();
    return j;
  }
  if (c == "step") {
    // Stays 1 for a bare `step`. `step 0` is allowed and reports the clock without running a
    // frame.
    long long n = 1;
    if (a.size() > 2 || (a.size() == 2 && (!ParseInt(a[1], n) || n < 0)))
      return Fail("usage: step <frames>");
    // Checked before the cast below, which keeps the count well inside an int.
    if (n > kMaxFramesPerCommand)
      return Fail(fmt::format("step: at most {} frames at a time", kMaxFramesPerCommand));
    return Step(static_cast<int>(n));
  }
  if (c == "advance") {
    double s;
    if (a.size() != 2 || !ParseDouble(a[1], s) || s < 0) return Fail("usage: advance <seconds>");
    if (s > kMaxAdvanceSeconds)
      return Fail(fmt::format("advance: at most {} seconds at a time", kMaxAdvanceSeconds));
    return Advance(s);
  }
  if (c == "wait") return WaitFor(a);
  if (c == "call") return Call(a);
  if (c == "click") return Click(a);
  if (c == "pointer") return Pointer(a);
  if (c == "key") return Key(a);
  if (c == "pad") return Pad(a);
  if (c == "text") return Text(a);
  if (c == "place") return Place(a);
  if (c == "store") return Store(a);
  if (c == "query") return Query(a);
  if (c == "log") return Logs();
  if (c == "screenshot") return Screenshot(a);
  // Drops the command word; what remains are the path prefixes, and none at all lists everything.
  if (c == "screen") return DescribeScreen(engine_, Args(a.begin() + 1, a.end()));
  if (c == "hash") {
    if (a.size() != 1) return Fail("usage: hash");
    return Hash();
  }
  if (c == "timescale") {
    double s;
    if (a.size() != 2 || !ParseDouble(a[1], s) || s < 0) return Fail("usage: timescale <value>");
    if (s > kMaxTimeScale) return Fail(fmt::format("timescale: at most {}", kMaxTimeScale));
    // Zero is allowed and pauses game time, after which `advance` is refused while `step` still
    // works.
    engine_.time().timeScale = static_cast<float>(s);
    return Ok();
  }
  if (c == "time") {
    json j = Ok();
    j["frame"] = engine_.time().frameCount;
    j["time"] = engine_.time().time;
    j["unscaledTime"] = engine_.time().unscaledTime;
    j["timeScale"] = engine_.time().timeScale;
    j["scene"] = engine_.activeSceneName();
    return j;
  }
  if (c == "quit") {
    // The answer to `quit` is still written: RunLine looks at this flag only after the output.
    quit_ = true;
    engine_.Quit();
    return Ok();
  }
  return Fail("unknown command '" + c + "'");
}

// Stops early when the game asks to quit and still answers ok, so "frame" tells how far it got.
json ScriptRunner::Step(int frames) {
  for (int i = 0; i < frames && !engine_.quitRequested(); ++i) engine_.Frame(frameTime_);
  json j = Ok();
  j["frame"] = engine_.time().frameCount;
  j["time"] = engine_.time().time;
  return j;
}

json ScriptRunner::Advance(double seconds) {
  if (engine_.time().timeScale <= 0.f && seconds > 0)
    return Fail("game time is paused (time scale 0); use step");
  const double target = engine_.time().time + seconds;
  // Bounded: a time scale too small to get there within the frame limit ends with an error.
  long long n = 0;
  // The small margin absorbs rounding: 0.1 added ten times in doubles gives 0.9999999999999999,
  // and without it a target of 1 would cost an eleventh frame.
  while (engine_.time().time + 1e-9 < target && n < kMaxFramesPerCommand &&
         !engine_.quitRequested()) {
    engine_.Frame(frameTime_);
    ++n;
  }
  // Runs no frame; it only fills in the frame and time fields of a successful answer.
  json j = Step(0);
  // Falling short because of a quit is not an error, only running out of frames is.
  if (engine_.time().time + 1e-9 < target && !engine_.quitRequested()) {
    j = Fail(fmt::format("advance: {} s of game time did not pass in {} frames (time scale {})",
                         seconds, n, engine_.time().timeScale));
    j["time"] = engine_.time().time;
  }
  j["frames"] = n;
  return j;
}

// wait active <path> [timeout seconds]   — steps frames until the object is active
// wait inactive <path> [timeout]         — ... until it is gone or inactive
// wait scene <name> [timeout]            — ... until that scene is the active one
// wait field <path> <field> <value> [timeout] — ... until a component of the object there
//                                            shows that value in its readable state
json ScriptRunner::WaitFor(const Args& a) {
  const bool field = a.size() >= 2 && a[1] == "field";
  // The number of words without a timeout; one more word is read as the timeout. `wait field`
  // takes two words more than the other forms.
  const std::size_t fixed = field ? 5 : 3;
  if (a.size() < fixed || a.size() > fixed + 1)
    return Fail(
        "usage: wait active|inactive|scene <path> [timeout] | wait field <path> <field> <value> "
        "[timeout]");
  double timeout = 60.0;
  if (a.size() == fixed + 1 &&
      (!ParseDouble(a[fixed], timeout) || timeout < 0 || timeout > kMaxWaitSeconds))
    return Fail(fmt::format("bad timeout: seconds from 0 to {}", kMaxWaitSeconds));
  const std::string& what = a[1];
  if (what != "active" && what != "inactive" && what != "scene" && !field)
    return Fail("unknown wait '" + what + "'");
  json wanted;
  // Read as JSON so that types match: 5 is a number, true a boolean, [1,2] an array. To wait for a
  // text that reads 5, the script writes "\"5\"", which SplitCommand turns into "5" with its
  // quotes, a JSON string.
  if (field) wanted = json::parse(a[4], nullptr, false);
  if (field && wanted.is_discarded()) wanted = a[4];  // bare words compare as text
  // Looks the object up afresh on each check, because the frames in between may create or destroy
  // it.
  auto holds = [&] {
    if (what == "scene") return engine_.activeSceneName() == a[2];
    if (field) {
      SceneObject* o = Resolve(engine_, a[2]);
      if (!o) return false;
      for (const auto& comp : o->components()) {
        Inspection info;
        comp->Inspect(info);
        if (const InspectValue* v = info.Find(a[3]); v && ToJson(*v) == wanted) return true;
      }
      return false;
    }
    SceneObject* o = ResolveActive(engine_, a[2]);
    return what == "active" ? o != nullptr : o == nullptr;
  };
  // Measured in unscaled time, so the timeout also runs out while the game is paused.
  const double start = engine_.time().unscaledTime;
  // Tested before the first frame: a condition that already holds answers with 0 waited, and a
  // timeout of 0 is a single check. A quit ends the wait as a failure.
  while (!holds()) {
    if (engine_.time().unscaledTime - start >= timeout || engine_.quitRequested()) {
      json j = Fail("timed out waiting for " + what + " " + a[2]);
      j["waited"] = engine_.time().unscaledTime - start;
      return j;
    }
    engine_.Frame(frameTime_);
  }
  json j = Ok();
  j["waited"] = engine_.time().unscaledTime - start;
  j["time"] = engine_.time().time;
  return j;
}

json ScriptRunner::Call(const Args& a) {
  if (a.size() < 3 || a.size() > 4) return Fail("usage: call <path> <handler> [value]");
  SceneObject* o = Resolve(engine_, a[1]);
  if (!o) return Fail("no object at '" + a[1] + "'");
  HandlerArg arg;
  if (a.size() == 4) arg = ParseArg(a[3]);
  bool found = false;
  // Checked before the call so that a misspelt handler gets an error of its own.
  for (const auto& comp : o->components()) found = found || comp->HasHandler(a[2]);
  if (!found) return Fail("no handler '" + a[2] + "' on '" + a[1] + "'");
  engine_.CallHandler(*o, a[2], arg);
  return Ok();
}

// Presses a widget as a finger would: down and up at the centre of its screen rectangle,
// one frame apart, then one more frame so the click is handled.
json ScriptRunner::Click(const Args& a) {
  if (a.size() != 2) return Fail("usage: click <path>");
  SceneObject* o = engine_.Find(a[1]);
  if (!o) return Fail("no active object at '" + a[1] + "'");
  auto* feed = engine_.service<InputFeed>();
  if (!feed) return Fail("no input service in this run");
  const Vec2* centre = nullptr;
  // Declared outside the loop because centre points into its fields. The loop stops at the first
  // hit, before another Inspect could add to them.
  Inspection info;
  for (const auto& comp : o->components()) {
    comp->Inspect(info);
    if (const InspectValue* v = info.Find("screenCenter")) centre = std::get_if<Vec2>(v);
    if (centre) break;
  }
  if (!centre) return Fail("'" + a[1] + "' has no screen rectangle");
  // Copied so that the release lands where the press did, even if the widget moves in the frame
  // between.
  const Vec2 p = *centre;
  feed->PointerDown(0, p);
  engine_.Frame(frameTime_);
  feed->PointerUp(0, p);
  engine_.Frame(frameTime_);
  json j = Ok();
  j["at"] = json::array({p.x, p.y});
  return j;
}

// Feeds the event without running a frame; the script steps afterwards. The id defaults to 0, the
// pointer that `click` uses.
json ScriptRunner::Pointer(const Args& a) {
  double x, y;
  long long id = 0;
  if (a.size() < 4 || a.size() > 5 || !ParseFloat(a[2], x) || !ParseFloat(a[3], y) ||
      (a.size() == 5 && (!ParseInt(a[4], id) || id < 0 || id > INT32_MAX)))
    return Fail("usage: pointer down|move|up <x> <y> [id]");
  auto* feed = engine_.service<InputFeed>();
  if (!feed) return Fail("no input service in this run");
  const Vec2 p(static_cast<float>(x), static_cast<float>(y));
  const int pid = static_cast<int>(id);
  if (a[1] == "down")
    feed->PointerDown(pid, p);
  else if (a[1] == "move")
    feed->PointerMove(pid, p);
  else if (a[1] == "up")
    feed->PointerUp(pid, p);
  else
    return Fail("usage: pointer down|move|up <x> <y> [id]");
  return Ok();
}

json ScriptRunner::Text(const Args& a) {
  if (a.size() != 2) return Fail("usage: text \"<typed text>\"");
  auto* feed = engine_.service<InputFeed>();
  if (!feed) return Fail("no input service in this run");
  feed->TextInput(a[1]);
  return Ok();
}

// Moves an object to a world position at once, as a teleport: a body on it takes the new pose
// at the next physics step.
json ScriptRunner::Place(const Args& a) {
  static const char* kUsage =
      "usage: place <path> <x> <y> <z> | place <path> facing <target> <distance> [ahead]";
  double x, y, z;
  // Both forms can have five words, so the third word decides. Here x holds the distance.
  if ((a.size() == 5 || (a.size() == 6 && a[5] == "ahead")) && a[2] == "facing") {
    // Stand `distance` metres short of the target, on the line from where the object is
    // now (or, "ahead", in front of the target along its heading), facing it, at the
    // object's own height.
    SceneObject* o = Resolve(engine_, a[1]);
    SceneObject* t = ResolveActive(engine_, a[3]);
    if (!o) return Fail("no object at '" + a[1] + "'");
    if (!t) return Fail("no active object at '" + a[3] + "'");
    if (!ParseDouble(a[4], x) || x < 0 || x > kMaxCoordinate) return Fail(kUsage);
    // With the target at z 10 and distance 2, an object at z 0 gets direction +z and stands at z
    // 8. With "ahead" and a target heading along +z, the direction is -z and it stands at z 12,
    // looking back.
    Vec3 dir = a.size() == 6 ? -t->forward() : t->position() - o->position();
    dir.y = 0.f;
    // Standing right above or below the target leaves no horizontal direction, and normalizing a
    // zero vector would give NaN.
    if (glm::length(dir) < 1e-3f) dir = o->forward();
    dir = glm::normalize(dir);
    const Vec3 p = t->position() - dir * static_cast<float>(x);
    o->SetPositionAndRotation(Vec3(p.x, o->position().y, p.z), LookRotation(dir));
    json j = Ok();
    j["position"] = ToJson(o->position());
    return j;
  }
  if (a.size() != 5 || !ParseDouble(a[2], x) || !ParseDouble(a[3], y) || !ParseDouble(a[4], z))
    return Fail(kUsage);
  if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate ||
      std::fabs(z) > kMaxCoordinate)
    return Fail(
        fmt::format("place: coordinates are metres within {} of the origin", kMaxCoordinate));
  SceneObject* o = Resolve(engine_, a[1]);
  if (!o) return Fail("no object at '" + a[1] + "'");
  const Vec3 to(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  // An object walking the navigation mesh has its position written by the crowd every
  // frame: it is warped instead (onto the mesh near the point), or the place is refused
  // rather than answered with a position the object leaves at once.
  if (NavAgent* agent = o->Get<NavAgent>(); agent && agent->isOnNavMesh()) {
    if (!agent->Warp(to))
      return Fail(fmt::format("place: '{}' walks the navigation mesh, which does not reach {}",
                              a[1], ToJson(to).dump()));
  } else {
    o->SetPosition(to);
  }
  // The position is read back from the object, not echoed from the request, since a warp may end
  // near the point asked for.
  json j = Ok();
  j["position"] = ToJson(o->position());
  return j;
}

json ScriptRunner::Key(const Args& a) {
  if (a.size() != 3 || (a[1] != "down" && a[1] != "up")) return Fail("usage: key down|up <name>");
  auto* feed = engine_.service<InputFeed>();
  if (!feed) return Fail("no input service in this run");
  if (a[1] == "down")
    feed->KeyDown(a[2]);
  else
    feed->KeyUp(a[2]);
  return Ok();
}

json ScriptRunner::Pad(const Args& a) {
  if (a.size() != 3 || (a[1] != "down" && a[1] != "up")) return Fail("usage: pad down|up <button>");
  auto* feed = engine_.service<InputFeed>();
  if (!feed) return Fail("no input service in this run");
  if (!feed->PadButton(a[2], a[1] == "down"))
    return Fail(
        fmt::format("'{}' is not a controller button (a, b, x, y, back, start, "
                    "leftshoulder, dpup ...)",
                    a[2]));
  return Ok();
}

// store get <key> int|float|string | store set <key> int|float|string <value>
// store del <key> | store has <key> | store save
json ScriptRunner::Store(const Args& a) {
  PersistentStore* s = engine_.store();
  if (!s) return Fail("no store in this run");
  if (a.size() == 2 && (a[1] == "save" || a[1] == "status")) {
    const bool saved = a[1] == "save" ? s->Save() : s->status().ok();
    // Read after Save, so that it describes the attempt just made.
    const SaveStatus st = s->status();
    json j = saved ? Ok() : Fail(st.detail.empty() ? "saving failed" : st.detail);
    if (a[1] == "save") j["saved"] = saved;
    j["problem"] = ProblemName(st.problem);
    j["saveUnread"] = st.saveUnread;
    j["unsaved"] = s->HasUnsavedChanges();
    return j;
  }
  if (a.size() < 3) return Fail("usage: store get|set|del|has|save|status ...");
  const std::string& op = a[1];
  const std::string& key = a[2];
  if (op == "has") {
    json j = Ok();
    j["key"] = key;
    j["has"] = s->HasKey(key);
    return j;
  }
  if (op == "del" && a.size() == 3) {
    s->DeleteKey(key);
    return Ok();
  }
  const std::string type = a.size() > 3 ? a[3] : "int";
  if (op == "get" && a.size() <= 4) {
    json j = Ok();
    j["key"] = key;
    // Tells a missing key from a stored 0, which "value" alone cannot.
    j["has"] = s->HasKey(key);
    if (type == "int")
      j["value"] = s->GetInt(key, 0);
    else if (type == "float")
      j["value"] = s->GetFloat(key, 0.f);
    else if (type == "string")
      j["value"] = s->GetString(key);
    else
      return Fail("type must be int, float or string");
    return j;
  }
  if (op == "set" && a.size() == 5) {
    long long i;
    double d;
    if (type == "int") {
      // The value is checked before the store is touched, so a refused `set` leaves the old one in
      // place.
      if (!ParseInt(a[4], i) || i < INT32_MIN || i > INT32_MAX) return Fail("not a 32-bit integer");
      s->SetInt(key, static_cast<int32_t>(i));
    } else if (type == "float") {
      if (!ParseFloat(a[4], d)) return Fail("not a number that fits a float");
      s->SetFloat(key, static_cast<float>(d));
    } else if (type == "string") {
      s->SetString(key, a[4]);
    } else {
      return Fail("type must be int, float or string");
    }
    return Ok();
  }
  return Fail(
      "usage: store get <key> [type] | set <key> <type> <value> | del <key> | has <key> | save | "
      "status");
}

json ScriptRunner::Query(const Args& a) {
  if (a.size() != 2) return Fail("usage: query <path>");
  json j = Ok();
  j["path"] = a[1];
  SceneObject* o = Resolve(engine_, a[1]);
  j["found"] = o != nullptr;
  // A missing object is an answer, not a failure: "ok" stays true and "found" is false.
  if (!o) return j;
  j["name"] = o->name();
  j["tag"] = o->tag();
  j["active"] = o->activeSelf();
  j["activeInHierarchy"] = o->activeInHierarchy();
  j["position"] = ToJson(o->position());
  j["rotation"] = ToJson(EulerAngles(o->rotation()));
  j["children"] = o->childCount();
  json comps = json::array();
  for (const auto& c : o->components()) {
    json cj{{"type", std::string(c->TypeName())}, {"enabled", c->enabled()}};
    Inspection info;
    c->Inspect(info);
    for (const auto& [name, value] : info.fields) {
      cj[name] = ToJson(value);
      // The first widget's readable state is also given at the top level.
      if (!j.contains(name) && (name == "text" || name == "color" || name == "interactable" ||
                                name == "value" || name == "pressed"))
        j[name] = ToJson(value);
    }
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  return j;
}

json ScriptRunner::Logs() {
  json lines = json::array();
  for (const LogLine& l : logs_->TakeNew())
    lines.push_back(json{{"level", log::LevelName(l.level)}, {"text", l.text}});
  json j = Ok();
  j["lines"] = std::move(lines);
  return j;
}

json ScriptRunner::Screenshot(const Args& a) {
  if (a.size() != 2) return Fail("usage: screenshot <file.png>");
  auto* cap = engine_.service<ScreenCapture>();
  // Only a run with a renderer offers the capture service, so headless scripts get this error.
  if (!cap) return Fail("this run draws nothing (no renderer)");
  if (!cap->SaveScreenshot(a[1])) return Fail("could not write the screenshot '" + a[1] + "'");
  json j = Ok();
  j["file"] = a[1];
  return j;
}

// A digest of the simulation's state: the clock, every store value (key order) and every
// object of the live scenes with its pose (hierarchy order), bit for bit. The same seed and
// script give the same digest on every run and build.
json ScriptRunner::Hash() {
  // Kept apart so that, when two runs differ, the answer shows whether the store or the objects
  // diverged. The clock goes into the combined digest alone.
  Fnv all, store, objects;
  std::size_t keys = 0, count = 0;
  if (PersistentStore* s = engine_.store()) {
    s->ForEach([&](std::string_view key, const StoreValue& v) {
      ++keys;
      store.Text(key);
      // The kind of value is hashed too, because an integer 0 and a float 0 can have the same
      // bytes.
      store.Value(v.index());
      std::visit(
          [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>)
              store.Text(x);
            else
              store.Value(x);
          },
          v);
    });
  }
  for (Scene* scene : {&engine_.persistentScene(), &engine_.activeScene()}) {
    objects.Text(scene->name());
    for (const auto& root : scene->roots()) HashObject(objects, *root, count);
  }
  all.Value(engine_.time().frameCount);
  all.Value(engine_.time().time);
  all.Value(store.h);
  all.Value(objects.h);
  json j = Ok();
  j["hash"] = all.Hex();
  j["store"] = store.Hex();
  j["objects"] = objects.Hex();
  j["keys"] = keys;
  j["objectCount"] = count;
  j["frame"] = engine_.time().frameCount;
  return j;
}

}  // namespace pc
