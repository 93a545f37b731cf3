// The config file: written and read back, values out of range dropped, a damaged file
// kept aside (renamed, never overwritten) with the defaults used, the command line
// winning over the file, and the remembered controls and cameras reaching the game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/character/WalkCamera.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/vehicle/ChaseCamera.hpp"
#include "runtime/ConfigApplier.hpp"
#include "runtime/GameConfig.hpp"
#include "runtime/Options.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

// Each test works in a directory of its own, named after the process id and the test, so parallel
// runs do not meet. The constructor makes it and the destructor removes it with all it holds. file
// is built from dir, so dir has to be declared first.
struct GameConfigTest : ::testing::Test {
  std::filesystem::path dir =
      pc::test::TempRoot() / ("pc_config_" + std::to_string(getpid()) + "_" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::path file = dir / "config.json";
  GameConfigTest() { std::filesystem::create_directories(dir); }
  ~GameConfigTest() override { std::filesystem::remove_all(dir); }

  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the next call reads it. An existing file is replaced.
  void Write(const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }
  static std::string Read(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Finds the files that LoadConfig moved away. rfind with position 0 can match only at the start
  // of the name, and the sort is there because a directory is listed in no set order.
  std::vector<std::filesystem::path> Aside() const {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename().string().rfind("config.json.damaged-", 0) == 0)
        out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(GameConfigTest, WhatIsSavedIsReadBackAsItWas) {
  EXPECT_EQ(LoadConfig(file).status, ConfigLoad::Status::Missing) << "no file yet: the defaults";
  GameConfig c;
  c.window = {.width = 1600,
              .height = 900,
              .x = 40,
              .y = -20,
              .fullscreen = true,
              .vsync = false,
              .pauseOnFocusLoss = true};
  c.controls.stickDeadZone = 0.25f;
  c.controls.bindings = std::vector<std::string>{"steer key -1 J", "steer key 1 L"};
  c.camera.chaseDistance = 9.f;
  c.camera.walkTurnSpeed = 200.f;
  ASSERT_TRUE(SaveConfig(file, c));
  EXPECT_EQ(nlohmann::json::parse(Read(file))["version"], 1) << "the file says which version it is";

  const ConfigLoad back = LoadConfig(file);
  ASSERT_EQ(back.status, ConfigLoad::Status::Loaded);
  EXPECT_TRUE(back.warnings.empty());
  // Comparing the two as JSON covers each field that ConfigToJson writes, without naming them one
  // by one here.
  EXPECT_EQ(ConfigToJson(back.config), ConfigToJson(c));
  EXPECT_EQ(back.config.window.x, 40);
  EXPECT_FALSE(back.config.camera.chaseHeight.has_value())
      << "what was never set stays the scene's";
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"))
      << "written through a temporary file";
}

TEST_F(GameConfigTest, ADamagedFileIsKeptAsideNeverOverwrittenAndTheDefaultsAreUsed) {
  // Two of the texts carry a width of 800, a value that a good file may hold. The check for 1280
  // below therefore shows that nothing at all is taken from a damaged file.
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"not JSON", "{\"version\": 1, \"window\": {"},
      {"not an object", "[1, 2, 3]"},
      {"no version", "{\"window\": {\"width\": 800}}"},
      {"a version this game does not read", "{\"version\": 2, \"window\": {\"width\": 800}}"},
      {"a version that is not a number", "{\"version\": \"1\"}"},
      {"empty", ""},
  };
  std::vector<std::string> kept;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.text);
    // Loading moves the damaged file away, so each round starts with no file at that path and
    // Write makes a new one.
    const ConfigLoad r = LoadConfig(file);
    EXPECT_EQ(r.status, ConfigLoad::Status::Damaged);
    EXPECT_FALSE(r.problem.empty());
    EXPECT_EQ(r.config.window.width, 1280) << "the defaults";
    EXPECT_FALSE(std::filesystem::exists(file)) << "moved, so the next save cannot overwrite it";
    // This has to stop the test on failure: Read gives "" for a file that is not there, which
    // would then pass as a match for the "empty" case.
    ASSERT_TRUE(std::filesystem::exists(r.keptAside));
    EXPECT_EQ(Read(r.keptAside), c.text);
    kept.push_back(c.text);
  }
  // Every damaged file is still there, each under its own name, even within one second.
  const auto aside = Aside();
  ASSERT_EQ(aside.size(), std::size(cases));
  std::vector<std::string> texts;
  for (const auto& f : aside) texts.push_back(Read(f));
  // Both lists are sorted because the order of the names on disk need not be the order of the
  // cases. Equal lists then mean that each text was kept exactly once.
  std::sort(texts.begin(), texts.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(texts, kept);

  // The next save writes a fresh file beside them.
  ASSERT_TRUE(SaveConfig(file, GameConfig{}));
  EXPECT_EQ(LoadConfig(file).status, ConfigLoad::Status::Loaded);
  EXPECT_EQ(Aside().size(), std::size(cases));
}

