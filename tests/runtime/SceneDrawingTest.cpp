// The whole picture as the player sees it: the 3D pass and the UI overlay drawn by the
// game's engine systems into a window (a visible one under Xvfb, off-screen without a
// display), written as a PNG and read back. Pixels are compared by region with a
// tolerance, never byte for byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Png.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "runtime/EngineSystems.hpp"
#include "tests/engine/platform/SystemLeaks.hpp"

namespace pc {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;  // a quarter of the UI's 1920x1080 reference: canvas scale 0.25

// Rectangles in pixels, [x0, x1) x [y0, y1), origin top-left.
struct Region {
  int x0, y0, x1, y1;
};

Color Mean(const Image& img, Region r) {
  double c[3] = {0, 0, 0};
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x, ++n) {
      const Color p = img.At(x, y);
      c[0] += p.r;
      c[1] += p.g;
      c[2] += p.b;
    }
  return {static_cast<float>(c[0] / n), static_cast<float>(c[1] / n), static_cast<float>(c[2] / n),
          1.f};
}

// Pixels of the region that are nearly white (text ink on a dark ground).
int InkPixels(const Image& img, Region r) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      const Color p = img.At(x, y);
      n += (p.r > 0.7f && p.g > 0.7f && p.b > 0.7f) ? 1 : 0;
    }
  return n;
}

// Pixels whose brightness differs by more than a third between two frames.
int DifferingPixels(const Image& a, const Image& b, Region r) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      const Color p = a.At(x, y), q = b.At(x, y);
      n += std::abs((p.r + p.g + p.b) - (q.r + q.g + q.b)) / 3.f > 0.33f ? 1 : 0;
    }
  return n;
}

struct SceneDrawingTest : ::testing::Test {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pc_drawing_" + std::to_string(getpid()));
  Engine engine;
  std::unique_ptr<EngineSystems> systems;
  SceneObject* canvasObject = nullptr;

  void SetUp() override {
    EngineSystemsConfig c;
    c.screenshotDirectory = dir;
    c.headlessScreenSize = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
    systems = std::make_unique<EngineSystems>(engine, c);
    WindowConfig wc;
    wc.width = kWidth;
    wc.height = kHeight;
    wc.resizable = false;
    wc.highDpi = false;
    // A visible window where there is a display (Xvfb in CI), the off-screen context
    // where there is none: the same renderer draws either way.
    wc.offscreen = std::getenv("DISPLAY") == nullptr;
    WindowOpenResult opened = Window::Open(wc);
    if (!opened && !wc.offscreen) {
      wc.offscreen = true;
      opened = Window::Open(wc);
    }
    if (!opened) GTEST_SKIP() << "no OpenGL context can be made here: " << opened.error;
    if (!wc.offscreen) test::KeepGlDriversLoaded();
    ASSERT_TRUE(systems->StartDrawing(std::move(opened.window)));
    canvasObject = &engine.CreateObject("Canvas");
    canvasObject->Add<Canvas>();
  }
  void TearDown() override {
    systems.reset();
    std::filesystem::remove_all(dir);
  }

  // A white label centred on canvas point `centre` (1920x1080 units, y up).
  Text& Label(std::string_view text, Vec2 centre, Vec2 size, float fontSize) {
    SceneObject& o = engine.CreateObject("Label", canvasObject);
    o.Add<UiRect>().Place(Vec2(0.f), centre, size);
    Text& t = o.Add<Text>(text, fontSize);
    t.SetColor({1.f, 1.f, 1.f, 1.f});
    return t;
  }
  // Draws a frame, writes it as a PNG through the screenshot service and reads it back.
  Image Shot(const std::string& name) {
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(engine.service<ScreenCapture>()->SaveScreenshot(name));
    PngRead png = ReadPng(dir / name);
    EXPECT_TRUE(png) << png.error;
    return png.image;
  }
};

