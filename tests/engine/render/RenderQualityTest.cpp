// Render quality: the choices brought into range, the automatic pick by GL_RENDERER, and
// the renderer drawing at each quality off-screen (the scene's framebuffer follows the
// scale and the samples, while the overlay and the screenshot stay at the window's size).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Gl.hpp"
#include "engine/render/Png.hpp"
#include "engine/render/RenderQuality.hpp"
#include "tests/engine/render/RenderFixture.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

using test::ColorDistance;
using test::Describe;
using test::MeanColor;

TEST(RenderQualityChoice, SoftwareRasterisersAreKnownByTheirRendererString) {
  struct Case {
    const char* glRenderer;
    bool software;
  };
  // The AMD string mentions LLVM although it is a hardware driver, so that word alone must not
  // mark a renderer as software.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.glRenderer);
    EXPECT_EQ(RenderQuality::IsSoftwareRasteriser(c.glRenderer), c.software);
    const RenderQuality automatic = RenderQuality::AutomaticFor(c.glRenderer);
    EXPECT_EQ(automatic.msaaSamples, c.software ? 0 : 4);
    EXPECT_EQ(automatic.scalePercent, 100);
    // The automatic pick must already be a valid choice, which normalising leaves as it is.
    EXPECT_EQ(automatic, automatic.Normalised());
  }
}

TEST(RenderQualityChoice, ValuesOutOfRangeComeToTheNearestChoice) {
  struct Case {
    RenderQuality given, expected;
  };
  // Sample counts round down to 0, 2 or 4, so 1 becomes 0, 3 becomes 2 and 16 becomes 4. The scale
  // is clamped to 50 to 100 percent, and 75 inside that range is kept.
  const Case cases[] = {
      {{-3, 100}, {0, 100}}, {{1, 100}, {0, 100}},  {{2, 100}, {2, 100}},  {{3, 100}, {2, 100}},
      {{4, 100}, {4, 100}},  {{16, 100}, {4, 100}}, {{0, -10}, {0, 50}},   {{0, 49}, {0, 50}},
      {{0, 75}, {0, 75}},    {{0, 101}, {0, 100}},  {{2, 1000}, {2, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.given.msaaSamples) + " samples, " +
                 std::to_string(c.given.scalePercent) + " %");
    EXPECT_EQ(c.given.Normalised(), c.expected);
  }
  // The choices form a cycle: 0, 2, 4 and back to 0.
  EXPECT_EQ(RenderQuality::NextSamples(0), 2);
  EXPECT_EQ(RenderQuality::NextSamples(2), 4);
  EXPECT_EQ(RenderQuality::NextSamples(4), 0);
  EXPECT_EQ(RenderQuality::NextSamples(3), 4) << "from the choice it rounds to";
}

TEST(RenderQualityChoice, TheSceneSizeIsTheScaledWindowNeverEmpty) {
  EXPECT_EQ((RenderQuality{0, 100}.SceneSize({1280, 720})), glm::ivec2(1280, 720));
  EXPECT_EQ((RenderQuality{0, 50}.SceneSize({1280, 720})), glm::ivec2(640, 360));
  // 1281 x 0.75 = 960.75 and 721 x 0.75 = 540.75, so sizes are rounded to the nearest pixel, not
  // cut off.
  EXPECT_EQ((RenderQuality{0, 75}.SceneSize({1281, 721})), glm::ivec2(961, 541));
  EXPECT_EQ((RenderQuality{0, 10}.SceneSize({1280, 720})), glm::ivec2(640, 360))
      << "a scale under the range draws at its lowest";
  // Half a pixel still gives one, so a window with any area keeps a scene to draw into; a window
  // of no size, checked next, stays at zero.
  EXPECT_EQ((RenderQuality{0, 50}.SceneSize({1, 1})), glm::ivec2(1, 1));
  EXPECT_EQ((RenderQuality{0, 50}.SceneSize({0, 0})), glm::ivec2(0, 0));
}

