/*
 * Runs the game in a window, one engine frame per loop turn, and returns counts of what it did.
 * Each turn pumps events, serves a pending screenshot, then either idles while the window is
 * paused or runs, presents and paces a frame. Wall-clock readings supply the frame's time step,
 * the frame rate log and the limiter's deadline. A pause restarts the first two so that idle time
 * is not counted.
 */
#include "engine/platform/RunWindowed.hpp"

#include <SDL.h>

#include <chrono>
#include <ctime>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Platform.hpp"
#include "engine/platform/FrameLimiter.hpp"
#include "engine/platform/Window.hpp"

namespace pc {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// While the game is paused for lost focus the loop only polls events, this often.
constexpr double kPausedPollSeconds = 0.05;

bool WriteScreenshot(Engine& engine, const Window& window) {
  ScreenCapture* capture = engine.service<ScreenCapture>();
  if (!capture) {
    log::Warning("Screenshot: nothing draws the screen (no ScreenCapture service)");
    return false;
  }
  const auto& dir = window.config().screenshotDirectory;
  if (dir.empty()) {
    log::Warning("Screenshot: no screenshot directory is set");
    return false;
  }
  const auto file = dir / ScreenshotFileName();
  if (!capture->SaveScreenshot(file)) return false;
  log::Infof("Screenshot: {}", file.string());
  return true;
}

}  // namespace

std::string ScreenshotFileName() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 print as 2025 and 01.
  std::tm local{};
  localtime_r(&t, &local);
  return fmt::format("patrolcity-{:04}{:02}{:02}-{:02}{:02}{:02}-{:03}.png", local.tm_year + 1900,
                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                     ms);
}

RunLoopResult RunWindowed(Engine& engine, Window& window, const RunLoopOptions& options) {
  RunLoopResult result;
  bool screenshotWanted = false;
  // The listener only sets a flag, and the loop writes the file after the events are pumped. It
  // holds a reference to a local variable, so it must be removed before this function returns.
  const int listener = window.AddEventListener([&screenshotWanted](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat)
      screenshotWanted = true;
  });

  FrameLimiter limiter;
  const auto start = Clock::now();
  auto last = start;
  bool first = true;
  auto spanStart = start;
  int64_t spanFrames = 0;
  std::clock_t spanCpu = std::clock();
  while (!engine.quitRequested() && !window.closeRequested()) {
    if (options.maxFrames > 0 && result.frames >= options.maxFrames) break;
    window.PumpEvents();
    if (screenshotWanted) {
      // The renderer keeps the last drawn frame, which is what the player saw on the key.
      screenshotWanted = false;
      result.screenshots += WriteScreenshot(engine, window) ? 1 : 0;
    }
    // Pumping events may have closed the window, so this avoids running one more frame; a
    // screenshot requested in the same batch has already been written.
    if (window.closeRequested()) break;
    if (window.simulationPaused()) {
      ++result.pausedPolls;
      SleepSeconds(kPausedPollSeconds);
      last = Clock::now();  // the pause is not game time
      // Makes the first frame after the pause advance by one fixed step too, like the very first
      // one.
      first = true;
      spanStart = last;
      spanFrames = 0;
      spanCpu = std::clock();
      continue;
    }
    const auto now = Clock::now();
    // The very first frame has no previous one to measure from: count it as one fixed step.
    const double dt = first ? engine.time().fixedDeltaTime : Seconds(now - last);
    first = false;
    // The same reading ends one interval and starts the next, so presenting, the callback and the
    // limiter's sleep all count towards the next dt.
    last = now;
    engine.Frame(dt);
    ++result.frames;
    window.Present(engine.time().vSyncCount);
    ++spanFrames;
    if (options.frameRateLogSeconds > 0.0) {
      const double span = Seconds(Clock::now() - spanStart);
      if (span >= options.frameRateLogSeconds) {
        const std::clock_t cpu = std::clock();
        // With 300 frames in 5 s and 2.4 s of CPU time, the line reads 60.0 fps and 8.0 ms.
        // spanFrames was just incremented, so it is at least 1.
        const double cpuMs = 1000.0 * static_cast<double>(cpu - spanCpu) / CLOCKS_PER_SEC;
        log::Infof("Frame rate: {:.1f} fps over the last {:.1f} s, {:.1f} ms of CPU a frame",
                   static_cast<double>(spanFrames) / span, span,
                   cpuMs / static_cast<double>(spanFrames));
        spanStart = Clock::now();
        spanFrames = 0;
        spanCpu = cpu;
      }
    }
    if (options.afterPresent) options.afterPresent(result.frames);
    // Read after the callback, so its time comes out of the sleep. At 50 fps with 5 ms of work,
    // frames after the first sleep about 15 ms.
    SleepSeconds(limiter.Delay(Seconds(Clock::now() - start), engine.time().targetFrameRate));
  }
  window.RemoveEventListener(listener);
  return result;
}

}  // namespace pc