TEST_F(SceneDrawingTest, ABoxALightAndALabelShowInTheScreenshot) {
  engine.CreateObject("Camera").Add<Camera>();
  SceneObject& sun = engine.CreateObject("Sun");
  sun.SetRotation(Euler({50.f, 30.f, 0.f}));
  sun.Add<Light>(LightType::Directional);
  SceneObject& box = engine.CreateObject("Box");
  box.SetPosition({0.f, 0.f, 5.f});
  box.SetLocalScale(Vec3(2.f));
  box.Add<MeshRenderer>(Primitives::Box(), MakeMaterial({0.1f, 0.2f, 0.9f, 1.f}));
  // A dark bar along the top with a white label on it: canvas y 960..1080 is pixel
  // rows 0..30.
  SceneObject& bar = engine.CreateObject("Bar", canvasObject);
  bar.Add<UiRect>().Place(Vec2(0.f), Vec2(960.f, 1020.f), Vec2(1920.f, 120.f));
  bar.Add<UiImage>(Color{0.05f, 0.05f, 0.05f, 1.f});
  SceneObject& labelObject = engine.CreateObject("Label", &bar);
  labelObject.Add<UiRect>().Stretch();
  labelObject.Add<Text>("PATROL CITY", 90.f).SetColor({1.f, 1.f, 1.f, 1.f});

  const Image img = Shot("scene.png");
  ASSERT_EQ(img.width, kWidth);
  ASSERT_EQ(img.height, kHeight);

  // The box: the middle of the view, in its own blue, lit.
  const Color boxColour = Mean(img, {220, 115, 260, 155});
  EXPECT_GT(boxColour.b, boxColour.r + 0.3f);
  EXPECT_GT(boxColour.b, 0.3f);
  // The sky beside it is not the box.
  const Color sky = Mean(img, {10, 120, 40, 150});
  EXPECT_GT(std::abs(sky.r - boxColour.r) + std::abs(sky.g - boxColour.g), 0.3f);
  // The label: white ink in the middle of the bar, none at the bar's empty ends.
  EXPECT_GT(InkPixels(img, {140, 2, 340, 28}), 150);
  EXPECT_EQ(InkPixels(img, {0, 2, 60, 28}), 0);
  const Color barEnd = Mean(img, {0, 2, 60, 28});
  EXPECT_LT(barEnd.r + barEnd.g + barEnd.b, 0.5f);
}

TEST_F(SceneDrawingTest, TurkishLettersAndTheApostropheDrawTheirOwnGlyphs) {
  // With no camera the frame is black; one large letter at a time in the middle. A
  // letter missing from the font would draw as the fallback '?', or as nothing.
  Text& t = Label("?", Vec2(960.f, 540.f), Vec2(800.f, 800.f), 600.f);
  const Region middle{140, 10, 340, 260};
  const Image fallback = Shot("fallback.png");
  ASSERT_GT(InkPixels(fallback, middle), 200) << "the '?' itself draws";
  for (const char* letter : {"ç", "ğ", "ı", "İ", "ö", "ş", "ü", "\u2019"}) {
    SCOPED_TRACE(letter);
    t.SetText(letter);
    const Image img = Shot("letter.png");
    EXPECT_GT(InkPixels(img, middle), 100) << "the glyph has ink";
    EXPECT_GT(DifferingPixels(img, fallback, middle), 200) << "not the fallback glyph";
  }
}

TEST_F(SceneDrawingTest, FrenchAndAustrianCoinsDrawTheirSpacesAsSpaces) {
  // A missing separator would draw as the fallback '?': ink where the space should be.
  Text& t = Label("?", Vec2(960.f, 540.f), Vec2(1900.f, 400.f), 200.f);
  const Region line{0, 60, 480, 210};
  const int question = InkPixels(Shot("question.png"), line);
  ASSERT_GT(question, 100) << "the '?' itself draws";
  t.SetText("1250000");
  const int digits = InkPixels(Shot("digits.png"), line);
  for (const char* culture : {"fr_FR", "de_AT"}) {
    SCOPED_TRACE(culture);
    const std::string coins = FormatGrouped(1250000, Culture(culture));
    ASSERT_EQ(coins.find('?'), std::string::npos) << coins;
    ASSERT_NE(coins, "1250000") << "grouped";
    t.SetText(coins);
    const int shown = InkPixels(Shot("coins.png"), line);
    EXPECT_NEAR(shown, digits, question / 2) << coins << ": the digits' ink and no more";
  }
  t.SetText("1?250?000");
  EXPECT_GT(InkPixels(Shot("boxed.png"), line), digits + question) << "what a missing one shows";
}

TEST_F(SceneDrawingTest, EveryTurkishCapitalAndTheArabicSeparatorsDrawTheirOwnGlyphs) {
  Text& t = Label("?", Vec2(960.f, 540.f), Vec2(800.f, 800.f), 600.f);
  const Region middle{140, 10, 340, 260};
  const Image fallback = Shot("fallback.png");
  ASSERT_GT(InkPixels(fallback, middle), 200);
  for (const char* letter : {"Ç", "Ğ", "Ö", "Ş", "Ü", "\u066B", "\u066C", "\u2212"}) {
    SCOPED_TRACE(letter);
    t.SetText(letter);
    const Image img = Shot("letter.png");
    EXPECT_GT(InkPixels(img, middle), 30) << "the glyph has ink";
    EXPECT_GT(DifferingPixels(img, fallback, middle), 200) << "not the fallback glyph";
  }
  for (const char* space : {"\u00A0", "\u202F"}) {
    SCOPED_TRACE(space);
    t.SetText(space);
    EXPECT_EQ(InkPixels(Shot("space.png"), middle), 0) << "a space, not the fallback";
  }
}

}  // namespace
}  // namespace pc