// Adds to the off-screen fixture a scene of two known colours, with slanted edges that make
// blending countable.
struct RenderQualityTest : test::RenderFixture {
  MaterialPtr red = UnlitRed();
  static MaterialPtr UnlitRed() {
    MaterialPtr m = MakeMaterial({1.f, 0.f, 0.f, 1.f}, "red");
    // Unlit, because the scene has no light and the tests compare the box with pure red.
    m->unlit = true;
    return m;
  }
  // A camera on black, looking at a red box turned on its edge (a diamond: slanted edges).
  void DiamondScene() {
    Camera& cam = AddCamera();
    // A plain clear replaces the sky, which would spoil both the black corners and the count of
    // blended pixels.
    cam.clear = CameraClear::Color;
    cam.background = {0.f, 0.f, 0.f, 1.f};
    // The turn about z puts the corners of the 2 x 2 front face on the vertical and horizontal
    // axes, about 1.41 from the centre.
    AddBox({0, 0, 5}, red, Vec3(2.f)).object().SetRotation(Euler(0, 0, 45));
  }
  // Pixels that are neither the box's red nor the black around it: blended edge samples.
  static int BlendedPixels(const Image& img) {
    // Red alone is enough: it is 0 on the background and 1 on the box, so a value between 0.1 and
    // 0.9 is a mix of both.
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const float r = img.At(x, y).r;
        if (r > 0.1f && r < 0.9f) ++n;
      }
    return n;
  }
  // Asks the driver, so the fixture's GL context must be current.
  int maxSamples() const {
    GLint n = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &n);
    return n;
  }
};

TEST_F(RenderQualityTest, TheSceneFramebufferFollowsTheQualityAndTheFrameStaysAtTheWindowSize) {
  DiamondScene();
  std::vector<std::pair<int, int>> overlaySizes;
  // The overlay is added once and runs in every later frame. It holds a reference to the local
  // list, so frames may be drawn only while this test body runs.
  renderer->AddOverlay([&](int w, int h) { overlaySizes.emplace_back(w, h); });
  struct Case {
    RenderQuality quality;
    glm::ivec2 scene;
  };
  // At 160 x 120, 50 percent gives 80 x 60 and 75 percent gives 120 x 90. The last case repeats
  // the first, to show that a change can be undone.
  const Case cases[] = {
      {{0, 100}, {kWidth, kHeight}},
      {{2, 100}, {kWidth, kHeight}},
      {{4, 100}, {kWidth, kHeight}},
      {{0, 50}, {kWidth / 2, kHeight / 2}},
      {{4, 75}, {kWidth * 3 / 4, kHeight * 3 / 4}},
      {{0, 100}, {kWidth, kHeight}},  // and back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.quality.msaaSamples) + " samples, " +
                 std::to_string(c.quality.scalePercent) + " %");
    renderer->SetQuality(c.quality);
    EXPECT_EQ(renderer->quality(), c.quality);
    // Emptied for each case, so the comparison below also proves that the overlay ran exactly once
    // in this frame.
    overlaySizes.clear();
    const Image img = Draw();
    EXPECT_EQ(img.width, kWidth);
    EXPECT_EQ(img.height, kHeight);
    EXPECT_EQ(renderer->sceneSize(), c.scene);
    // GL may grant more samples than were asked for, hence "at least" in the other branch, limited
    // by what the driver supports.
    if (c.quality.msaaSamples == 0 || maxSamples() < 2)
      EXPECT_EQ(renderer->sceneSamples(), 0);
    else
      EXPECT_GE(renderer->sceneSamples(), std::min(c.quality.msaaSamples, maxSamples()));
    EXPECT_EQ(overlaySizes, (std::vector<std::pair<int, int>>{{kWidth, kHeight}}))
        << "the UI is drawn at the window's size";
    // The 3D scene fills the whole window at every scale: the box in the middle, black in
    // the corners.
    const Color centre = MeanColor(img, 0.45f, 0.45f, 0.55f, 0.55f);
    EXPECT_LT(ColorDistance(centre, {1, 0, 0, 1}), 0.05f) << Describe(centre);
    // Opposite corners are checked so that a scaled scene left unstretched in one part of the
    // window would be noticed.
    EXPECT_LT(ColorDistance(MeanColor(img, 0.f, 0.f, 0.05f, 0.05f), {0, 0, 0, 1}), 0.05f);
    EXPECT_LT(ColorDistance(MeanColor(img, 0.95f, 0.95f, 1.f, 1.f), {0, 0, 0, 1}), 0.05f);
    Inspection info;
    renderer->Inspect(info);
    // std::get throws if the value is held as another type, so these lines check the type along
    // with the number.
    EXPECT_EQ(std::get<int64_t>(*info.Find("width")), kWidth);
    EXPECT_EQ(std::get<int64_t>(*info.Find("sceneWidth")), c.scene.x);
    EXPECT_EQ(std::get<int64_t>(*info.Find("renderScale")), c.quality.scalePercent);
  }
}

