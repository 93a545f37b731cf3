// The game in a window: it plays where there is a display (Xvfb in CI) and F12 writes a
// screenshot into the data directory; without a display it says so and suggests the
// headless mode.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Png.hpp"
#include "runtime/EngineSystems.hpp"
#include "runtime/Game.hpp"
#include "runtime/GameConfig.hpp"
#include "tests/engine/platform/SystemLeaks.hpp"

namespace pc {
namespace {

struct GameWindowTest : ::testing::Test {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pc_game_window_" + std::to_string(getpid()));
  void TearDown() override { std::filesystem::remove_all(dir); }

  Options WindowedOptions() {
    Options o;
    o.dataDir = dir;
    o.seed = 1;
    o.frames = 10;
    o.width = 320;
    o.height = 200;
    o.vsync = false;
    o.quiet = true;
    return o;
  }
  std::vector<std::filesystem::path> Pngs() const {
    std::vector<std::filesystem::path> out;
    for (const auto& f : std::filesystem::directory_iterator(dir))
      if (f.path().extension() == ".png") out.push_back(f.path());
    return out;
  }
};

TEST_F(GameWindowTest, WithADisplayItPlaysAndF12WritesAScreenshotIntoTheDataDirectory) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
  Game game(WindowedOptions());
  test::KeepGlDriversLoaded();
  SDL_Event f12{};
  f12.type = SDL_KEYDOWN;
  f12.key.keysym.sym = SDLK_F12;
  SDL_PushEvent(&f12);  // read by the first frame's event pump
  ASSERT_EQ(game.RunWindowed(), 0);
  ASSERT_NE(game.systems().window(), nullptr);
  EXPECT_FALSE(game.systems().window()->offscreen());
  EXPECT_EQ(game.systems().audio().requestedBackend(), AudioBackend::OpenAl);
  EXPECT_EQ(game.engine().time().vSyncCount, 0);  // --no-vsync
  const auto pngs = Pngs();
  ASSERT_EQ(pngs.size(), 1u);
  EXPECT_EQ(pngs[0].filename().string().rfind("patrolcity-", 0), 0u);
  const PngRead png = ReadPng(pngs[0]);
  ASSERT_TRUE(png) << png.error;
  EXPECT_EQ(png.image.width, 320);
  EXPECT_EQ(png.image.height, 200);
}

TEST_F(GameWindowTest, WithoutADisplayItSaysSoAndSuggestsTheHeadlessMode) {
  if (std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "SDL_VIDEODRIVER picks a display here";
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::string savedWayland = wayland ? wayland : "";
  unsetenv("WAYLAND_DISPLAY");
  {
    LogCapture logs;
    Game game(WindowedOptions());
    EXPECT_EQ(game.RunWindowed(), 2);
    auto said = [&](std::string_view part) {
      for (const LogLine& l : logs.lines())
        if (l.level == LogLevel::Error && l.text.find(part) != std::string::npos) return true;
      return false;
    };
    EXPECT_TRUE(said("No display is available"));
    EXPECT_TRUE(said("Run with --headless"));
    // Nothing was opened for a run that cannot happen.
    EXPECT_EQ(game.systems().window(), nullptr);
    EXPECT_EQ(game.systems().audio().requestedBackend(), AudioBackend::Silent);
  }
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

// The window comes back as the player left it: the config's size, place and vsync are
// used when the command line gives none, the command line wins for its run, and the
// state at the end of a windowed run is written back.
TEST_F(GameWindowTest, TheWindowIsRememberedAndTheCommandLineWinsForItsRun) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
  std::filesystem::create_directories(dir);
  GameConfig remembered;
  remembered.window = {.width = 400, .height = 300, .x = 120, .y = 90, .vsync = false};
  remembered.camera.chaseDistance = 9.f;
  ASSERT_TRUE(SaveConfig(dir / "config.json", remembered));
  {
    Game game(ParseOptions({"--data-dir", dir.string(), "--frames", "5", "--seed", "1", "--quiet"})
                  .options);
    test::KeepGlDriversLoaded();
    ASSERT_EQ(game.RunWindowed(), 0);
    EXPECT_EQ(game.systems().window()->windowSize(), glm::ivec2(400, 300));
    EXPECT_EQ(game.systems().window()->position(), glm::ivec2(120, 90));
    EXPECT_EQ(game.engine().time().vSyncCount, 0);
  }
  {
    Game game(ParseOptions({"--data-dir", dir.string(), "--frames", "5", "--seed", "1", "--quiet",
                            "--width", "500"})
                  .options);
    ASSERT_EQ(game.RunWindowed(), 0);
    EXPECT_EQ(game.systems().window()->windowSize(), glm::ivec2(500, 300))
        << "the given width, the remembered height";
  }
  const ConfigLoad saved = LoadConfig(dir / "config.json");
  ASSERT_EQ(saved.status, ConfigLoad::Status::Loaded);
  EXPECT_EQ(saved.config.window.width, 400) << "a width from the command line is not written back";
  EXPECT_EQ(saved.config.window.height, 300);
  EXPECT_EQ(saved.config.window.x, 120);
  EXPECT_FALSE(saved.config.window.vsync);
  EXPECT_EQ(saved.config.camera.chaseDistance, 9.f) << "what the run did not touch is kept";
}

}  // namespace
}  // namespace pc
