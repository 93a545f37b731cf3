// Screenshots through the ScreenCapture service, read back with libpng.
#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/render/Png.hpp"
#include "tests/engine/render/RenderFixture.hpp"

namespace pc {
namespace {

struct ScreenshotTest : test::RenderFixture {
  // The process id keeps test processes running at the same time out of each other's files.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pc_shots_" + std::to_string(getpid()));
  void TearDown() override {
    // remove_all does not fail on a directory that was never created, as in the tests that write
    // nothing.
    std::filesystem::remove_all(dir);
    RenderFixture::TearDown();
  }
};

TEST_F(ScreenshotTest, BeforeAnyFrameNothingIsWrittenAndTheLogSaysWhy) {
  LogCapture logs;
  ScreenCapture* capture = engine.service<ScreenCapture>();
  ASSERT_NE(capture, nullptr);
  EXPECT_FALSE(capture->SaveScreenshot(dir / "early.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "early.png"));
  // ASSERT rather than EXPECT, because the next line indexes the first entry.
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_NE(logs.lines()[0].text.find("nothing has been drawn"), std::string::npos);
}

TEST_F(ScreenshotTest, WritesThePngAtTheFrameSizeWithTheFramesPixels) {
  AddCamera();
  AddSun();
  AddBox({0, 0, 5}, MakeMaterial({0.9f, 0.1f, 0.1f, 1}), Vec3(2.f));
  const Image frame = Draw();
  // The directory "nested" does not exist yet, so saving has to create the parents as well.
  const auto file = dir / "nested" / "shot.png";
  ASSERT_TRUE(engine.service<ScreenCapture>()->SaveScreenshot(file));

  const PngRead png = ReadPng(file);
  ASSERT_TRUE(png) << png.error;
  EXPECT_EQ(png.image.width, kWidth);
  EXPECT_EQ(png.image.height, kHeight);
  EXPECT_EQ(png.image.rgba, frame.rgba) << "top row first, opaque, the same pixels";
}

// A frame is drawn first, so the failure comes from the path and not from having nothing to save.
// Directories cannot be created under /proc, even by root.
TEST_F(ScreenshotTest, AnUnwritablePathFailsWithALogLine) {
  AddCamera();
  Draw();
  LogCapture logs;
  EXPECT_FALSE(renderer->SaveScreenshot("/proc/no/such/place/shot.png"));
  EXPECT_EQ(logs.lines().size(), 1u);
}

TEST(Png, RoundTripsRgbaAndReportsABadFile) {
  // One of the two colours is half transparent, so the comparison also catches alpha that is
  // dropped or multiplied into the colour.
  Image img = textures::Checker({1, 0, 0, 1}, {0, 0, 1, 0.5f}, 4, 16);
  const auto file =
      std::filesystem::temp_directory_path() / ("pc_png_" + std::to_string(getpid()) + ".png");
  // WritePng returns the error text, and an empty string means success.
  ASSERT_EQ(WritePng(file, img), "");
  const PngRead back = ReadPng(file);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.image.rgba, img.rgba);
  std::filesystem::remove(file);

  const PngRead missing = ReadPng("/nonexistent.png");
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.error.empty());
  EXPECT_NE(WritePng(file, Image{}), "") << "an empty image is refused";
}

TEST(ProceduralTextures, AreTheSameForTheSameArguments) {
  EXPECT_EQ(textures::BuildingWindows(4, 6, 7).rgba, textures::BuildingWindows(4, 6, 7).rgba);
  // Only the last argument differs, and that alone must change the picture.
  EXPECT_NE(textures::BuildingWindows(4, 6, 7).rgba, textures::BuildingWindows(4, 6, 8).rgba);
  // With a width of 128, column 64 is the middle, where the dashes run; rows 10 and 100 fall on a
  // dash and on a gap.
  const Image lanes = textures::LaneMarkings(128);
  EXPECT_GT(lanes.At(64, 10).r, 0.8f) << "the dashed centre line";
  EXPECT_LT(lanes.At(64, 100).r, 0.4f) << "the gap between dashes";
  EXPECT_GT(lanes.At(1, 64).r, 0.8f) << "the edge line";
}

}  // namespace
}  // namespace pc
