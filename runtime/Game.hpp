#pragma once
// Puts the game together: the paths (runtime/Paths.hpp), the log, the crash handler, the
// content (found and checked before anything is built from it), the config file, the
// store, device services, the engine with its systems, and the scenes; then runs it
// headless or in a window.
#include <memory>

#include "runtime/Options.hpp"
#include "runtime/Paths.hpp"

namespace pc {

class Engine;
class EngineSystems;

class Game {
 public:
  explicit Game(Options options);
  ~Game();  // saves the store: an orderly exit keeps every change
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // False when set-up failed before the engine was made (no content, broken content): the
  // reason has been logged and shown; the run exits with code 2.
  bool ready() const;
  Engine& engine();
  EngineSystems& systems();
  const Options& options() const { return options_; }
  const GamePaths& paths() const;
  // Process exit codes: 0 done, 1 a script command failed, 2 set-up failed.
  int RunHeadless();
  int RunWindowed();

 private:
  struct Parts;
  Options options_;
  std::unique_ptr<Parts> parts_;
};

// The scene the game opens in when no --scene is given.
const char* StartSceneName();

}  // namespace pc
