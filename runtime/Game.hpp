#pragma once
// Puts the game together: data directory, log file, store, device services, the engine
// with its systems, and the scenes; then runs it headless or in a window.
#include <memory>

#include "runtime/Options.hpp"

namespace pc {

class Engine;
class EngineSystems;

class Game {
 public:
  explicit Game(Options options);
  ~Game();  // saves the store: an orderly exit keeps every change
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Engine& engine();
  EngineSystems& systems();
  const Options& options() const { return options_; }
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
