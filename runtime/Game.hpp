#pragma once
// Puts the game together: the paths (runtime/Paths.hpp), the log, the crash handler, the
// content (found and checked before anything is built from it), the config file, the
// store, device services, the engine with its systems, and the scenes; then runs it
// headless or in a window.
#include <memory>
#include <string>

#include "runtime/Options.hpp"
#include "runtime/Paths.hpp"

namespace pc {

class Engine;
class EngineSystems;

class Game {
 public:
  // Refuses to start (see refused()) when another game holds the data directory.
  explicit Game(Options options);
  ~Game();  // Close() unless it was called
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // False when set-up failed before the engine was made (no content, broken content): the
  // reason has been logged and shown; the run exits with code 2.
  bool ready() const;
  Engine& engine();
  EngineSystems& systems();
  const Options& options() const { return options_; }
  const GamePaths& paths() const;
  // Process exit codes: 0 done, 1 a script command failed, 2 set-up failed (another game
  // holds the data directory, a bad option, no display).
  int RunHeadless();
  int RunWindowed();
  // Ends the run: the scenes' components end (some of them write the store), then the store
  // is saved, tried kQuitSaveAttempts times. Returns 0, or kExitNotSaved (with an error line
  // and a message on standard error) when the progress could not be saved. Once only.
  int Close();
  // Why the game did not start, or empty.
  const std::string& refused() const;

  static constexpr int kExitNotSaved = 3;
  static constexpr int kQuitSaveAttempts = 3;

 private:
  struct Parts;
  Options options_;
  std::unique_ptr<Parts> parts_;
};

// The scene the game opens in when no --scene is given.
const char* StartSceneName();

}  // namespace pc
