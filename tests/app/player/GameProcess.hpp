#pragma once
// The game binary run headless as a child process, driven through its automation script
// on standard input: one command a line, one JSON answer a line on standard output. The
// game's log goes to its data directory; its standard error is kept in `stderr.txt` there.
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pc::player {

// The game stopped answering, died, or answered something that is not one JSON line.
struct GameLost : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class GameProcess {
 public:
  // Starts `binary --headless --seed SEED --frame-time FRAME --data-dir DIR --script -`.
  GameProcess(const std::string& binary, int seed, double frameTime, const std::string& dataDir);
  ~GameProcess();  // sends `quit` if still running, then waits for the exit
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Sends one command and returns its answer. Throws GameLost when no answer comes within
  // `timeoutSeconds` of real time or the process ends.
  nlohmann::json Send(const std::string& command, double timeoutSeconds = 120.0);

  // The last commands and their answers (answers cut to a few hundred characters), oldest
  // first: printed when a session fails.
  std::vector<std::string> Transcript() const { return {recent_.begin(), recent_.end()}; }
  long long commandsSent() const { return sent_; }
  // Writes every command and its whole answer to this file from now on ("" stops).
  void LogTo(const std::string& file);

  // Ends the session (`quit`) and returns the exit code; -1 when it had to be killed.
  int Quit();

 private:
  bool ReadLine(std::string& line, double timeoutSeconds);
  void Remember(std::string entry);

  int pid_ = -1;
  int toGame_ = -1;
  int fromGame_ = -1;
  std::string buffer_;
  std::deque<std::string> recent_;
  std::FILE* log_ = nullptr;
  long long sent_ = 0;
  int exitCode_ = -2;
};

}  // namespace pc::player
