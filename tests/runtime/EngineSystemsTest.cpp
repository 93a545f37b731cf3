// The game's engine systems on one engine: every service in place and taken back, input
// reaching the widgets in the frame it arrives, and headless screenshots drawn off-screen
// into the screenshot directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/ScreenSize.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/particles/ParticleSystemsUpdate.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Png.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "runtime/EngineSystems.hpp"

namespace pc {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct EngineSystemsTest : ::testing::Test {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pc_systems_" + std::to_string(getpid()));
  Engine engine;
  std::unique_ptr<EngineSystems> systems;

  void SetUp() override {
    EngineSystemsConfig c;
    c.screenshotDirectory = dir;
    c.headlessScreenSize = {320.f, 180.f};  // small: the software rasteriser draws it
    systems = std::make_unique<EngineSystems>(engine, c);
  }
  void TearDown() override {
    systems.reset();
    std::filesystem::remove_all(dir);
  }
};

TEST_F(EngineSystemsTest, EveryServiceIsInstalledAndTakenBackOnDestruction) {
  const std::vector<std::pair<const char*, std::function<bool()>>> services = {
      {"InputSystem", [&] { return engine.service<InputSystem>() != nullptr; }},
      {"InputFeed", [&] { return engine.service<InputFeed>() != nullptr; }},
      {"EventSystem", [&] { return engine.service<EventSystem>() != nullptr; }},
      {"PhysicsWorld", [&] { return engine.service<PhysicsWorld>() != nullptr; }},
      {"AnimationSystem", [&] { return engine.service<AnimationSystem>() != nullptr; }},
      {"ParticleSystemsUpdate", [&] { return engine.service<ParticleSystemsUpdate>() != nullptr; }},
      {"NavMesh", [&] { return engine.service<NavMesh>() != nullptr; }},
      {"AudioSystem", [&] { return engine.service<AudioSystem>() != nullptr; }},
      {"ScreenCapture", [&] { return engine.service<ScreenCapture>() != nullptr; }},
      {"ScreenInfo", [&] { return engine.service<ScreenInfo>() != nullptr; }},
  };
  for (const auto& [name, present] : services) EXPECT_TRUE(present()) << name;
  EXPECT_EQ(systems->audio().backend(), AudioBackend::Silent);
  EXPECT_FALSE(systems->drawing());
  systems.reset();
  for (const auto& [name, present] : services) EXPECT_FALSE(present()) << name << " is left behind";
  engine.Frame(kFrame);  // the engine runs on without them
}

TEST_F(EngineSystemsTest, APressFedBeforeAFrameClicksAButtonInThatFrame) {
  // The event system reads the input the input system applied earlier in the same step.
  SceneObject& canvasObject = engine.CreateObject("Canvas");
  Canvas& canvas = canvasObject.Add<Canvas>();
  SceneObject& b = engine.CreateObject("Button", &canvasObject);
  b.Add<UiRect>().Place(Vec2(0.f), Vec2(960.f, 540.f), Vec2(400.f, 200.f));
  b.Add<UiImage>(Color{1, 1, 1, 1});
  int clicks = 0;
  b.Add<Button>().onClick.AddListener([&] { ++clicks; });
  engine.Frame(kFrame);

  const Vec2 centre = canvas.CanvasToScreen({960.f, 540.f});
  InputFeed& feed = *engine.service<InputFeed>();
  feed.PointerDown(kMousePointerId, centre);
  engine.Frame(kFrame);
  feed.PointerUp(kMousePointerId, centre);
  engine.Frame(kFrame);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EngineSystemsTest, AHeadlessScreenshotDrawsOffscreenIntoTheScreenshotDirectory) {
  SceneObject& cam = engine.CreateObject("Camera");
  cam.Add<Camera>();
  engine.CreateObject("Sun").Add<Light>(LightType::Directional);
  SceneObject& box = engine.CreateObject("Box");
  box.SetPosition({0, 0, 5});
  box.SetLocalScale(Vec3(2.f));
  box.Add<MeshRenderer>(Primitives::Box(), MakeMaterial({0.9f, 0.1f, 0.1f, 1.f}));
  engine.RunFrames(3, kFrame);
  const Vec2 before = CurrentScreenSize(engine);
  if (!systems->StartOffscreenDrawing()) GTEST_SKIP() << "no OpenGL context can be made here";
  EXPECT_FALSE(systems->renderer()->hasFrame());  // the screenshot draws the first frame

  ASSERT_TRUE(engine.service<ScreenCapture>()->SaveScreenshot("shots/first.png"))
      << "no OpenGL context here, or the file was not written";
  const PngRead png = ReadPng(dir / "shots" / "first.png");
  ASSERT_TRUE(png) << png.error;
  EXPECT_EQ(png.image.width, 320);
  EXPECT_EQ(png.image.height, 180);
  // The box fills the middle of the view in its own red.
  const Color mid = png.image.At(160, 90);
  EXPECT_GT(mid.r, mid.g + 0.4f);
  EXPECT_GT(mid.r, mid.b + 0.4f);
  // Drawing started without changing the screen the layouts and pointers use.
  EXPECT_EQ(CurrentScreenSize(engine), before);

  // From now on every frame draws; an absolute path is taken as given.
  engine.Frame(kFrame);
  const auto absolute = dir / "elsewhere.png";
  EXPECT_TRUE(engine.service<ScreenCapture>()->SaveScreenshot(absolute));
  EXPECT_TRUE(std::filesystem::exists(absolute));
}

TEST_F(EngineSystemsTest, AScreenshotWithoutAFileNameFailsWithALogLine) {
  LogCapture logs;
  EXPECT_FALSE(engine.service<ScreenCapture>()->SaveScreenshot(""));
  EXPECT_EQ(logs.lines().size(), 1u);
  EXPECT_FALSE(systems->drawing());  // nothing was opened for it
}

}  // namespace
}  // namespace pc
