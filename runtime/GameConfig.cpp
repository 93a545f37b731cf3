/*
 * Turns config.json into a GameConfig and back. LoadConfig first checks the file as a whole
 * (readable, JSON, an object, the right version); a file that fails is renamed aside and the
 * defaults stand. One that passes goes through FromJson, where Section, Number and Flag drop a
 * single bad value with a warning and leave its default, so one mistake does not cost the player
 * the other settings. SaveConfig takes the opposite path through ConfigToJson and a temporary
 * file. FillWindowOptions merges the remembered window settings into the command line's.
 */
#include "runtime/GameConfig.hpp"

#include <ctime>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "runtime/Options.hpp"

namespace pc {
namespace {

using nlohmann::json;

// Reads `key` of `section` into `out` when it is a number within [lo, hi].
template <class T>
void Number(const json& section, const char* key, T lo, T hi, std::optional<T>& out,
            std::vector<std::string>& warnings, const char* where) {
  // An absent key is normal and gives no warning; `out` keeps what it held.
  if (!section.contains(key)) return;
  const json& v = section[key];
  // Compared as double before the conversion below, so a value such as 1e300 is refused here and
  // never converted to an int it does not fit. Both limits are allowed values.
  if (!v.is_number() || v.get<double>() < static_cast<double>(lo) ||
      v.get<double>() > static_cast<double>(hi)) {
    warnings.push_back(fmt::format("{}.{} = {} is not a number from {} to {}; it is left out",
                                   where, key, v.dump(), lo, hi));
    return;
  }
  // For an int setting a fraction is cut off: 1280.7 passes the check and becomes 1280.
  out = v.get<T>();
}

// Reads a strict true or false: 1 or "true" gives a warning, and `out` keeps its default.
void Flag(const json& section, const char* key, bool& out, std::vector<std::string>& warnings,
          const char* where) {
  if (!section.contains(key)) return;
  if (!section[key].is_boolean()) {
    warnings.push_back(fmt::format("{}.{} = {} is not true or false; it is left out", where, key,
                                   section[key].dump()));
    return;
  }
  out = section[key].get<bool>();
}

// Returns the named section, or an empty object when it is absent or of another type, so the
// callers can look up keys without checking. The result refers into `j` or to the static below, so
// `j` must outlive it.
const json& Section(const json& j, const char* name, std::vector<std::string>& warnings) {
  // Static because a reference to it is returned; a local would be gone by then.
  static const json empty = json::object();
  if (!j.contains(name)) return empty;
  if (!j[name].is_object()) {
    warnings.push_back(fmt::format("\"{}\" is not an object; it is left out", name));
    return empty;
  }
  return j[name];
}

GameConfig FromJson(const json& j, std::vector<std::string>& w) {
  GameConfig c;
  const json& win = Section(j, "window", w);
  // Number fills optionals, while the window size is a plain int with a default, so these two
  // carry the result across. A width of 50, below kMinWindowSide, leaves `width` empty and the
  // window at 1280.
  std::optional<int> width, height;
  Number(win, "width", kMinWindowSide, kMaxWindowSide, width, w, "window");
  Number(win, "height", kMinWindowSide, kMaxWindowSide, height, w, "window");
  if (width) c.window.width = *width;
  if (height) c.window.height = *height;
  // Far enough for any arrangement of screens, near enough to be a position at all.
  Number(win, "x", -100000, 100000, c.window.x, w, "window");
  Number(win, "y", -100000, 100000, c.window.y, w, "window");
  // Half a position is no use: if x is 100 and y was dropped as out of range, x is cleared too and
  // the window counts as having no last position.
  if (c.window.x.has_value() != c.window.y.has_value()) c.window.x = c.window.y = std::nullopt;
  Flag(win, "fullscreen", c.window.fullscreen, w, "window");
  Flag(win, "vsync", c.window.vsync, w, "window");
  Flag(win, "pauseOnFocusLoss", c.window.pauseOnFocusLoss, w, "window");

  const json& ctl = Section(j, "controls", w);
  Number(ctl, "stickDeadZone", 0.f, 0.9f, c.controls.stickDeadZone, w, "controls");
  Number(ctl, "triggerDeadZone", 0.f, 0.9f, c.controls.triggerDeadZone, w, "controls");
  if (ctl.contains("bindings")) {
    const json& b = ctl["bindings"];
    // Gathered apart and handed over only when the whole list is good, so one entry that is not a
    // text leaves the default table rather than part of the player's. The lines' own syntax is not
    // checked here. An empty list counts as given: `bindings` then holds an empty vector, not
    // nullopt.
    std::vector<std::string> lines;
    bool ok = b.is_array();
    // Anything but an array is swapped for an empty one, as a range-for would otherwise walk an
    // object's values too.
    for (const json& line : ok ? b : json::array()) {
      if (!line.is_string()) {
        ok = false;
        break;
      }
      lines.push_back(line.get<std::string>());
    }
    if (ok)
      c.controls.bindings = std::move(lines);
    else
      w.push_back("controls.bindings is not a list of texts; the default bindings are used");
  }

  const json& cam = Section(j, "camera", w);
  Number(cam, "chaseDistance", 1.f, 50.f, c.camera.chaseDistance, w, "camera");
  Number(cam, "chaseHeight", 0.f, 20.f, c.camera.chaseHeight, w, "camera");
  Number(cam, "walkDistance", 0.5f, 30.f, c.camera.walkDistance, w, "camera");
  Number(cam, "walkHeight", 0.f, 20.f, c.camera.walkHeight, w, "camera");
  Number(cam, "walkTurnSpeed", 10.f, 720.f, c.camera.walkTurnSpeed, w, "camera");
  return c;
}

// config.json.damaged-YYYYMMDD-HHMMSS, with -2, -3 ... when that name is taken.
std::filesystem::path AsideName(const std::filesystem::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const std::string base = file.filename().string() + ".damaged-" + stamp;
  std::filesystem::path aside = file.parent_path() / base;
  std::error_code ec;
  // The stamp counts whole seconds, so a second damaged file in the same second gets -2, the next
  // -3. An error from exists() reads as false and ends the loop.
  for (int n = 2; std::filesystem::exists(aside, ec); ++n)
    aside = file.parent_path() / fmt::format("{}-{}", base, n);
  return aside;
}

}  // namespace

ConfigLoad LoadConfig(const std::filesystem::path& file) {
  ConfigLoad r;
  std::error_code ec;
  // Status stays Missing and `config` holds the defaults.
  if (!std::filesystem::exists(file, ec)) return r;
  std::ifstream in(file, std::ios::binary);
  json j;
  if (!in) {
    r.problem = "it cannot be read";
  } else {
    try {
      j = json::parse(in);
      // The order matters: the type is checked before the key is looked up, and the version's type
      // before get<int>. A version written as 1.0 is a floating-point number in JSON and is
      // refused by the second check.
      if (!j.is_object())
        r.problem = "it is not a JSON object";
      else if (!j.contains("version") || !j["version"].is_number_integer())
        r.problem = "it has no \"version\"";
      else if (j["version"].get<int>() != kConfigVersion)
        r.problem = fmt::format("it is version {}, this game reads version {}", j["version"].dump(),
                                kConfigVersion);
    } catch (const json::exception& e) {
      r.problem = fmt::format("it is not JSON ({})", e.what());
    }
  }
  in.close();
  // From here on a non-empty `problem` is what marks the file as damaged.
  if (!r.problem.empty()) {
    r.status = ConfigLoad::Status::Damaged;
    r.keptAside = AsideName(file);
    std::filesystem::rename(file, r.keptAside, ec);
    if (ec) {
      // It stays where it is; it is still not overwritten until a good config is saved.
      r.problem += fmt::format("; it could not be moved aside ({})", ec.message());
      // It was filled in before the rename was tried; empty now tells the caller that there is no
      // file under that name.
      r.keptAside.clear();
    }
    return r;
  }
  r.status = ConfigLoad::Status::Loaded;
  // Reached only with an object of version kConfigVersion, which FromJson relies on.
  r.config = FromJson(j, r.warnings);
  return r;
}

json ConfigToJson(const GameConfig& c) {
  json j;
  j["version"] = kConfigVersion;
  json& win = j["window"];
  win["width"] = c.window.width;
  win["height"] = c.window.height;
  // Written as a pair or not at all, matching the rule in FromJson.
  if (c.window.x && c.window.y) {
    win["x"] = *c.window.x;
    win["y"] = *c.window.y;
  }
  win["fullscreen"] = c.window.fullscreen;
  win["vsync"] = c.window.vsync;
  win["pauseOnFocusLoss"] = c.window.pauseOnFocusLoss;
  // Made an object from the start: with no setting in it, it is written as {}, where a default
  // json would be null and Section would warn about it at the next load.
  json ctl = json::object();
  // Unset values are left out rather than written as defaults, so they keep following the game's
  // own values.
  if (c.controls.stickDeadZone) ctl["stickDeadZone"] = *c.controls.stickDeadZone;
  if (c.controls.triggerDeadZone) ctl["triggerDeadZone"] = *c.controls.triggerDeadZone;
  if (c.controls.bindings) ctl["bindings"] = *c.controls.bindings;
  j["controls"] = ctl;
  json cam = json::object();
  if (c.camera.chaseDistance) cam["chaseDistance"] = *c.camera.chaseDistance;
  if (c.camera.chaseHeight) cam["chaseHeight"] = *c.camera.chaseHeight;
  if (c.camera.walkDistance) cam["walkDistance"] = *c.camera.walkDistance;
  if (c.camera.walkHeight) cam["walkHeight"] = *c.camera.walkHeight;
  if (c.camera.walkTurnSpeed) cam["walkTurnSpeed"] = *c.camera.walkTurnSpeed;
  j["camera"] = cam;
  return j;
}

// Decided setting by setting: --width 1600 with a remembered 1440 x 900 gives 1600 x 900.
void FillWindowOptions(Options& o, const WindowSettings& w) {
  if (!o.widthGiven) o.width = w.width;
  if (!o.heightGiven) o.height = w.height;
  if (!o.fullscreenGiven) o.fullscreen = w.fullscreen;
  if (!o.vsyncGiven) o.vsync = w.vsync;
  if (!o.pauseOnFocusLossGiven) o.pauseOnFocusLoss = w.pauseOnFocusLoss;
}

bool SaveConfig(const std::filesystem::path& file, const GameConfig& config) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Beside the old file, so the rename stays within one file system and can replace it in one
  // step.
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << ConfigToJson(config).dump(2) << "\n";
    // Also catches a file that could not be opened, for instance because the directory was not
    // made above. The old config is untouched at this point.
    if (!out.flush()) {
      log::Errorf("Config: {} could not be written", tmp.string());
      return false;
    }
  }
  // The stream was closed at the end of the block above, so the file is complete before it takes
  // the old one's name.
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    log::Errorf("Config: {} could not be replaced: {}", file.string(), ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace pc
