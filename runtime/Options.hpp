#pragma once
// Command-line options of the game binary, parsed with CLI11: `patrolcity --help` prints
// the generated help, `--version` the game's version. Every value is range-checked, so a
// run can never be asked to do something without end (a frame time of 1e-300 s would need
// 10^301 frames for a ten-second wait).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/ScriptRunner.hpp"  // kMinFrameTime, kMaxFrameTime

namespace pc {

// The game's version, from the CMake project (e.g. "0.9.0").
const char* GameVersion();

struct Options {
  bool headless = false;
  double frameTime = 1.0 / 60.0;  // seconds of real time per frame in headless runs
  std::optional<uint64_t> seed;   // none: drawn from the clock
  std::filesystem::path dataDir;  // empty: DefaultDataDirectory()
  std::string script;             // headless automation script; "-" reads standard input
  std::string scene;              // first scene; empty: the game's own start scene
  long long frames = -1;          // headless without a script: frames to run
  int width = 1280, height = 720;
  bool sizeGiven = false;  // --width or --height given: a headless run draws at that size
  bool fullscreen = false;
  bool vsync = true;
  bool pauseOnFocusLoss = false;
  bool quiet = false;  // no log echo on stderr
  // Which window settings are fixed for this run; the config file fills in the others.
  // ParseOptions sets them for what the command line gave; Options made in code are taken
  // as they stand.
  bool widthGiven = true, heightGiven = true, fullscreenGiven = true, vsyncGiven = true,
       pauseOnFocusLossGiven = true;
  bool crashTest = false;  // hidden: raise SIGSEGV once the game is up (tests)
};

// Limits of the range checks, shared with the help text and the tests (the frame time's are
// the script runner's, which checks it again where it is used).
inline constexpr long long kMaxFrames = 10'000'000;  // about 46 hours at 60 frames a second
inline constexpr int kMinWindowSide = 64, kMaxWindowSide = 16384;  // pixels

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was good
  // --help or --version: print `output` on standard output and exit 0 without starting.
  bool exitNow = false;
  std::string output;
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);

// The generated help text (what --help prints).
std::string UsageText();

}  // namespace pc
