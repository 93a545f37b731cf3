/*
 * Turns the command line into Options. MakeApp binds the options to variables that CLI11 writes
 * while parsing, with checks that refuse bad values first. ParseOptions runs it, turns CLI11's
 * exceptions into fields of ParsedOptions, then works out what a binding cannot say: whether a
 * seed was given, and which window settings are fixed against the config file. UsageText builds
 * the same parser just for its help, so the two cannot drift apart.
 */
#include "runtime/Options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace pc {

const char* GameVersion() {
  return PC_VERSION;
}

namespace {

// Builds the parser over `o`. Option names and meanings are the README's.
std::unique_ptr<CLI::App> MakeApp(Options& o, std::string& dataDir, uint64_t& seed) {
  // The parser keeps references to `o`, `dataDir` and `seed`, so they must outlive it; both
  // callers declare them before it.
  auto app = std::make_unique<CLI::App>(
      "Patrol City: a police driving game in an open city.\n"
      "Without options it opens a 1280 x 720 window and starts at the title card.",
      "patrolcity");
  app->set_version_flag("--version", std::string("patrolcity ") + GameVersion(),
                        "print the game's version and exit");
  app->get_formatter()->column_width(30);

  app->add_flag("--headless", o.headless,
                "run without a window, with a fixed frame time; needs --script or --frames");
  app->add_option(
         "--script", o.script,
         "automation script, one command a line ('-' reads standard input); see docs/automation.md")
      ->type_name("FILE")
      ->check([](const std::string& s) {
        return s.empty() ? std::string("needs a file name or -") : std::string();
      });
  // The range starts at 0, so the default of -1 cannot be typed in and a negative count means that
  // the option was not given.
  app->add_option("--frames", o.frames,
                  "run N frames and quit (headless without a script, or in a window)")
      ->type_name("N")
      ->check(CLI::Range(0LL, kMaxFrames));
  app->add_option("--frame-time", o.frameTime, "real seconds per headless frame (default 1/60)")
      ->type_name("SECONDS")
      ->check(CLI::Range(kMinFrameTime, kMaxFrameTime))
      ->check([](const std::string& s) {
        // Range lets a NaN through: no comparison with it is false.
        return std::isfinite(std::strtod(s.c_str(), nullptr)) ? std::string()
                                                              : std::string("needs a number");
      });
  app->add_option("--seed", seed, "seed of the game's random numbers (default: from the clock)")
      ->type_name("N")
      // Read digit by digit: a minus sign or a number past 2^64 - 1 would otherwise wrap.
      ->check([](const std::string& s) {
        uint64_t v = 0;
        // from_chars takes no minus sign for an unsigned type and reports overflow in `ec`. It
        // stops at the first character that is no digit, so for "12x" `ptr` falls short of the end
        // and the text is refused.
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size()
                   ? std::string()
                   : std::string("needs a whole number from 0 to 18446744073709551615");
      });
  app->add_option(
         "--data-dir", dataDir,
         "where the save, the log, the config and the caches live (default: $PATROLCITY_DATA_DIR, "
         "else $XDG_DATA_HOME/patrolcity or ~/.local/share/patrolcity for the save and log, "
         "$XDG_CONFIG_HOME/patrolcity for the config, $XDG_CACHE_HOME/patrolcity for the caches)")
      ->type_name("DIR")
      ->check([](const std::string& s) {
        // An empty name is refused because ParseOptions takes an empty `dataDir` to mean that the
        // option is absent.
        return s.empty() ? std::string("needs a directory") : std::string();
      });
  app->add_option("--scene", o.scene, "start in this scene")
      ->type_name("NAME")
      ->check([](const std::string& s) {
        return s.empty() ? std::string("needs a scene name") : std::string();
      });
  app->add_option("--width", o.width,
                  "window width (default 1280, or the remembered one); headless: the off-screen "
                  "screen's (1920)")
      ->type_name("W")
      ->check(CLI::Range(kMinWindowSide, kMaxWindowSide));
  app->add_option("--height", o.height,
                  "window height (default 720, or the remembered one); headless: the off-screen "
                  "screen's (1080)")
      ->type_name("H")
      ->check(CLI::Range(kMinWindowSide, kMaxWindowSide));
  app->add_flag("--fullscreen", o.fullscreen, "fill the screen at that resolution");
  app->add_flag_callback(
      "--no-vsync", [&o] { o.vsync = false; }, "do not wait for the vertical blank");
  app->add_flag("--pause-on-focus-loss", o.pauseOnFocusLoss,
                "stop the game while the window is in the background");
  app->add_flag("--quiet", o.quiet, "do not echo the log on standard error");
  // Tests only: proves the crash handler in a real run.
  app->add_flag("--crash-test", o.crashTest, "raise a segmentation fault once started")->group("");
  return app;
}

}  // namespace

// When `error` or `exitNow` is set the caller should look no further: after an exception the
// options may be only partly filled, and the Given flags still hold their default of true.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions p;
  Options& o = p.options;
  std::string dataDir;
  uint64_t seed = 0;
  auto app = MakeApp(o, dataDir, seed);
  // CLI11 takes a vector of arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // Help and version requests arrive as exceptions derived from ParseError, so they must be caught
  // before it or they would be reported as errors.
  try {
    app->parse(reversed);
  } catch (const CLI::CallForHelp&) {
    p.exitNow = true;
    p.output = app->help();
    return p;
  } catch (const CLI::CallForVersion& v) {
    p.exitNow = true;
    p.output = v.what() + std::string("\n");
    return p;
  } catch (const CLI::ParseError& e) {
    p.error = e.what();
    return p;
  }
  // Decided by the count, not the value, since 0 is a valid seed. Without the option the seed
  // stays empty.
  if (app->count("--seed")) o.seed = seed;
  if (!dataDir.empty()) o.dataDir = dataDir;
  o.vsync = app->count("--no-vsync") == 0;
  o.widthGiven = app->count("--width") > 0;
  o.heightGiven = app->count("--height") > 0;
  o.sizeGiven = o.widthGiven || o.heightGiven;
  // These switches have no opposite on the command line, so a value that differs from the default
  // shows that it was given. With --no-vsync, vsync is false and vsyncGiven true, and
  // FillWindowOptions leaves it off whatever the config says; without it the remembered setting
  // applies.
  o.fullscreenGiven = o.fullscreen;
  o.vsyncGiven = !o.vsync;
  o.pauseOnFocusLossGiven = o.pauseOnFocusLoss;
  // Such a run would have nothing to tell it when to end. --frames 0 is accepted.
  if (o.headless && o.script.empty() && o.frames < 0)
    p.error = "--headless needs --script FILE or --frames N";
  return p;
}

// The variables only give the parser something to bind to; nothing is parsed.
std::string UsageText() {
  Options o;
  std::string dataDir;
  uint64_t seed = 0;
  return MakeApp(o, dataDir, seed)->help();
}

}  // namespace pc