TEST_F(RenderQualityTest, MultisamplingBlendsTheEdgesThatADrawWithoutItLeavesHard) {
  if (maxSamples() < 4) GTEST_SKIP() << "the driver has no 4x multisampling";
  DiamondScene();
  // Both frames show the same scene at the same scale, so the sample count alone explains a
  // difference.
  renderer->SetQuality({0, 100});
  const int hard = BlendedPixels(Draw());
  renderer->SetQuality({4, 100});
  const int smooth = BlendedPixels(Draw());
  EXPECT_EQ(hard, 0) << "one sample per pixel: red or black";
  // Four edges of 30 pixels make about 120, so 40 leaves room for drivers that blend fewer of
  // them.
  EXPECT_GT(smooth, 40) << "the diamond's four edges, about 30 pixels each, are blended";
}

TEST_F(RenderQualityTest, TheOverlayStaysSharpOverAScaledScene) {
  DiamondScene();
  renderer->SetQuality({0, 50});
  // A one-pixel green column: stretched from half the pixels it would be two wide and blurred.
  renderer->AddOverlay([](int, int h) {
    glEnable(GL_SCISSOR_TEST);
    // The scissor confines the clear to column 11 over the full height.
    glScissor(11, 0, 1, h);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Left enabled, the scissor would also confine later clears and framebuffer blits to that one
    // column.
    glDisable(GL_SCISSOR_TEST);
  });
  const Image img = Draw();
  // Row 5 near the left edge lies outside the diamond, so the columns on both sides of the green
  // one must be pure black.
  EXPECT_LT(ColorDistance(img.At(11, 5), {0, 1, 0, 1}), 0.01f);
  EXPECT_LT(ColorDistance(img.At(10, 5), {0, 0, 0, 1}), 0.01f);
  EXPECT_LT(ColorDistance(img.At(12, 5), {0, 0, 0, 1}), 0.01f);
}

TEST_F(RenderQualityTest, AScreenshotOfAScaledSceneHasTheWindowsSize) {
  DiamondScene();
  // 60 percent of 160 x 120 is a 96 x 72 scene, so a file written straight from it would have the
  // wrong size.
  renderer->SetQuality({2, 60});
  Draw();
  const auto png = test::TempRoot() / "render-quality" / "scaled.png";
  // Removes the picture of an earlier run, which could otherwise be read back in place of a new
  // one.
  std::filesystem::remove(png);
  ASSERT_TRUE(renderer->SaveScreenshot(png));
  const PngRead read = ReadPng(png);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(read.image.width, kWidth);
  EXPECT_EQ(read.image.height, kHeight);
  const Color centre = MeanColor(read.image, 0.45f, 0.45f, 0.55f, 0.55f);
  EXPECT_LT(ColorDistance(centre, {1, 0, 0, 1}), 0.05f) << Describe(centre);
}

}  // namespace
}  // namespace pc
