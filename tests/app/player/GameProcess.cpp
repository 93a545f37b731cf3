/*
 * Runs the game as a child process and talks to it over two pipes, one line each way at a time.
 * The constructor spawns it, Send writes a command and blocks in ReadLine for the answer, and Quit
 * ends and reaps it. Answers carry no identifier, so they are matched to commands by order alone.
 * A pid_ of -1 means there is no child: Send then throws and Quit returns the stored exit code.
 */
#include "tests/app/player/GameProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fmt/format.h>

extern char** environ;

namespace pc::player {

namespace {

constexpr std::size_t kTranscriptLines = 60;
constexpr std::size_t kAnswerShown = 400;  // characters of an answer kept in the transcript

// Resets the descriptor to -1, so a second call on the same one does nothing.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

GameProcess::GameProcess(const std::string& binary, int seed, double frameTime,
                         const std::string& dataDir) {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0)
    throw GameLost(fmt::format("pipe: {}", std::strerror(errno)));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const std::string errFile = dataDir + "/stderr.txt";
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  // Runs in the child after the dup2 actions, which still need these descriptors. A write end left
  // open there would keep the game from seeing end of input.
  for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);

  const std::string seedText = std::to_string(seed);
  // The shortest text that reads back as the same double; std::to_string would cut 1/60 to
  // 0.016667.
  const std::string frameText = fmt::format("{}", frameTime);
  std::vector<std::string> args{binary,         "--headless", "--seed",     seedText,
                                "--frame-time", frameText,    "--data-dir", dataDir,
                                "--script",     "-",          "--quiet"};
  // These pointers point into the strings of args, which must stay alive and unchanged until
  // posix_spawn returns.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  toGame_ = in[1];
  fromGame_ = out[0];
  // posix_spawn returns its error number instead of setting errno. The destructor does not run
  // when a constructor throws, so the pipe ends are closed here.
  if (rc != 0) {
    pid_ = -1;
    CloseFd(toGame_);
    CloseFd(fromGame_);
    throw GameLost(fmt::format("could not start {}: {}", binary, std::strerror(rc)));
  }
  ::signal(SIGPIPE, SIG_IGN);  // a game that died shows as a failed write, not a signal
}

GameProcess::~GameProcess() {
  try {
    Quit();
  } catch (...) {
  }
  if (log_) std::fclose(log_);
}

void GameProcess::Remember(std::string entry) {
  recent_.push_back(std::move(entry));
  while (recent_.size() > kTranscriptLines) recent_.pop_front();
}

// Returns false on timeout, error or end of output, leaving any partial line in buffer_. Text
// after the newline stays there for the next call.
bool GameProcess::ReadLine(std::string& line, double timeoutSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (;;) {
    if (const std::size_t nl = buffer_.find('\n'); nl != std::string::npos) {
      line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fromGame_, POLLIN, 0};
    // Waits at most one second at a time, then the loop checks the deadline again.
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    char chunk[65536];
    const ssize_t n = ::read(fromGame_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // the game closed its output: it has ended
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

nlohmann::json GameProcess::Send(const std::string& command, double timeoutSeconds) {
  if (pid_ < 0 || toGame_ < 0)
    throw GameLost("the game is not running (command '" + command + "')");
  const std::string line = command + "\n";
  // A pipe may take only part of a long command, so the rest is written from where the last write
  // ended.
  for (std::size_t done = 0; done < line.size();) {
    const ssize_t n = ::write(toGame_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw GameLost("the game stopped reading its script (command '" + command + "')");
    done += static_cast<std::size_t>(n);
  }
  ++sent_;
  std::string answer;
  if (!ReadLine(answer, timeoutSeconds)) {
    Remember("> " + command + "   [no answer]");
    throw GameLost(
        fmt::format("the game gave no answer to '{}' within {} s of real time (frozen or ended)",
                    command, timeoutSeconds));
  }
  Remember("> " + command + "\n  " + answer.substr(0, kAnswerShown));
  if (log_) std::fprintf(log_, "> %s\n%s\n", command.c_str(), answer.c_str());
  // With exceptions off, bad JSON gives a discarded value, which becomes GameLost below.
  nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
  if (j.is_discarded() || !j.is_object())
    throw GameLost("the game answered '" + command +
                   "' with something that is not JSON: " + answer.substr(0, 200));
  return j;
}

void GameProcess::LogTo(const std::string& file) {
  // A file that cannot be opened leaves log_ null, and play goes on without a log.
  if (log_) std::fclose(log_);
  log_ = file.empty() ? nullptr : std::fopen(file.c_str(), "w");
}

int GameProcess::Quit() {
  if (pid_ < 0) return exitCode_;
  if (toGame_ >= 0) {
    static const char kQuit[] = "quit\n";
    [[maybe_unused]] const ssize_t n = ::write(toGame_, kQuit, sizeof kQuit - 1);
    CloseFd(toGame_);
  }
  // The store is saved on the way out; give it a moment, then insist.
  int status = 0;
  // 300 polls 50 ms apart give the game about 15 s to exit.
  for (int i = 0; i < 300; ++i) {
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      // A game ended by a signal has no exit status and reports -1, as a killed one does.
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = -1;
      CloseFd(fromGame_);
      return exitCode_;
    }
    ::usleep(50'000);
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  exitCode_ = -1;
  CloseFd(fromGame_);
  return exitCode_;
}

}  // namespace pc::player
