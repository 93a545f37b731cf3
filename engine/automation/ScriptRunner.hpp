#pragma once
// The automation script of headless runs: one command a line, each answered with one JSON
// object a line on the output stream. A command that cannot be done answers
// {"ok":false,"error":...} and the run goes on. The command list is in docs/automation.md.
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pc {

class Engine;
class FixtureCommands;
class LogCapture;

// The ranges a script may ask for; a value outside is refused with an error, so that no
// command runs for ever (a huge time scale makes every frame run countless fixed steps, a
// tiny frame time makes a wait run countless frames).
inline constexpr double kMinFrameTime = 0.001;  // real seconds of one frame
inline constexpr double kMaxFrameTime = 1.0;
inline constexpr double kMaxTimeScale = 100.0;
inline constexpr double kMaxAdvanceSeconds = 3600.0;  // game seconds in one advance
inline constexpr double kMaxWaitSeconds = 3600.0;     // real seconds in one wait
inline constexpr long long kMaxFramesPerCommand = 1000000;
inline constexpr double kMaxCoordinate = 1.0e6;  // metres from the origin, for place

// True for a frame time the runner accepts (finite, within the range above).
bool FrameTimeInRange(double seconds);

class ScriptRunner {
 public:
  // `frameTime` is the fixed real time of one frame (seconds). Outside FrameTimeInRange
  // every command is refused with an error that says so. `earlierLog`, when given, is a
  // capture started before the runner (at the game's start-up): the first `log` returns
  // its lines too. Without one, the log is captured from here on.
  ScriptRunner(Engine& engine, std::ostream& out, double frameTime);
  ScriptRunner(Engine& engine, std::ostream& out, double frameTime,
               std::unique_ptr<LogCapture> earlierLog);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs one line; false once the script asked to quit (or the engine did).
  bool RunLine(std::string_view line);
  // Runs every line of the stream; returns the number of commands that failed.
  int Run(std::istream& in);
  int failures() const { return failures_; }

  // The answer to one command, without writing it (used by tests).
  nlohmann::json Execute(std::string_view line);

 private:
  using Args = std::vector<std::string>;
  nlohmann::json Dispatch(const Args& a);
  nlohmann::json Step(int frames);
  nlohmann::json Advance(double seconds);
  nlohmann::json WaitFor(const Args& a);
  nlohmann::json Call(const Args& a);
  nlohmann::json Click(const Args& a);
  nlohmann::json Pointer(const Args& a);
  nlohmann::json Key(const Args& a);
  nlohmann::json Pad(const Args& a);
  nlohmann::json Text(const Args& a);
  nlohmann::json Place(const Args& a);
  nlohmann::json Store(const Args& a);
  nlohmann::json Query(const Args& a);
  nlohmann::json Logs();
  nlohmann::json Screenshot(const Args& a);
  nlohmann::json Hash();

  Engine& engine_;
  std::ostream& out_;
  double frameTime_;
  std::unique_ptr<LogCapture> logs_;
  std::unique_ptr<FixtureCommands> fixtures_;  // children, count, set, sounds, device
  int failures_ = 0;
  bool quit_ = false;
};

// Splits a command line into words; "double quotes" keep spaces, \" and \\ escape.
std::vector<std::string> SplitCommand(std::string_view line);

}  // namespace pc
