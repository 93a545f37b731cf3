/*
 * Feeds argument lists to ParseOptions and checks its three outcomes: options for a run, an error
 * text, or an output to print before stopping at once. Besides the values, the options note which
 * of the window settings were given, so that the config file can supply the rest. No game is
 * started here; only the parsed result is looked at.
 */
#include <gtest/gtest.h>

#include "runtime/Options.hpp"

namespace pc {
namespace {

TEST(OptionsTest, ParsesEveryFlag) {
  // "-" has to pass as the value of --script although it begins like an option.
  ParsedOptions p =
      ParseOptions({"--headless", "--script", "-", "--frame-time", "0.02", "--seed", "7",
                    "--data-dir", "/tmp/x", "--scene", "Garage", "--width", "800", "--height",
                    "600", "--fullscreen", "--no-vsync", "--quiet"});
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
  // Each row is refused for a reason of its own. "--headless" alone lacks a script or a frame
  // count to end the run. 1e-300 is positive and still too small. nan compares false with any
  // bound, so a test for "below the minimum or above the maximum" would let it by.
  // 18446744073709551616 is 2^64, one more than a 64-bit seed can hold.
  const std::vector<std::vector<std::string>> bad = {
      {"--headless"},         // nothing to run
      {"--frame-time", "0"},  // not positive
      {"--frame-time", "abc"},
      {"--seed", "-1"},
      {"--width", "10"},
      {"--script"},  // missing value
      {"--frames", "1.5"},
      {"--what"},
      // Values that would make a run go on without end, or wrap round.
      {"--frame-time", "1e-300"},
      {"--frame-time", "1e30"},
      {"--frame-time", "nan"},
      {"--frames", "100000000000"},
      {"--seed", "18446744073709551616"},
      {"--width", "1e30"},
      {"--height", "100000"},
      {"--data-dir", ""},
  };
  for (const auto& args : bad) {
    const ParsedOptions p = ParseOptions(args);
    EXPECT_NE(p.error, "") << args[0] << " " << (args.size() > 1 ? args[1] : "");
    // A bad command line must not look like --help or --version, which also end without a game but
    // are no error.
    EXPECT_FALSE(p.exitNow);
  }
}

TEST(OptionsTest, TheLimitsThemselvesAreAccepted) {
  // The seed is 2^64 - 1, the largest that fits, and the frame time equals kMinFrameTime. Together
  // with the rejected values above, this pins the limits from both sides.
  const ParsedOptions p =
      ParseOptions({"--headless", "--frames", std::to_string(kMaxFrames), "--frame-time", "0.001",
                    "--seed", "18446744073709551615", "--width", "16384", "--height", "64"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.frames, kMaxFrames);
  EXPECT_DOUBLE_EQ(p.options.frameTime, kMinFrameTime);
  EXPECT_EQ(p.options.seed, 18446744073709551615u);
}

TEST(OptionsTest, VersionAndHelpPrintAndStopWithoutStarting) {
  const ParsedOptions version = ParseOptions({"--version"});
  EXPECT_EQ(version.error, "");
  EXPECT_TRUE(version.exitNow);
  EXPECT_EQ(version.output, std::string("patrolcity ") + GameVersion() + "\n");
  EXPECT_STREQ(GameVersion(), PC_VERSION) << "the CMake project's version";

  for (const char* flag : {"--help", "-h"}) {
    const ParsedOptions help = ParseOptions({flag});
    EXPECT_TRUE(help.exitNow) << flag;
    EXPECT_EQ(help.output, UsageText());
  }
  // Every option the README lists is in the help, and the hidden one is not.
  const std::string text = UsageText();
  for (const char* option : {"--headless", "--script", "--frames", "--frame-time", "--seed",
                             "--data-dir", "--scene", "--width", "--height", "--fullscreen",
                             "--no-vsync", "--pause-on-focus-loss", "--quiet", "--version"})
    EXPECT_NE(text.find(option), std::string::npos) << option;
  // Left out of the help, but still accepted by the parser, as the next test shows.
  EXPECT_EQ(text.find("--crash-test"), std::string::npos);
}

TEST(OptionsTest, OnlyWhatTheCommandLineGaveIsFixedForTheRun) {
  const Options none = ParseOptions({}).options;
  EXPECT_FALSE(none.widthGiven || none.heightGiven || none.fullscreenGiven || none.vsyncGiven ||
               none.pauseOnFocusLossGiven)
      << "the config file fills these in";
  const Options some = ParseOptions({"--width", "900", "--no-vsync"}).options;
  EXPECT_TRUE(some.widthGiven);
  EXPECT_FALSE(some.heightGiven);
  // --no-vsync counts as giving vsync: the flag says that the player chose, the value says what.
  // Without the flag, a remembered "on" could override a chosen "off".
  EXPECT_TRUE(some.vsyncGiven);
  EXPECT_FALSE(some.vsync);
  EXPECT_TRUE(ParseOptions({"--crash-test", "--headless", "--frames", "1"}).options.crashTest);
}

TEST(OptionsTest, DefaultsPlayInAWindow) {
  ParsedOptions p = ParseOptions({});
  EXPECT_EQ(p.error, "");
  EXPECT_FALSE(p.options.headless);
  // An unset seed stays empty and does not become 0, so a run can tell "no seed given" from a
  // number.
  EXPECT_FALSE(p.options.seed.has_value());
  EXPECT_NEAR(p.options.frameTime, 1.0 / 60.0, 1e-12);
}

}  // namespace
}  // namespace pc