TEST_F(GameConfigTest, ValuesOutOfRangeAreLeftOutWithAWarningAndTheRestIsKept) {
  Write(R"({"version": 1,
            "window": {"width": 10, "height": 800, "x": 5, "fullscreen": "yes", "vsync": false},
            "controls": {"stickDeadZone": 2.0, "triggerDeadZone": 0.1, "bindings": "steer key 1 A"},
            "camera": {"chaseDistance": -4, "chaseHeight": 3.0, "walkTurnSpeed": 1e30},
            "future": {"kept": "unread"}})");
  const ConfigLoad r = LoadConfig(file);
  ASSERT_EQ(r.status, ConfigLoad::Status::Loaded);
  const GameConfig& c = r.config;
  EXPECT_EQ(c.window.width, 1280) << "too narrow";
  EXPECT_EQ(c.window.height, 800);
  EXPECT_FALSE(c.window.x.has_value()) << "x without y is no position";
  // "yes" is a string and not a boolean, so the default stays.
  EXPECT_FALSE(c.window.fullscreen);
  EXPECT_FALSE(c.window.vsync);
  EXPECT_FALSE(c.controls.stickDeadZone.has_value());
  // value_or turns a missing value into 0, which fails the comparison instead of reading an empty
  // optional.
  EXPECT_FLOAT_EQ(c.controls.triggerDeadZone.value_or(0.f), 0.1f);
  EXPECT_FALSE(c.controls.bindings.has_value());
  EXPECT_FALSE(c.camera.chaseDistance.has_value());
  EXPECT_FLOAT_EQ(c.camera.chaseHeight.value_or(0.f), 3.f);
  EXPECT_FALSE(c.camera.walkTurnSpeed.has_value());
  // One warning each for width, fullscreen, stickDeadZone, bindings, chaseDistance and
  // walkTurnSpeed. The lone x and the unknown "future" section are passed over without one.
  EXPECT_EQ(r.warnings.size(), 6u);
}

TEST_F(GameConfigTest, TheCommandLineWinsOverTheFileForThatRun) {
  WindowSettings remembered{
      .width = 1600, .height = 900, .fullscreen = true, .vsync = false, .pauseOnFocusLoss = true};
  Options fromCommandLine = ParseOptions({"--width", "800", "--no-vsync"}).options;
  // Depends on ParseOptions having noted which flags were given: width and vsync are fixed by the
  // command line, while height, fullscreen and the pause setting come from the remembered window.
  FillWindowOptions(fromCommandLine, remembered);
  EXPECT_EQ(fromCommandLine.width, 800) << "given";
  EXPECT_EQ(fromCommandLine.height, 900) << "remembered";
  EXPECT_TRUE(fromCommandLine.fullscreen);
  EXPECT_FALSE(fromCommandLine.vsync);
  EXPECT_TRUE(fromCommandLine.pauseOnFocusLoss);

  Options inCode;  // made by a test or a tool: taken as it stands
  inCode.width = 320;
  FillWindowOptions(inCode, remembered);
  EXPECT_EQ(inCode.width, 320);
  // The remembered window is fullscreen, so false here shows that even a field the code never set
  // is not filled in.
  EXPECT_FALSE(inCode.fullscreen);
}

TEST(ConfigApplierTest, RememberedBindingsDeadZonesAndCameraDistancesReachTheGame) {
  Engine engine;
  auto input = InputSystem::Install(engine);
  ControlSettingsConfig controls;
  controls.stickDeadZone = 0.3f;
  controls.bindings =
      std::vector<std::string>{"throttle key 1 I", "nonsense line", "brake key 1 K"};
  LogCapture logs;
  ApplyControlSettings(controls, input->controls());
  EXPECT_FLOAT_EQ(input->controls().settings.stickDeadZone, 0.3f);
  // Three lines went in and two came out, so one bad line does not cost the player the others. The
  // check stops the test on failure because the next line reads the first element.
  ASSERT_EQ(input->controls().bindings().size(), 2u) << "the bad line is left out, with a warning";
  EXPECT_EQ(input->controls().bindings()[0].control, "throttle");

  CameraSettingsConfig camera;
  camera.chaseDistance = 11.f;
  camera.walkTurnSpeed = 90.f;
  // The function runs again at each load and makes new cameras with their built-in values, so
  // settings applied on the first visit are gone by the second.
  engine.RegisterScene("Street", [](Scene& s) {
    s.CreateObject("CarCamera").Add<ChaseCamera>();
    SceneObject& officer = s.CreateObject("OfficerCamera");
    officer.SetActive(false);  // an inactive camera is set too, for when it is switched on
    officer.Add<WalkCamera>();
  });
  ConfigApplier applier(engine, camera);
  for (int visit = 0; visit < 2; ++visit) {  // and again after another load
    engine.LoadScene("Street");  // switched at the end of the first frame, set in the next
    // Two frames are the fewest that will do: the first ends with the switch to the scene, and the
    // cameras are set during the second.
    engine.RunFrames(2, 0.02);
    // The argument true takes in inactive objects, without which the officer's camera would not be
    // found. The lookup is repeated on each visit because the load replaced the earlier objects.
    const ChaseCamera& chase = *engine.FindAll<ChaseCamera>(true).at(0);
    EXPECT_FLOAT_EQ(chase.distance, 11.f);
    EXPECT_FLOAT_EQ(chase.height, ChaseCamera().height) << "not in the config: the scene's own";
    EXPECT_FLOAT_EQ(engine.FindAll<WalkCamera>(true).at(0)->turnSpeed, 90.f);
  }
}

}  // namespace
}  // namespace pc
