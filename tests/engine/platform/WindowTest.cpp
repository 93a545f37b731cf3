// The window without a display: off-screen contexts, the event pump, focus handling and
// the error for a missing display. (A visible window is covered by VisibleWindowTest
// under an X server of its own.)
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/platform/Gl.hpp"
#include "engine/platform/Window.hpp"
#include "tests/engine/platform/SystemLeaks.hpp"

namespace pc {
namespace {

// Sets (or clears, with nullptr) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string before the change, because the pointer from getenv may
    // stop being valid once the variable is set or cleared.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty optional means the variable did not exist, so it is removed again. A variable that
  // was set but empty is restored as empty.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

std::unique_ptr<Window> OpenOffscreen(int w = 320, int h = 200) {
  WindowConfig cfg;
  cfg.offscreen = true;
  cfg.width = w;
  cfg.height = h;
  auto r = Window::Open(cfg);
  // ASSERT macros return void and cannot be used in a function with a result. This records the
  // failure and goes on to return the window pointer, so callers check it with ASSERT_TRUE before
  // use.
  if (!r) ADD_FAILURE() << "off-screen context: " << r.error;
  return std::move(r.window);
}

SDL_Event WindowEvent(Uint8 kind) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  return e;
}

TEST(Window, WithoutADisplayTheErrorSuggestsHeadlessMode) {
  // All three variables are cleared so that the outcome does not depend on the machine running the
  // test; each is restored when the test ends.
  ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
      driver("SDL_VIDEODRIVER", nullptr);
  auto r = Window::Open(WindowConfig{});
  EXPECT_FALSE(r);
  EXPECT_EQ(r.window, nullptr);
  EXPECT_NE(r.error.find("No display"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("--headless"), std::string::npos) << r.error;
}

TEST(Window, RefusesAnEmptySize) {
  WindowConfig cfg;
  cfg.offscreen = true;
  cfg.width = 0;
  auto r = Window::Open(cfg);
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.error.empty());
}

TEST(Window, OffscreenMakesAGl33CoreContextWithoutAnyDisplay) {
  ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
  auto w = OpenOffscreen(320, 200);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->backend(), "egl-surfaceless") << "Mesa's surfaceless EGL is expected here";
  GLint major = 0, minor = 0, profile = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  // Folds the version into one number: 3.3 gives 33 and 4.6 gives 46, so newer contexts pass too.
  EXPECT_GE(major * 10 + minor, 33);
  EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
  EXPECT_EQ(w->drawableSize(), glm::ivec2(320, 200));
  EXPECT_EQ(w->pixelScale(), glm::vec2(1.f));
  EXPECT_FALSE(w->hasDefaultFramebuffer());
}

TEST(Window, ContextsCanBeMadeOneAfterAnother) {
  for (int i = 0; i < 3; ++i) {
    // The window is destroyed at the end of each pass, so a context is fully closed before the
    // next is opened. glGetString returns null without a current context, which makes it a check
    // that the new one is current.
    auto w = OpenOffscreen();
    ASSERT_TRUE(w) << "attempt " << i;
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
  }
}

TEST(Window, IsTheEngineScreenInfoAndFollowsResizes) {
  auto w = OpenOffscreen(320, 200);
  ASSERT_TRUE(w);
  Engine engine;
  w->Install(engine);
  ASSERT_EQ(engine.service<ScreenInfo>(), w.get());
  w->Resize(640, 360);
  EXPECT_EQ(engine.service<ScreenInfo>()->ScreenSize(), Vec2(640, 360));
  w->Resize(-1, 10);  // refused
  EXPECT_EQ(w->drawableSize(), glm::ivec2(640, 360));
  // The engine is still alive here, so the lookup below shows that destroying the window withdrew
  // its registration.
  w.reset();
  EXPECT_EQ(engine.service<ScreenInfo>(), nullptr) << "a closed window leaves no dangling service";
}

TEST(Window, PumpHandsEveryEventToEveryListenerInOrder) {
  auto w = OpenOffscreen();
  ASSERT_TRUE(w);
  std::vector<std::string> got;
  const int a = w->AddEventListener([&](const SDL_Event& e) {
    // Other event types are ignored, so anything else waiting in SDL's queue cannot disturb the
    // expected list.
    if (e.type == SDL_KEYDOWN) got.push_back("a:" + std::string(SDL_GetKeyName(e.key.keysym.sym)));
  });
  w->AddEventListener([&](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) got.push_back("b:" + std::string(SDL_GetKeyName(e.key.keysym.sym)));
  });
  for (SDL_Keycode k : {SDLK_w, SDLK_SPACE}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // One call drains both queued keys. The expected list shows the order: both listeners get W, a
  // before b, and only then does Space go out.
  w->PumpEvents();
  EXPECT_EQ(got, (std::vector<std::string>{"a:W", "b:W", "a:Space", "b:Space"}));

  got.clear();
  w->RemoveEventListener(a);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_a;
  SDL_PushEvent(&e);
  w->PumpEvents();
  EXPECT_EQ(got, (std::vector<std::string>{"b:A"}));
}

TEST(Window, AListenerAddedDuringAnEventHearsFromTheNextOne) {
  auto w = OpenOffscreen();
  ASSERT_TRUE(w);
  int late = 0;
  bool added = false;
  w->AddEventListener([&](const SDL_Event&) {
    // The flag lets the outer listener add just one more, otherwise every event would add another.
    // The first Dispatch leaves the count at 0 because the newcomer is not called for the event in
    // progress; the second brings it to 1.
    if (!added) {
      added = true;
      w->AddEventListener([&](const SDL_Event&) { ++late; });
    }
  });
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  w->Dispatch(e);
  EXPECT_EQ(late, 0);
  w->Dispatch(e);
  EXPECT_EQ(late, 1);
}

TEST(Window, QuitAndCloseEventsRequestClosing) {
  for (bool viaQuit : {true, false}) {
    auto w = OpenOffscreen();
    ASSERT_TRUE(w);
    SDL_Event e = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    // Only the type changes. The leftover window field has no meaning for SDL_QUIT, since the type
    // decides which part of the event is read.
    if (viaQuit) e.type = SDL_QUIT;
    EXPECT_FALSE(w->closeRequested());
    w->Dispatch(e);
    EXPECT_TRUE(w->closeRequested()) << (viaQuit ? "SDL_QUIT" : "window close");
  }
}

TEST(Window, LosingFocusPausesSimulationOnlyWhenTheSettingIsOn) {
  auto w = OpenOffscreen();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->focused());
  w->Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(w->focused());
  EXPECT_FALSE(w->simulationPaused()) << "the setting is off by default";
  // The setting is switched on while focus is already lost, with no new event in between, so the
  // pause must follow from the current focus and setting together, not from the moment focus went
  // away.
  w->SetPauseOnFocusLoss(true);
  EXPECT_TRUE(w->simulationPaused());
  w->Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(w->simulationPaused());
}

}  // namespace
}  // namespace pc
