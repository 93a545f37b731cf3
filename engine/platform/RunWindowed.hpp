#pragma once
// The windowed game loop: pump events, run one engine frame with the real time that
// passed, present, pace to Time::targetFrameRate, until the engine or the window asks to
// quit. F12 writes a screenshot through the engine's ScreenCapture service into the
// window's screenshot directory. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace pc {

class Engine;
class Window;

struct RunLoopOptions {
  int64_t maxFrames = 0;  // stop after this many engine frames; 0: until quit
  // Every this many seconds of real time, a log line with the frames drawn per second
  // over that span and the process's CPU time per frame, every thread's (the software
  // rasteriser's included); paused spans are left out; 0: none.
  double frameRateLogSeconds = 0.0;
  // Called after each frame has been presented, with the number of frames run so far.
  std::function<void(int64_t frames)> afterPresent;
};

struct RunLoopResult {
  int64_t frames = 0;       // engine frames run
  int64_t pausedPolls = 0;  // loop turns skipped because the window had lost focus
  int screenshots = 0;      // screenshots written
};

RunLoopResult RunWindowed(Engine& engine, Window& window, const RunLoopOptions& options = {});

// "patrolcity-20250131-142501-042.png": local time to the millisecond, so that shots
// taken in quick succession do not overwrite each other.
std::string ScreenshotFileName();

}  // namespace pc
