#include "runtime/Options.hpp"

#include <charconv>
#include <cmath>

namespace pc {

const char* const kUsage =
    "Usage: patrolcity [options]\n"
    "  --headless            run without a window (needs --script or --frames)\n"
    "  --script FILE         automation script, one command a line ('-' reads stdin)\n"
    "  --frames N            run N frames, then quit\n"
    "  --frame-time SECONDS  headless: real time of one frame (default 0.016667)\n"
    "  --seed N              seed of the game's random numbers\n"
    "  --data-dir DIR        where the save and the log live\n"
    "                        (default $PATROLCITY_DATA_DIR, $XDG_DATA_HOME/patrolcity,\n"
    "                        ~/.local/share/patrolcity)\n"
    "  --scene NAME          start in this scene\n"
    "  --width W --height H  window size (default 1280 x 720); headless: the size of the\n"
    "                        off-screen screen (default 1920 x 1080)\n"
    "  --fullscreen          fullscreen window\n"
    "  --no-vsync            do not wait for vertical sync\n"
    "  --pause-on-focus-loss stop the game while the window is in the background\n"
    "  --quiet               do not echo the log on stderr\n"
    "  --help                this text\n";

namespace {
bool ToInt(const std::string& s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool ToDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}
}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions p;
  Options& o = p.options;
  auto fail = [&](std::string e) {
    p.error = std::move(e);
    return p;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    long long n;
    double d;
    if (a == "--headless") o.headless = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--no-vsync") o.vsync = false;
    else if (a == "--pause-on-focus-loss") o.pauseOnFocusLoss = true;
    else if (a == "--quiet") o.quiet = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--script") {
      if (!value(o.script) || o.script.empty()) return fail("--script needs a file name or -");
    } else if (a == "--scene") {
      if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a directory");
      o.dataDir = v;
    } else if (a == "--frames") {
      if (!value(v) || !ToInt(v, n) || n < 0) return fail("--frames needs a whole number >= 0");
      o.frames = n;
    } else if (a == "--seed") {
      if (!value(v) || !ToInt(v, n) || n < 0) return fail("--seed needs a whole number >= 0");
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--frame-time") {
      if (!value(v) || !ToDouble(v, d) || d <= 0 || d > 1) return fail("--frame-time needs seconds in (0, 1]");
      o.frameTime = d;
    } else if (a == "--width" || a == "--height") {
      if (!value(v) || !ToInt(v, n) || n < 64 || n > 16384) return fail(a + " needs pixels from 64 to 16384");
      (a == "--width" ? o.width : o.height) = static_cast<int>(n);
      o.sizeGiven = true;
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  if (o.headless && o.script.empty() && o.frames < 0 && !o.help)
    return fail("--headless needs --script FILE or --frames N");
  return p;
}

}  // namespace pc
