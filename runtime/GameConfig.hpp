#pragma once
// The player's settings that outlive a run, in config.json under the config directory
// (runtime/Paths.hpp):
//
//   {
//     "version": 1,
//     "window":   {"width": 1280, "height": 720, "x": 100, "y": 80,
//                  "fullscreen": false, "vsync": true, "pauseOnFocusLoss": false},
//     "controls": {"stickDeadZone": 0.15, "triggerDeadZone": 0.05,
//                  "bindings": ["steer key -1 Left", "throttle key 1 Up", ...]},
//     "camera":   {"chaseDistance": 6.5, "chaseHeight": 2.3,
//                  "walkDistance": 5.1, "walkHeight": 3.5, "walkTurnSpeed": 120}
//   }
//
// Every key is optional; what is missing keeps the game's own value (the cameras' and
// controls' as the scenes build them, the bindings of kDefaultControlTable). "x"/"y" are
// the window's last position, in screen units. Values out of range are dropped with a
// warning. A file that cannot be read as a version-1 config (not JSON, not an object,
// another version) is kept aside, renamed to config.json.damaged-YYYYMMDD-HHMMSS (never
// overwriting an earlier one), and the defaults are used. Values given on the command
// line win over the file for that run and are not written back. Written atomically (a
// temporary file renamed over the old one) at the end of a windowed run.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace pc {

inline constexpr int kConfigVersion = 1;

struct WindowSettings {
  int width = 1280, height = 720;  // window units
  std::optional<int> x, y;         // last position; none: centred
  bool fullscreen = false;
  bool vsync = true;
  bool pauseOnFocusLoss = false;
};

struct ControlSettingsConfig {
  std::optional<float> stickDeadZone, triggerDeadZone;  // [0, 0.9]
  // Lines of a control table (ControlTable.hpp); none: the default table.
  std::optional<std::vector<std::string>> bindings;
};

struct CameraSettingsConfig {
  std::optional<float> chaseDistance, chaseHeight;  // m, the car's chase camera: [1, 50], [0, 20]
  std::optional<float> walkDistance, walkHeight;    // m, the officer's camera: [0.5, 30], [0, 20]
  std::optional<float> walkTurnSpeed;               // deg/s at full look input: [10, 720]
};

struct GameConfig {
  WindowSettings window;
  ControlSettingsConfig controls;
  CameraSettingsConfig camera;
};

struct ConfigLoad {
  enum class Status { Missing, Loaded, Damaged };
  Status status = Status::Missing;
  GameConfig config;
  std::filesystem::path keptAside;    // Damaged: where the bad file now is
  std::string problem;                // Damaged: what was wrong
  std::vector<std::string> warnings;  // Loaded: values dropped
};

// Reads `file`; never fails (see the header comment for a damaged file).
ConfigLoad LoadConfig(const std::filesystem::path& file);
// False, with an error line, when the file cannot be written.
bool SaveConfig(const std::filesystem::path& file, const GameConfig& config);

nlohmann::json ConfigToJson(const GameConfig& config);

struct Options;
// The window options a command line left open (Options::widthGiven ...) taken from the
// remembered settings; what it gave stays, for this run only.
void FillWindowOptions(Options& options, const WindowSettings& remembered);

}  // namespace pc
