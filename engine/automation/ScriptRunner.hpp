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

class ScriptRunner {
 public:
  // `frameTime` is the fixed real time of one frame (seconds). `earlierLog`, when given,
  // is a capture started before the runner (at the game's start-up): the first `log`
  // returns its lines too. Without one, the log is captured from here on.
  ScriptRunner(Engine& engine, std::ostream& out, double frameTime,
               std::unique_ptr<LogCapture> earlierLog = nullptr);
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
  nlohmann::json Text(const Args& a);
  nlohmann::json Place(const Args& a);
  nlohmann::json Store(const Args& a);
  nlohmann::json Query(const Args& a);
  nlohmann::json Logs();
  nlohmann::json Screenshot(const Args& a);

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
