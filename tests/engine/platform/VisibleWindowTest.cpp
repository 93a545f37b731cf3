// A real SDL window with a GLX context. Without a display the test starts an X server of
// its own (Xvfb, which draws with Mesa's software rasteriser) and stops it afterwards.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/platform/Gl.hpp"
#include "engine/platform/Window.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The X11 path of SDL and Mesa's GLX driver keep a few allocations until process exit
// (D-Bus connection, driver state freed only when the driver is unloaded), which the leak
// checker reports from an unloaded module. They are not ours: opening and closing the
// window runs with leak checking paused.
#define PC_SYSTEM_LIBRARIES_MAY_LEAK ::__lsan::ScopedDisabler systemLibraries
#else
#define PC_SYSTEM_LIBRARIES_MAY_LEAK
#endif

namespace pc {
namespace {

// Xvfb on a free display number (it picks one and reports it through -displayfd).
class XServer {
 public:
  XServer() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
      ready_ = true;  // a display is there already
      return;
    }
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
      why_ = "Xvfb is not installed";
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      why_ = "pipe failed";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
            "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      why_ = "Xvfb did not start";
      return;
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    ready_ = true;
  }
  ~XServer() {
    if (pid_ > 0) {
      unsetenv("DISPLAY");
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool ready() const { return ready_; }
  const std::string& why() const { return why_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
  std::string display_;
  std::string why_;
};

struct VisibleWindowTest : ::testing::Test {
  void TearDown() override {
    PC_SYSTEM_LIBRARIES_MAY_LEAK;
    window.reset();
  }
  void SetUp() override {
    if (!x.ready()) GTEST_SKIP() << "no X display for a visible window: " << x.why();
    WindowConfig cfg;
    cfg.width = 320;
    cfg.height = 240;
    cfg.title = "Patrol City test";
    PC_SYSTEM_LIBRARIES_MAY_LEAK;
    auto r = Window::Open(cfg);
    ASSERT_TRUE(r) << r.error;
    window = std::move(r.window);
  }
  XServer x;
  std::unique_ptr<Window> window;
};

TEST_F(VisibleWindowTest, OpensAtTheRequestedSizeWithAGl33CoreContext) {
  EXPECT_EQ(window->backend(), "sdl");
  EXPECT_NE(window->sdlWindow(), nullptr);
  EXPECT_TRUE(window->hasDefaultFramebuffer());
  EXPECT_EQ(window->windowSize(), glm::ivec2(320, 240));
  EXPECT_EQ(window->drawableSize(), glm::ivec2(320, 240)) << "Xvfb is not high-DPI";
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  EXPECT_GE(major * 10 + minor, 33);
}

TEST_F(VisibleWindowTest, PresentAppliesTheSwapIntervalAndSwaps) {
  glClearColor(0.2f, 0.4f, 0.6f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
  window->Present(0);
  EXPECT_EQ(window->swapInterval(), 0);
  window->Present(1);
  EXPECT_GE(window->swapInterval(), 0) << "a refused interval is reported, not hidden";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VisibleWindowTest, ResizingFollowsTheNewSize) {
  window->Resize(400, 300);
  window->PumpEvents();
  EXPECT_EQ(window->windowSize(), glm::ivec2(400, 300));
  EXPECT_EQ(window->drawableSize(), glm::ivec2(400, 300));
}

}  // namespace
}  // namespace pc
