#include <gtest/gtest.h>

#include "runtime/Options.hpp"

namespace pc {
namespace {

TEST(OptionsTest, ParsesEveryFlag) {
  ParsedOptions p = ParseOptions({"--headless", "--script", "-", "--frame-time", "0.02", "--seed", "7",
                                  "--data-dir", "/tmp/x", "--scene", "Garage", "--width", "800",
                                  "--height", "600", "--fullscreen", "--no-vsync", "--quiet"});
  ASSERT_EQ(p.error, "");
  const Options& o = p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "-");
  EXPECT_DOUBLE_EQ(o.frameTime, 0.02);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.scene, "Garage");
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_TRUE(o.sizeGiven) << "a headless run draws at the given size";
  EXPECT_FALSE(ParseOptions({"--headless", "--frames", "1"}).options.sizeGiven);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_FALSE(o.vsync);
  EXPECT_TRUE(o.quiet);
}

TEST(OptionsTest, RejectsBadCommandLines) {
  const std::vector<std::vector<std::string>> bad = {
      {"--headless"},                       // nothing to run
      {"--frame-time", "0"},                // not positive
      {"--frame-time", "abc"},
      {"--seed", "-1"},
      {"--width", "10"},
      {"--script"},                         // missing value
      {"--frames", "1.5"},
      {"--what"},
  };
  for (const auto& args : bad) EXPECT_NE(ParseOptions(args).error, "") << args[0];
}

TEST(OptionsTest, DefaultsPlayInAWindow) {
  ParsedOptions p = ParseOptions({});
  EXPECT_EQ(p.error, "");
  EXPECT_FALSE(p.options.headless);
  EXPECT_FALSE(p.options.seed.has_value());
  EXPECT_NEAR(p.options.frameTime, 1.0 / 60.0, 1e-12);
}

}  // namespace
}  // namespace pc
