#pragma once
// Command-line options of the game binary. `patrolcity --help` prints kUsage.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pc {

struct Options {
  bool headless = false;
  double frameTime = 1.0 / 60.0;   // seconds of real time per frame in headless runs
  std::optional<uint64_t> seed;    // none: drawn from the clock
  std::filesystem::path dataDir;   // empty: DefaultDataDirectory()
  std::string script;              // headless automation script; "-" reads standard input
  std::string scene;               // first scene; empty: the game's own start scene
  long long frames = -1;           // headless without a script: frames to run
  int width = 1280, height = 720;
  bool sizeGiven = false;          // --width or --height given: a headless run draws at that size
  bool fullscreen = false;
  bool vsync = true;
  bool pauseOnFocusLoss = false;
  bool quiet = false;              // no log echo on stderr
  bool help = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was good
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace pc
