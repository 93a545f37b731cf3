// The windowed loop, run on an off-screen window with events pushed through SDL's queue.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <regex>
#include <thread>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/RunWindowed.hpp"
#include "engine/platform/Window.hpp"

namespace pc {
namespace {

// Stands in for the real capture: it writes no file, only records each requested path, and reports
// success so that the loop counts a screenshot.
struct FakeCapture : ScreenCapture {
  std::vector<std::filesystem::path> saved;
  bool SaveScreenshot(const std::filesystem::path& png) override {
    saved.push_back(png);
    return true;
  }
};

// Asks the engine to quit in its n-th frame.
struct QuitAfter : EngineSystem {
  int frames = 0;
  int quitAt;
  explicit QuitAfter(int n) : quitAt(n) {}
  void Frame(Engine& e, float) override {
    // The increment comes before the comparison, so QuitAfter(5) quits inside its fifth call. The
    // equality holds once, and the frame that asks to quit is still counted in the result.
    if (++frames == quitAt) e.Quit();
  }
};

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  // SDL copies the event into its queue, so a local variable is enough here.
  SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 kind) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  SDL_PushEvent(&e);
}

struct RunWindowedTest : ::testing::Test {
  void SetUp() override {
    WindowConfig cfg;
    cfg.offscreen = true;
    cfg.width = 64;
    cfg.height = 64;
    cfg.screenshotDirectory = "/tmp/pc-shots";
    auto r = Window::Open(cfg);
    ASSERT_TRUE(r) << r.error;
    window = std::move(r.window);
    // SDL's event queue belongs to the process, not to the window. Flushing after Open drops
    // whatever opening or an earlier test left behind, so each test sees only the events it pushes
    // itself.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // Declared before the window, so it is destroyed after it: members go in reverse order, and the
  // engine outlives a window that may be registered with it.
  Engine engine;
  std::unique_ptr<Window> window;
};

TEST_F(RunWindowedTest, RunsUntilTheEngineQuits) {
  QuitAfter quit(5);
  engine.AddSystem(&quit);
  const auto r = RunWindowed(engine, *window);
  EXPECT_EQ(r.frames, 5);
  EXPECT_EQ(engine.time().frameCount, 5u);
}

TEST_F(RunWindowedTest, StopsWhenTheWindowIsClosed) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The quit event is already queued, so zero frames means events are handled before the first
  // frame runs. The limit of 100 ends the loop if the event has no effect.
  const auto r = RunWindowed(engine, *window, {.maxFrames = 100});
  EXPECT_EQ(r.frames, 0);
}

TEST_F(RunWindowedTest, F12WritesATimestampedScreenshotIntoTheConfiguredDirectory) {
  FakeCapture capture;
  engine.SetService<ScreenCapture>(&capture);
  PushKey(SDLK_F12);
  PushKey(SDLK_F11);  // not a screenshot
  const auto r = RunWindowed(engine, *window, {.maxFrames = 3});
  EXPECT_EQ(r.frames, 3);
  EXPECT_EQ(r.screenshots, 1);
  ASSERT_EQ(capture.saved.size(), 1u);
  EXPECT_EQ(capture.saved[0].parent_path(), std::filesystem::path("/tmp/pc-shots"));
  EXPECT_TRUE(std::regex_match(capture.saved[0].filename().string(),
                               std::regex(R"(patrolcity-\d{8}-\d{6}-\d{3}\.png)")))
      << capture.saved[0];
}

// No ScreenCapture service is set on the engine here, unlike in the test above, so the key press
// must end in a warning and a count of zero.
TEST_F(RunWindowedTest, F12WithNothingToCaptureOnlyLogs) {
  LogCapture logs;
  PushKey(SDLK_F12);
  const auto r = RunWindowed(engine, *window, {.maxFrames = 2});
  EXPECT_EQ(r.frames, 2);
  EXPECT_EQ(r.screenshots, 0);
  EXPECT_TRUE(std::any_of(logs.lines().begin(), logs.lines().end(), [](const LogLine& l) {
    return l.level == LogLevel::Warning && l.text.starts_with("Screenshot:");
  })) << "the player learns why nothing was written";
}

TEST_F(RunWindowedTest, LostFocusSkipsSimulationAndThePauseIsNotGameTime) {
  window->SetPauseOnFocusLoss(true);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // The loop below blocks this thread, so focus has to come back from another one; SDL_PushEvent
  // may be called from any thread.
  std::thread refocus([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  });
  const auto r = RunWindowed(engine, *window, {.maxFrames = 2});
  // A std::thread that is still joinable when destroyed terminates the program, so the join comes
  // before the checks.
  refocus.join();
  EXPECT_EQ(r.frames, 2);
  EXPECT_GE(r.pausedPolls, 1);
  // If the pause leaked into the clock, the time would be about 0.3 s or more. Two ordinary frames
  // are expected to stay well below the 0.25 s bound.
  EXPECT_LT(engine.time().unscaledTime, 0.25) << "the 300 ms away must not reach the game clock";
}

}  // namespace
}  // namespace pc
